// The column beside the file: three points about it, its key details, what is said in a recording, and a translation
// when it is written in another language. All of it read on this computer, as its last line says.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Viewer

Rectangle {
    id: root
    objectName: "insightPanel"

    required property InsightPanelModel panel
    readonly property var colors: EnvironmentValues.palette

    function face(size, weight) {
        const base = Studio.font("", size * Studio.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    radius: 12
    color: colors.canvasTop
    border.width: 1
    border.color: colors.cardBorder

    ScrollView {
        id: scroller
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        Column {
            x: 16
            y: 16
            width: scroller.availableWidth - 32
            spacing: 16

            Column {
                width: parent.width
                spacing: 10
                CapsLabel {
                    label: root.panel.texts.label
                    tint: root.colors.serif
                }
                Row {
                    objectName: "reading"
                    visible: root.panel.reading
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
                        text: root.panel.texts.reading
                        font: root.face(13, Font.Normal)
                        color: root.colors.muted
                    }
                }
                Repeater {
                    model: root.panel.reading ? [] : root.panel.points
                    delegate: Row {
                        required property string modelData
                        objectName: "point"
                        width: parent.width
                        spacing: 9
                        Rectangle {
                            y: 6
                            width: 6
                            height: 6
                            radius: 3
                            color: root.colors.accent
                        }
                        Text {
                            width: parent.width - 15
                            wrapMode: Text.Wrap
                            text: parent.modelData
                            font: root.face(13, Font.Normal)
                            color: root.colors.ink
                        }
                    }
                }
                Text {
                    objectName: "noPoints"
                    width: parent.width
                    visible: text !== ""
                    wrapMode: Text.Wrap
                    text: root.panel.noPoints
                    font: root.face(12.5, Font.Normal)
                    color: root.colors.muted
                }
            }

            Loader {
                width: parent.width
                active: root.panel.detailsCard !== null
                visible: active
                sourceComponent: DetailsCard {
                    card: root.panel.detailsCard
                }
            }

            Loader {
                width: parent.width
                active: root.panel.recording
                visible: active
                sourceComponent: RecordingCard {
                    card: root.panel.recordingCard
                }
            }

            Column {
                objectName: "translation"
                width: parent.width
                spacing: 10
                visible: root.panel.translatable
                Rectangle {
                    width: parent.width
                    height: 1
                    color: root.colors.cardBorder
                }
                CapsLabel {
                    label: root.panel.writtenIn
                    tint: root.colors.serif
                }
                TextEdit {
                    objectName: "translated"
                    width: parent.width
                    visible: root.panel.translated !== ""
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    text: root.panel.translated
                    font: root.face(13, Font.Normal)
                    color: root.colors.ink
                }
                Text {
                    objectName: "translationProblem"
                    width: parent.width
                    visible: root.panel.translated === "" && text !== ""
                    wrapMode: Text.Wrap
                    text: root.panel.translationProblem
                    font: root.face(12, Font.Normal)
                    color: root.colors.muted
                }
                PillButton {
                    objectName: "translate"
                    visible: root.panel.translated === "" && root.panel.translationProblem === ""
                    enabled: !root.panel.translating
                    symbol: "translate"
                    text: root.panel.translateTitle
                    focusPolicy: Qt.NoFocus
                    onClicked: root.panel.translate()
                }
            }

            Text {
                objectName: "onComputer"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.panel.texts.onComputer
                font: root.face(11, Font.Normal)
                color: root.colors.muted
                opacity: 0.8
                bottomPadding: 16
            }
        }
    }
}
