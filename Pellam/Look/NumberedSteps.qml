// Numbered instructions: each step's number in an accent disc beside its text, which wraps.
import QtQuick
import Pellam.Look

Column {
    id: root

    // The steps' texts, already looked up, in order.
    property var steps: []
    readonly property var colors: EnvironmentValues.palette

    spacing: 5
    Accessible.role: Accessible.List
    Accessible.name: root.steps.join(" ")

    Repeater {
        model: root.steps
        delegate: Row {
            required property string modelData
            required property int index
            width: root.width
            spacing: 8

            Rectangle {
                width: 17
                height: 17
                radius: 8.5
                color: root.colors.accent
                Text {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: Studio.number(index + 1)
                    font: Studio.font("HiraginoSans-W4", 10.5)
                    color: root.colors.onInk
                }
            }
            Text {
                objectName: "step"
                width: parent.width - 17 - parent.spacing
                text: modelData
                font: {
                    const font = Studio.font("", 12 * Studio.textScale);
                    font.weight = Font.Medium;
                    return font;
                }
                color: root.colors.ink
                wrapMode: Text.Wrap
            }
        }
    }
}
