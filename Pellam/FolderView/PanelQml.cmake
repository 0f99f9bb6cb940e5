# The open card panel of a folder page and its rows.
list(APPEND FOLDER_VIEW_QML FolderView/GroupPanel.qml FolderView/ProposalRow.qml FolderView/SortedRow.qml)
