// The sheet that offers to split a scanned PDF: the number of documents found, one card per document with its pages,
// what becomes of the scan, and Cancel and Split. Window-modal while `sheet.presented`; Escape cancels, Return
// splits. Every text comes from `sheet` (C++ SplitSheet).
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.Main

Controls.Dialog {
    id: dialog

    required property SplitSheetModel sheet
    // The item whose look the sheet takes over (the overlay lies outside the window's items).
    required property Item host
    readonly property var colors: scope.EnvironmentValues.palette
    readonly property real textScale: Studio.textScale

    function face(size, weight) {
        const base = Studio.font("", size * textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    objectName: "splitSheet"
    parent: Controls.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    closePolicy: Controls.Popup.CloseOnEscape
    visible: sheet.presented
    onAccepted: sheet.split()
    onRejected: sheet.cancel()
    header: null
    footer: null
    Controls.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.32)
    }
    background: Rectangle {
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: dialog.colors.canvasTop }
            GradientStop { position: 1; color: dialog.colors.canvasBottom }
        }
        border.width: 0.5
        border.color: dialog.colors.cardBorder
    }

    contentItem: FocusScope {
        id: scope
        focus: true
        implicitWidth: 480 + 2 * 26
        implicitHeight: column.implicitHeight + 2 * 26
        EnvironmentValues.appearance: dialog.host.EnvironmentValues.appearance
        EnvironmentValues.animationsOff: dialog.host.EnvironmentValues.animationsOff
        EnvironmentValues.season: dialog.host.EnvironmentValues.season
        Keys.onReturnPressed: dialog.accept()
        Keys.onEnterPressed: dialog.accept()

        Column {
            id: column
            x: 26
            y: 26
            width: 480
            spacing: 16

            Row {
                spacing: 12
                width: parent.width
                Bloom {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    size: 40
                    open: true
                }
                MixedTitle {
                    objectName: "splitTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 52
                    templateText: dialog.sheet.titleTemplate
                    accent: dialog.sheet.titleAccent
                    size: 24
                }
            }
            Column {
                width: parent.width
                spacing: 8
                Repeater {
                    model: dialog.sheet.parts
                    delegate: StudioCard {
                        required property var modelData
                        objectName: "splitPart"
                        width: parent.width
                        height: 44
                        radius: 10
                        Row {
                            x: 14
                            width: parent.width - 28
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            SymbolIcon {
                                id: glyph
                                anchors.verticalCenter: parent.verticalCenter
                                name: "doc.text"
                                size: 17
                                color: dialog.colors.accentText
                            }
                            Text {
                                objectName: "partTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - glyph.width - pagesText.width - 20
                                text: modelData.title
                                font: dialog.face(13, Font.DemiBold)
                                color: dialog.colors.ink
                                elide: Text.ElideMiddle
                                textFormat: Text.PlainText
                            }
                            Text {
                                id: pagesText
                                objectName: "partPages"
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.pages
                                font: dialog.face(12, Font.Normal)
                                color: dialog.colors.muted
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "splitNote"
                width: parent.width
                text: dialog.sheet.note
                font: dialog.face(12, Font.Normal)
                color: dialog.colors.muted
                wrapMode: Text.Wrap
                lineHeight: 1.15
                textFormat: Text.PlainText
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                PillButton {
                    objectName: "cancelSplit"
                    focusPolicy: Qt.NoFocus
                    text: dialog.sheet.cancelLabel
                    onClicked: dialog.reject()
                }
                PillButton {
                    objectName: "split"
                    prominent: true
                    focusPolicy: Qt.NoFocus
                    text: dialog.sheet.splitLabel
                    onClicked: dialog.accept()
                }
            }
        }
    }
}
