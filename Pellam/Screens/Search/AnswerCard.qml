// The answer to a question typed into the search, read from the user's files: a spinner and the question while it is
// read, then the answer (or why there is none) and where it came from.
import QtQuick
import QtQuick.Controls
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
        // The files the answer rests on, one chip each; a chip opens its file in the viewer, stepping through them.
        Flickable {
            objectName: "answerSources"
            visible: !root.page.answerWaiting && root.page.answerSources.length > 0
            width: parent.width
            height: sources.height
            contentWidth: sources.width
            contentHeight: sources.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: sources
                spacing: 8
                Repeater {
                    model: root.page.answerSources
                    delegate: ToolButton {
                        id: chip
                        required property int index
                        required property var modelData
                        objectName: "source:" + modelData.key
                        flat: true
                        focusPolicy: Qt.NoFocus
                        padding: 0
                        ToolTip.visible: hovered
                        ToolTip.text: root.page.texts.lookAtIt
                        Accessible.name: modelData.name
                        contentItem: Row {
                            leftPadding: 6
                            rightPadding: 12
                            topPadding: 4
                            bottomPadding: 4
                            spacing: 7
                            FileTile {
                                anchors.verticalCenter: parent.verticalCenter
                                url: chip.modelData.url
                                size: 22
                            }
                            Text {
                                objectName: "sourceName"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 240 * root.textScale)
                                text: chip.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                maximumLineCount: 1
                                font: Studio.font("", 12 * root.textScale)
                                color: root.colors.ink
                            }
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: chip.hovered ? root.colors.slot : "transparent"
                            border.width: 1
                            border.color: root.colors.cardBorder
                        }
                        onClicked: root.page.lookAt(index)
                    }
                }
            }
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
