# The board of cards, the pond stage and the quiet page.
target_sources(Pellam PRIVATE
    BoardLayout.cpp BoardLayout.h
    SphereStageModel.cpp SphereStageModel.h
    StillnessModel.cpp StillnessModel.h)
