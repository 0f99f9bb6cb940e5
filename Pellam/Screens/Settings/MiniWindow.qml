// A miniature of the main window in fixed light or dark colours, never the live palette, so that a tile looks the
// same in either appearance: a sidebar strip, a title bar, and two file cards with the open blossom between them.
import QtQuick
import Pellam.Look

Rectangle {
    id: mini

    property bool dark: false

    radius: 10
    gradient: Gradient {
        GradientStop { position: 0; color: mini.dark ? "#2a2724" : "#fbf7ef" }
        GradientStop { position: 1; color: mini.dark ? "#1e1c1a" : "#f1eadc" }
    }
    clip: true

    Rectangle {
        width: parent.width * 0.24
        height: parent.height
        radius: 10
        color: mini.dark ? "#34302c" : "#e9e1d2"
    }
    Rectangle {
        x: parent.width * 0.32
        y: 9
        width: parent.width * 0.4
        height: 6
        radius: 3
        color: mini.dark ? "#5a544d" : "#cfc4b1"
    }
    Row {
        x: parent.width * 0.32
        y: parent.height * 0.42
        spacing: 6
        Rectangle {
            width: 22
            height: 28
            radius: 4
            color: mini.dark ? "#3b3631" : "#ffffff"
            border.color: mini.dark ? "#4d4740" : "#ddd3c2"
        }
        Bloom {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            size: 14
            open: true
            EnvironmentValues.appearance: mini.dark ? "dark" : "light"
        }
        Rectangle {
            width: 22
            height: 28
            radius: 4
            color: mini.dark ? "#3b3631" : "#ffffff"
            border.color: mini.dark ? "#4d4740" : "#ddd3c2"
        }
    }
}
