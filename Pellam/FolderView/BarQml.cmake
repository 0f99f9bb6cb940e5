# The folder page's top bar, its status line and the bar after a sort.
list(APPEND FOLDER_VIEW_QML FolderView/SortedBar.qml FolderView/StatusLine.qml FolderView/TopBar.qml)
