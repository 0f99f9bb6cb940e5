# The folder card, its tiles' peek, the card press and keepsake buttons, and the proposal detail pieces.
list(APPEND FOLDER_VIEW_QML
    FolderView/FolderCard.qml
    FolderView/FolderCardMenu.qml
    FolderView/KeepsakeButton.qml
    FolderView/NameChangeView.qml
    FolderView/Notice.qml
    FolderView/NotSureChip.qml
    FolderView/PressableCardStyle.qml
    FolderView/StageLabel.qml
    FolderView/TileButton.qml
    FolderView/TilePeek.qml)
