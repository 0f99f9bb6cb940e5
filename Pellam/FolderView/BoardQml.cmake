# The board of cards, the pond stage (its pond and flights are stand-ins until the sorting stage lands) and the quiet
# page.
list(APPEND FOLDER_VIEW_QML
    FolderView/BoardView.qml
    FolderView/BoardSide.qml
    FolderView/FileSphere.qml
    FolderView/FlightLayer.qml
    FolderView/PondWater.qml
    FolderView/SectionLabel.qml
    FolderView/SphereStage.qml
    FolderView/Stillness.qml)
