// Numbered instructions: each step's number on an accent disc beside its text.
import QtQuick
import Pellam.Look

Column {
    id: root

    property var steps: []
    readonly property var colors: EnvironmentValues.palette

    spacing: 5
    Accessible.role: Accessible.List
    Accessible.name: root.steps.join(" ")

    Repeater {
        model: root.steps
        Row {
            width: root.width
            spacing: 8
            Rectangle {
                width: 17
                height: 17
                radius: 8.5
                color: root.colors.accent
                Text {
                    anchors.centerIn: parent
                    text: index + 1
                    font: Studio.font("HiraginoSans-W4", 10.5)
                    color: root.colors.onInk
                }
            }
            Text {
                objectName: "step"
                width: parent.width - 25
                text: modelData
                wrapMode: Text.Wrap
                font: Studio.font("", 12 * Studio.textScale)
                color: root.colors.ink
            }
        }
    }
}
