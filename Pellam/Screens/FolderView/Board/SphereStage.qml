// The pond of a folder's waiting files with the blossom over it and a caption under it; still water and an open
// blossom once nothing waits. Reports the pond's frame in the page's studio space to the deck.
import QtQuick
import Pellam.Look
import Pellam.Screens.FolderView.Board
import Pellam.Screens.FolderView.Page
import Pellam.Screens.FolderView.Stage

Item {
    id: root

    required property FolderViewModel page
    // The page's item whose coordinates the flights use.
    property Item studio
    property real size: SphereStageModel.DefaultSize
    readonly property SphereStageModel stage: SphereStageModel {
        page: root.page
        size: root.size
        windowActive: root.Window.active
    }
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    // "N waiting to bloom", which what lies over the page keeps clear of.
    readonly property Item caption: captionText

    implicitWidth: size
    implicitHeight: column.height
    onXChanged: reportFrame()
    onYChanged: reportFrame()
    onWidthChanged: reportFrame()
    Component.onCompleted: reportFrame()
    Connections {
        target: root.studio
        ignoreUnknownSignals: true
        function onStudioMoved() { root.reportFrame() }
    }

    function reportFrame() {
        if (root.studio && pond.width > 0)
            root.page.deck.sphereFrame = pond.mapToItem(root.studio, 0, 0, pond.width, pond.height)
    }

    Column {
        id: column
        width: parent.width
        spacing: 6

        Item {
            objectName: "sphereStage"
            width: parent.width
            height: root.size
            Accessible.role: Accessible.Graphic
            Accessible.name: root.stage.label
            Accessible.description: root.stage.hint

            PondWater {
                objectName: "pondWater"
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 6
                width: root.stage.waterWidth
                height: root.stage.waterHeight
                scale: 0.75
                opacity: root.stage.empty ? 0.6 : 0
                visible: opacity > 0
                Accessible.ignored: true
                Behavior on opacity {
                    enabled: !root.still
                    SpringMotion {}
                }
            }
            PondView {
                id: pond
                objectName: "fileSphere"
                anchors.centerIn: parent
                width: root.size
                height: root.size
                deck: root.page.deck
                running: root.stage.running
                opacity: root.stage.empty ? 0 : 1
                visible: opacity > 0
                Accessible.ignored: true
                onXChanged: root.reportFrame()
                onYChanged: root.reportFrame()
                onWidthChanged: root.reportFrame()
                Behavior on opacity {
                    enabled: !root.still
                    SpringMotion {}
                }
            }
            Bloom {
                anchors.centerIn: parent
                width: root.stage.bloomSize
                height: root.stage.bloomSize
                size: root.stage.bloomSize
                open: root.stage.empty
            }
        }
        Text {
            id: captionText
            objectName: "caption"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.stage.caption
            visible: text !== ""
            font: Studio.font("HiraMinProN-W3", 15)
            color: root.EnvironmentValues.palette.muted
        }
    }
}
