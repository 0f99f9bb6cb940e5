// The sheet in which Quillory asks before it reads the calendar or contacts or adds reminders: the question, what
// comes of a yes, and the two answers. Every text comes from `sheet` (C++ ConsentSheet); Escape refuses.
import QtQuick
import Pellam.Look
import Pellam.Screens.Main

FocusScope {
    id: root

    required property ConsentSheetModel sheet
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property real inner: width - 2 * 26

    function face(size, weight) {
        const base = Studio.font("", size);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    width: 420
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 2 * 26
    focus: true
    Keys.onEscapePressed: root.sheet.refuse()

    // The paper in the sheet's own rounded outline, as the other sheets draw it.
    Rectangle {
        anchors.fill: parent
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: root.colors.canvasTop }
            GradientStop { position: 1; color: root.colors.canvasBottom }
        }
        border.width: 0.5
        border.color: root.colors.cardBorder
    }

    Column {
        id: column
        x: 26
        y: 26
        width: root.inner
        spacing: 14

        Text {
            objectName: "consentTitle"
            width: parent.width
            text: root.sheet.title
            font: root.face(17 * root.textScale, Font.DemiBold)
            color: root.colors.ink
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            objectName: "consentBody"
            width: parent.width
            text: root.sheet.body
            font: root.face(12.5 * root.textScale, Font.Normal)
            color: root.colors.muted
            wrapMode: Text.Wrap
            lineHeight: 1.15
            textFormat: Text.PlainText
        }
        Row {
            anchors.right: parent.right
            spacing: 10

            PillButton {
                objectName: "refuse"
                focusPolicy: Qt.NoFocus
                text: root.sheet.texts.refuse
                onClicked: root.sheet.refuse()
            }
            PillButton {
                objectName: "allow"
                prominent: true
                focusPolicy: Qt.NoFocus
                text: root.sheet.texts.allow
                onClicked: root.sheet.allow()
            }
        }
    }
}
