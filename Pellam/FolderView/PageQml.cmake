# The folder page itself.
list(APPEND FOLDER_VIEW_QML
    FolderView/FolderView.qml)
