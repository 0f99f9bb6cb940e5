// What Quillory learned from the user's own changes: one row per taught kind and chosen folder with a button to
// forget it, the count of names chosen, and forgetting everything after a confirmation. Nothing shows without lessons.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.Settings

SettingsSection {
    id: section

    // The window's model, whose lessons are listed.
    property SettingsViewModel view
    readonly property alias confirming: confirm.visible
    readonly property var colors: EnvironmentValues.palette

    readonly property LearnedSectionModel learned: LearnedSectionModel {
        view: section.view
    }

    visible: section.learned.shows
    padding: 0
    heading: Studio.localized("Learned from your changes")
    footer: Studio.localized("Followed only when a file is what you said by its name, sender or heading, never by a "
                             + "word it mentions, and never against what a paper clearly is: then it waits for you. "
                             + "Said twice, a lesson is offered as a rule above.")

    Repeater {
        model: section.learned.rows
        Item {
            id: lesson
            required property string key
            required property string title
            required property string detail
            objectName: "lesson-" + key
            width: parent ? parent.width : 600
            implicitHeight: words.implicitHeight + 18

            Column {
                id: words
                x: 14
                y: 9
                width: lesson.width - 28 - forget.width - 10
                spacing: 3
                Text {
                    objectName: "title"
                    width: words.width
                    text: lesson.title
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Studio.font("HiraMinProN-W3", 14)
                    color: section.colors.serif
                }
                Text {
                    objectName: "detail"
                    width: words.width
                    text: lesson.detail
                    wrapMode: Text.WordWrap
                    font: Studio.font("", 12 * Studio.textScale)
                    color: section.colors.muted
                }
            }
            Controls.AbstractButton {
                id: forget
                objectName: "forget"
                anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 9 }
                width: 22
                height: 22
                Accessible.name: Studio.localized("Forget: %1").arg(lesson.title)
                Controls.ToolTip.text: Studio.localized("Forget this")
                Controls.ToolTip.visible: hovered
                Controls.ToolTip.delay: 600
                contentItem: SymbolIcon {
                    name: "xmark.circle"
                    size: 16
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: section.colors.vermilion
                }
                onClicked: section.learned.forget(lesson.key)
            }
        }
    }
    Text {
        objectName: "namesChosen"
        x: 14
        width: parent.width - 28
        topPadding: 6
        visible: section.learned.namesChosen !== ""
        text: section.learned.namesChosen
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: Studio.font("", 12.5 * Studio.textScale)
        color: section.colors.muted
    }
    Controls.AbstractButton {
        id: everything
        objectName: "forgetEverything"
        x: 14
        height: 34
        width: everythingText.implicitWidth
        Accessible.name: everythingText.text
        contentItem: Text {
            id: everythingText
            text: Studio.localized("Forget Everything Learned\u2026")
            verticalAlignment: Text.AlignVCenter
            font: Studio.font("", 12.5 * Studio.textScale)
            color: section.colors.vermilion
        }
        onClicked: confirm.open()
    }

    Controls.Dialog {
        id: confirm
        objectName: "confirmForget"
        parent: Controls.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 380
        padding: 18
        background: Rectangle {
            radius: 12
            color: section.colors.card
            border.width: 1
            border.color: section.colors.cardBorder
        }
        contentItem: Column {
            spacing: 8
            Text {
                width: 344
                text: Studio.localized("Forget everything Quillory learned from your changes?")
                wrapMode: Text.WordWrap
                font.family: Studio.font("", 14).family
                font.pointSize: Studio.font("", 14 * Studio.textScale).pointSize
                font.weight: Font.DemiBold
                color: section.colors.ink
            }
            Text {
                width: 344
                text: Studio.localized("Your rules stay. Sorting goes back to Quillory's own judgement.")
                wrapMode: Text.WordWrap
                font: Studio.font("", 12.5 * Studio.textScale)
                color: section.colors.muted
            }
            Row {
                anchors.right: parent.right
                topPadding: 8
                spacing: 10
                PillButton {
                    objectName: "cancel"
                    text: Studio.localized("Cancel")
                    onClicked: confirm.reject()
                }
                PillButton {
                    objectName: "forgetAll"
                    text: Studio.localized("Forget Everything")
                    onClicked: {
                        section.learned.forgetEverything();
                        confirm.accept();
                    }
                }
            }
        }
    }
}
