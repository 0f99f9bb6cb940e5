// The sheet that answers a camera-card offer: which card, how many new photos and videos, the folder the copies go
// to with a way to pick another, and Not Now and Import and Sort. Window-modal while `sheet.presented`; Escape is Not
// Now, Return is Import and Sort. Every text comes from `sheet` (C++ ImportSheet).
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.CameraImport

Controls.Dialog {
    id: dialog

    required property ImportSheetModel sheet
    // The item whose look the sheet takes over (the overlay lies outside the window's items).
    required property Item host
    readonly property var colors: scope.EnvironmentValues.palette
    readonly property real textScale: Studio.textScale

    function face(size, weight) {
        const base = Studio.font("", size * textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    objectName: "importSheet"
    parent: Controls.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    closePolicy: Controls.Popup.CloseOnEscape
    visible: sheet.presented
    onAccepted: sheet.importAndSort()
    onRejected: sheet.notNow()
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
            spacing: 18

            Row {
                spacing: 14
                width: parent.width
                SymbolIcon {
                    id: card
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sdcard.fill"
                    size: 30
                    color: dialog.colors.accentText
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - card.width - 14
                    spacing: 4
                    CapsLabel {
                        label: dialog.sheet.capsLabel
                    }
                    MixedTitle {
                        objectName: "importTitle"
                        width: parent.width
                        templateText: dialog.sheet.titleTemplate
                        accent: dialog.sheet.cardName
                        localizesAccent: false
                        size: 24
                    }
                }
            }
            Text {
                objectName: "importExplanation"
                width: parent.width
                text: dialog.sheet.explanation
                font: dialog.face(13, Font.Normal)
                color: dialog.colors.muted
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            StudioCard {
                width: parent.width
                height: place.implicitHeight + 20
                radius: 16
                Row {
                    id: place
                    x: 10
                    width: parent.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    SymbolIcon {
                        id: folder
                        anchors.verticalCenter: parent.verticalCenter
                        name: "folder.fill"
                        size: 15
                        color: dialog.colors.accentText
                    }
                    Text {
                        objectName: "importDestination"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - folder.width - choose.width - 20
                        text: dialog.sheet.destinationLine
                        font: dialog.face(12.5, Font.Normal)
                        color: dialog.colors.ink
                        elide: Text.ElideLeft
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                    Controls.Button {
                        id: choose
                        objectName: "chooseDestination"
                        anchors.verticalCenter: parent.verticalCenter
                        flat: true
                        focusPolicy: Qt.NoFocus
                        text: dialog.sheet.chooseLabel
                        font: dialog.face(12.5, Font.Normal)
                        palette.buttonText: dialog.colors.accentText
                        onClicked: dialog.sheet.choose()
                    }
                }
            }
            Item {
                width: parent.width
                height: importButton.height
                PillButton {
                    objectName: "notNow"
                    anchors.left: parent.left
                    focusPolicy: Qt.NoFocus
                    text: dialog.sheet.notNowLabel
                    onClicked: dialog.reject()
                }
                PillButton {
                    id: importButton
                    objectName: "importAndSort"
                    anchors.right: parent.right
                    prominent: true
                    blooms: true
                    focusPolicy: Qt.NoFocus
                    text: dialog.sheet.importLabel
                    onClicked: dialog.accept()
                }
            }
        }
    }
}
