// The answer to a question typed into the search, read from the user's files: a spinner and the question while it is
// read, then the answer (or why there is none) and where it came from.
import QtQuick
import Pellam.Look
import Pellam.Screens.Search

StudioCard {
    id: root

    required property SearchViewModel page
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale

    radius: 16
    highlighted: true
    implicitHeight: column.implicitHeight + 2 * 18

    Column {
        id: column
        x: 18
        y: 18
        width: root.width - 2 * 18
        spacing: 10

        Item {
            width: parent.width
            implicitHeight: heading.implicitHeight
            Row {
                id: heading
                spacing: 8
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "apple.intelligence"
                    size: 14
                    color: root.colors.accentText
                }
                CapsLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    label: root.page.texts.answerHeading
                }
            }
            DottedRing {
                objectName: "answerRing"
                visible: root.page.answerWaiting
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                dots: 8
                spinning: visible && !EnvironmentValues.animationsOff
                color: root.colors.muted
            }
        }
        Text {
            objectName: "readingLine"
            visible: root.page.answerWaiting
            width: parent.width
            text: root.page.readingLine
            wrapMode: Text.Wrap
            font: Studio.font("", 13 * root.textScale)
            color: root.colors.muted
        }
        TextEdit {
            objectName: "answerText"
            visible: !root.page.answerWaiting && root.page.answerText !== ""
            width: parent.width
            text: root.page.answerText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font: Studio.font("HiraMinProN-W3", 19)
            color: root.colors.ink
            selectionColor: root.colors.accentText
        }
        Text {
            objectName: "answerNote"
            visible: !root.page.answerWaiting && root.page.answerNote !== ""
            width: parent.width
            text: root.page.answerNote
            wrapMode: Text.Wrap
            font: Studio.font("", 13 * root.textScale)
            color: root.colors.muted
        }
        Text {
            objectName: "answerFootnote"
            width: parent.width
            text: root.page.texts.answerFootnote
            wrapMode: Text.Wrap
            font: Studio.font("", 10.5 * root.textScale)
            color: root.colors.muted
        }
    }
}
