# The folder card, its tiles' peek, the card press and keepsake buttons, and the proposal detail pieces.
target_sources(Pellam PRIVATE
    FolderCardModel.cpp FolderCardModel.h
    KeepsakeButtonModel.cpp KeepsakeButtonModel.h
    NameChange.cpp NameChange.h
    Notice.h
    NotSureChip.h
    PressableCardStyle.h
    TilePeekModel.cpp TilePeekModel.h)
