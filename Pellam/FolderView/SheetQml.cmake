# The folder page's review and check sheets.
list(APPEND FOLDER_VIEW_QML
     FolderView/CheckSheet.qml FolderView/CheckSheetBody.qml
     FolderView/ReviewSheet.qml FolderView/ReviewSheetBody.qml
     FolderView/SheetPopup.qml)
