// A folder page's sheet: window-modal over the page, shown while `sheet.presented`, with the page's look carried over
// into the overlay. Keys go to `sheet.press(key, modifiers)`; a key it doesn't use goes on.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Controls.Popup {
    id: frame

    // The page's item whose look the sheet takes over (the overlay lies outside the page's items).
    required property Item host
    required property QtObject sheet
    default property alias content: scope.data

    parent: Controls.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    // Only the sheet's own buttons and keys close it, through the model.
    closePolicy: Controls.Popup.NoAutoClose
    visible: sheet.presented
    background: Rectangle {
        radius: 12
        color: scope.EnvironmentValues.palette.card
        border.width: 0.5
        border.color: scope.EnvironmentValues.palette.cardBorder
    }
    contentItem: FocusScope {
        id: scope
        focus: true
        EnvironmentValues.appearance: frame.host.EnvironmentValues.appearance
        EnvironmentValues.animationsOff: frame.host.EnvironmentValues.animationsOff
        EnvironmentValues.season: frame.host.EnvironmentValues.season
        Keys.onPressed: event => event.accepted = frame.sheet.press(event.key, event.modifiers)
    }
}
