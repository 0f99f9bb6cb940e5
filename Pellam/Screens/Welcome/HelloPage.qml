// The first page: the open blossom, the greeting and four points on what Quillory does.
import QtQuick
import Pellam.Look
import Pellam.Screens.Welcome

Column {
    id: root

    required property WelcomeController welcome
    readonly property var texts: welcome.texts

    spacing: 22

    Bloom {
        objectName: "helloBloom"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 110
        height: 110
        size: 110
        open: true
    }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        CapsLabel {
            objectName: "welcomeLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            label: root.texts.welcome
        }
        MixedTitle {
            objectName: "helloTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            before: root.texts.helloBefore
            accent: root.texts.helloAccent
            size: 40
        }
    }
    StudioCard {
        width: parent.width
        height: points.implicitHeight + 44
        radius: 16
        Column {
            id: points
            x: 22
            y: 22
            width: parent.width - 44
            spacing: 14
            Repeater {
                model: root.texts.points
                PointRow {
                    objectName: "point"
                    width: points.width
                    symbol: modelData.symbol
                    title: modelData.title
                    detail: modelData.detail
                }
            }
        }
    }
}
