// What the check sheet shows: one "not sure" file at a time with its numbered answers and Not Now, sliding in from
// the trailing edge, then the summary. Every text, answer and count comes from `sheet` (C++ CheckSheetModel).
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Templates as T
import Pellam.Look
import Pellam.Screens.FolderView.Sheets

FocusScope {
    id: root

    required property CheckSheetModel sheet
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion

    function face(size, weight) {
        const base = Studio.font("", size);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }
    function tint(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha);
    }

    implicitWidth: 640
    implicitHeight: 520

    StudioCanvas {
        anchors.fill: parent
    }

    // Each new question slides in from the trailing edge.
    readonly property string asked: sheet.question
    onAskedChanged: {
        if (!root.still && root.sheet.asking)
            arriving.restart();
    }
    ParallelAnimation {
        id: arriving
        SpringMotion { target: slide; property: "x"; from: 40; to: 0; spring: Studio.springs.settle }
        SpringMotion { target: question; property: "opacity"; from: 0; to: 1; spring: Studio.springs.settle }
    }

    Item {
        id: question
        objectName: "question"
        anchors.fill: parent
        anchors.margins: 26
        visible: root.sheet.asking
        transform: Translate { id: slide }

        Item {
            id: headerRow
            width: parent.width
            height: done.implicitHeight + 14

            CapsLabel {
                objectName: "progress"
                anchors.verticalCenter: done.verticalCenter
                label: root.sheet.progress
                tint: root.colors.serif
            }
            PillButton {
                id: done
                objectName: "doneAsking"
                anchors.right: parent.right
                text: root.sheet.texts.done
                focusPolicy: Qt.NoFocus
                onClicked: root.sheet.dismiss()
            }
        }

        Item {
            id: file
            anchors.top: headerRow.bottom
            width: parent.width
            height: Math.max(96, facts.implicitHeight) + 20

            FileTile {
                id: tile
                objectName: "tile"
                url: root.sheet.tile
                size: 96

                TapHandler {
                    onTapped: root.sheet.preview()
                }
                HoverHandler {
                    id: tileHover
                }
                Controls.ToolTip.visible: tileHover.hovered
                Controls.ToolTip.text: root.sheet.texts.tileHelp
            }
            Column {
                id: facts
                x: 96 + 18
                width: parent.width - x
                spacing: 6

                Text {
                    text: root.sheet.texts.question
                    font: Studio.font("HiraMinProN-W6", 24)
                    color: root.colors.ink
                }
                Text {
                    objectName: "name"
                    width: parent.width
                    text: root.sheet.name
                    font: root.face(13.5 * root.textScale, Font.DemiBold)
                    color: root.colors.ink
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 2
                    elide: Text.ElideMiddle
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "formerName"
                    width: parent.width
                    visible: text.length > 0
                    text: root.sheet.formerName
                    font: root.face(11.5 * root.textScale, Font.Normal)
                    color: root.colors.muted
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                WhyLines {
                    width: parent.width
                    visible: root.sheet.lines.length > 0
                    lines: root.sheet.lines
                }
                Column {
                    objectName: "doubts"
                    width: parent.width
                    visible: root.sheet.doubts.length > 0
                    topPadding: 6
                    spacing: 3
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.sheet.doubtsLabel

                    Repeater {
                        model: root.sheet.doubts

                        Item {
                            id: doubt
                            required property string modelData
                            width: parent.width
                            height: doubtText.height

                            Rectangle {
                                // Its bottom sits 3 points above the text's first baseline.
                                y: doubtText.y + doubtText.baselineOffset - 3 - height
                                width: 4
                                height: 4
                                radius: 2
                                color: root.colors.accent
                                Accessible.ignored: true
                            }
                            Text {
                                id: doubtText
                                x: 4 + 6
                                width: parent.width - x
                                text: doubt.modelData
                                font: root.face(11.5 * root.textScale, Font.Normal)
                                color: root.colors.muted
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }

        Grid {
            id: answers
            anchors.top: file.bottom
            width: parent.width
            columns: 3
            columnSpacing: 10
            rowSpacing: 10
            readonly property real cell: (width - 2 * columnSpacing) / 3

            Repeater {
                model: root.sheet.answers

                T.AbstractButton {
                    id: answer
                    required property var modelData
                    required property int index
                    readonly property bool guess: modelData.guess
                    readonly property color label: guess ? root.colors.onInk : root.colors.ink

                    objectName: "answer"
                    width: answers.cell
                    height: 44
                    focusPolicy: Qt.NoFocus
                    onClicked: root.sheet.answer(index)
                    Accessible.name: modelData.accessibleName

                    background: Rectangle {
                        radius: 12
                        color: answer.guess ? root.colors.ink : root.colors.card
                        border.width: answer.guess ? 0 : 1
                        border.color: root.colors.cardBorder
                    }
                    contentItem: Item {
                        Text {
                            id: key
                            x: 12
                            width: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: answer.modelData.key
                            font: root.face(11, Font.DemiBold)
                            color: answer.guess ? root.tint(root.colors.onInk, 0.7) : root.colors.muted
                            horizontalAlignment: Text.AlignHCenter
                        }
                        Column {
                            x: key.x + key.width + 9
                            width: parent.width - x - 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 1

                            Text {
                                width: parent.width
                                text: answer.modelData.label
                                font: Studio.font("HiraginoSans-W5", 12.5 * root.textScale)
                                color: answer.label
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Text {
                                visible: answer.guess
                                text: root.sheet.texts.guess
                                font: root.face(10 * root.textScale, Font.Normal)
                                color: answer.label
                                opacity: 0.7
                            }
                        }
                    }
                }
            }
        }

        Item {
            anchors.bottom: parent.bottom
            width: parent.width
            height: notNow.implicitHeight

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: notNow.x - 12
                text: root.sheet.texts.hint
                font: root.face(12 * root.textScale, Font.Normal)
                color: root.colors.muted
                wrapMode: Text.Wrap
            }
            PillButton {
                id: notNow
                objectName: "notNow"
                anchors.right: parent.right
                text: root.sheet.texts.notNow
                focusPolicy: Qt.NoFocus
                onClicked: root.sheet.notNow()
                Controls.ToolTip.visible: hovered
                Controls.ToolTip.text: root.sheet.texts.notNowHelp
            }
        }
    }

    Column {
        objectName: "finished"
        anchors.centerIn: parent
        width: parent.width
        visible: !root.sheet.asking
        spacing: 14

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 76
            height: 38
            KoiMark {
                objectName: "finishedKoi"
                anchors.centerIn: parent
                size: 72
            }
        }
        Text {
            objectName: "finishedTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.sheet.finishedTitle
            textFormat: Text.PlainText
            font: Studio.font("HiraMinProN-W6", 24)
            color: root.colors.ink
        }
        Text {
            objectName: "finishedLine"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width - 52)
            text: root.sheet.finishedLine
            font: root.face(13 * root.textScale, Font.Normal)
            color: root.colors.muted
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: finish.implicitWidth
            height: finish.implicitHeight + 6

            PillButton {
                id: finish
                objectName: "doneFinished"
                y: 6
                prominent: true
                text: root.sheet.texts.done
                focusPolicy: Qt.NoFocus
                onClicked: root.sheet.dismiss()
            }
        }
    }
}
