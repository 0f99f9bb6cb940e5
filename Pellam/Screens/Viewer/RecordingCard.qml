// What is said in a recording or film: "Listening…", then its chapters with their start times and the transcript
// to copy or save, or why there is none.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Viewer

Column {
    id: root
    objectName: "recordingCard"

    required property RecordingCardModel card
    readonly property var colors: EnvironmentValues.palette

    function face(size, weight) {
        const base = Studio.font("", size * Studio.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    spacing: 10

    CapsLabel {
        label: root.card.texts.label
        tint: root.colors.serif
    }
    Row {
        objectName: "listening"
        visible: root.card.listening
        spacing: 8
        DottedRing {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            dots: 8
            spinning: parent.visible
            color: root.colors.accentText
        }
        Text {
            text: root.card.texts.listening
            font: root.face(13, Font.Normal)
            color: root.colors.muted
        }
    }
    Text {
        objectName: "recordingTitle"
        width: root.width
        visible: !root.card.listening && root.card.title !== ""
        wrapMode: Text.Wrap
        text: root.card.title
        textFormat: Text.PlainText
        font: Studio.font("HiraMinProN-W6", 15 * Studio.textScale)
        color: root.colors.ink
    }
    Repeater {
        model: root.card.listening ? [] : root.card.chapters
        delegate: Row {
            id: chapter
            required property var modelData
            objectName: "chapter"
            width: root.width
            spacing: 10
            Text {
                id: time
                objectName: "chapterTime"
                width: 52
                text: chapter.modelData.time
                font: root.face(12, Font.Medium)
                color: root.colors.accentText
            }
            Text {
                objectName: "chapterTitle"
                width: chapter.width - time.width - chapter.spacing
                wrapMode: Text.Wrap
                text: chapter.modelData.title
                textFormat: Text.PlainText
                font: root.face(13, Font.Normal)
                color: root.colors.ink
                HoverHandler { id: hover }
                ToolTip.visible: hover.hovered && chapter.modelData.help !== ""
                ToolTip.text: chapter.modelData.help
                ToolTip.delay: 600
            }
        }
    }
    Row {
        visible: !root.card.listening && root.card.heard
        spacing: 8
        PillButton {
            objectName: "copyTranscript"
            text: root.card.texts.copy
            focusPolicy: Qt.NoFocus
            onClicked: root.card.copyTranscript()
        }
        PillButton {
            objectName: "saveTranscript"
            text: root.card.texts.save
            focusPolicy: Qt.NoFocus
            onClicked: root.card.saveTranscript()
        }
    }
    Text {
        objectName: "noSpeech"
        width: root.width
        visible: !root.card.listening && !root.card.heard
        wrapMode: Text.Wrap
        text: root.card.texts.noSpeech
        font: root.face(12.5, Font.Normal)
        color: root.colors.muted
    }
}
