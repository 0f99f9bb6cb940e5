# The open card panel of a folder page and its rows.
target_sources(Pellam PRIVATE
    GroupPanelModel.cpp GroupPanelModel.h
    GroupPanelRows.cpp GroupPanelRows.h
    ProposalRow.cpp ProposalRow.h
    SortedRow.cpp SortedRow.h)
