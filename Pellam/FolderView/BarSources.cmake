# The folder page's top bar with its status line, and the bar after a sort.
target_sources(Pellam PRIVATE
    SortedBarModel.cpp SortedBarModel.h
    TopBarModel.cpp TopBarModel.h
    TopBarText.cpp TopBarText.h)
