# The folder page itself: its rules beside the link to the model, and the naming words it shares with the sidebar.
target_sources(Pellam PRIVATE
    NamingWords.cpp NamingWords.h)
