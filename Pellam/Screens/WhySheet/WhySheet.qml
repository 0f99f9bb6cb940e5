// The why sheet: the file's tile and names, then either the reading line or the kind, what the engine saw and why it
// wasn't sure, and the two buttons. Every text comes from `sheet` (C++ WhySheet); Return closes it.
import QtQuick
import Pellam.Look
import Pellam.Screens.WhySheet

FocusScope {
    id: root

    required property WhySheetModel sheet
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property int fade: EnvironmentValues.animationsOff ? 0 : 200
    readonly property real inner: width - 2 * 26
    readonly property real radius: 12

    function face(size, weight) {
        const base = Studio.font("", size);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    width: 480
    implicitWidth: 480
    implicitHeight: column.implicitHeight + 2 * 26
    focus: true
    Keys.onReturnPressed: root.sheet.dismiss()
    Keys.onEnterPressed: root.sheet.dismiss()

    // The paper in the sheet's own rounded outline, drawn without effects so that every renderer keeps the corners.
    Rectangle {
        objectName: "paper"
        anchors.fill: parent
        radius: root.radius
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
        spacing: 16

        Row {
            spacing: 16

            FileTile {
                url: root.sheet.tile
                size: 72
            }
            Column {
                width: root.inner - 72 - 16
                spacing: 5

                MixedTitle {
                    width: parent.width
                    before: root.sheet.texts.titleBefore
                    accent: root.sheet.texts.titleAccent
                    size: 24
                    localizesAccent: true
                    translated: false
                }
                Text {
                    id: name
                    objectName: "name"
                    width: parent.width
                    text: root.sheet.fitted(root.sheet.name, font, width, 2)
                    font: root.face(13 * root.textScale, Font.DemiBold)
                    color: root.colors.ink
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 2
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
            }
        }

        // The body: the reading line until the proposal arrives, then the explanation fading in.
        Item {
            width: parent.width
            implicitHeight: root.sheet.reading ? reading.implicitHeight : explained.implicitHeight
            height: implicitHeight

            Row {
                id: reading
                objectName: "reading"
                visible: opacity > 0
                opacity: root.sheet.reading ? 1 : 0
                spacing: 8
                Behavior on opacity { NumberAnimation { duration: root.fade } }

                DottedRing {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    dots: 8
                    spinning: reading.visible
                    color: root.colors.muted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.sheet.texts.reading
                    font: root.face(12.5 * root.textScale, Font.Normal)
                    color: root.colors.muted
                }
            }

            Column {
                id: explained
                objectName: "explained"
                width: parent.width
                visible: opacity > 0
                opacity: root.sheet.reading ? 0 : 1
                spacing: 10
                Behavior on opacity { NumberAnimation { duration: root.fade } }

                Row {
                    spacing: 5
                    Text {
                        anchors.baseline: kind.baseline
                        text: Studio.glyph("tag")
                        font.family: Studio.symbolFamily
                        font.pointSize: 12.5 * root.textScale
                        color: root.colors.accentText
                        Accessible.ignored: true
                    }
                    Text {
                        id: kind
                        objectName: "kind"
                        text: root.sheet.kind
                        font: root.face(12.5 * root.textScale, Font.DemiBold)
                        color: root.colors.accentText
                    }
                }
                Text {
                    objectName: "plainSentence"
                    width: parent.width
                    visible: text.length > 0
                    text: root.sheet.plainSentence
                    font: root.face(12.5 * root.textScale, Font.Normal)
                    color: root.colors.muted
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "sawHeading"
                    visible: root.sheet.lines.length > 0
                    text: root.sheet.texts.sawHeading
                    font: Studio.font("HiraginoSans-W5", 11 * root.textScale, 1)
                    color: root.colors.muted
                }
                WhyLines {
                    objectName: "whyLines"
                    width: parent.width
                    visible: root.sheet.lines.length > 0
                    lines: root.sheet.lines
                }
                Text {
                    objectName: "doubtsHeading"
                    visible: root.sheet.doubts.length > 0
                    // 4 points more above than between the other parts.
                    topPadding: 4
                    text: root.sheet.texts.doubtsHeading
                    font: Studio.font("HiraginoSans-W5", 11 * root.textScale, 1)
                    color: root.colors.muted
                }
                Repeater {
                    model: root.sheet.doubts

                    Text {
                        required property string modelData

                        objectName: "doubt"
                        width: explained.width
                        text: modelData
                        font: root.face(12 * root.textScale, Font.Normal)
                        color: root.colors.muted
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(show.height, done.height)

            PillButton {
                id: show
                objectName: "show"
                anchors.verticalCenter: parent.verticalCenter
                text: root.sheet.texts.show
                focusPolicy: Qt.NoFocus
                implicitWidth: showLabel.implicitWidth + 2 * look.padding
                // The label keeps the pill's padding on both sides: the row sits in the middle.
                contentItem: Item {
                    implicitWidth: showLabel.implicitWidth
                    implicitHeight: showLabel.implicitHeight
                    Row {
                        id: showLabel
                        anchors.centerIn: parent
                        spacing: 5
                        Text {
                            objectName: "showGlyph"
                            anchors.verticalCenter: parent.verticalCenter
                            text: Studio.glyph("folder")
                            font.family: Studio.symbolFamily
                            font.pixelSize: Math.round(show.look.fontSize * 1.2)
                            color: show.look.label
                            Accessible.ignored: true
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: show.text
                            font: Studio.font("HiraginoSans-W6", show.look.fontSize)
                            color: show.look.label
                        }
                    }
                }
                onClicked: root.sheet.showInFileManager()
            }
            PillButton {
                id: done
                objectName: "done"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                prominent: true
                focusPolicy: Qt.NoFocus
                text: root.sheet.texts.done
                onClicked: root.sheet.dismiss()
            }
        }
    }
}
