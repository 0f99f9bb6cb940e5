// The Settings window: its values from the model's motion, appearance and season, and the panes (one sentence in
// their place until they are built).
import QtQuick
import Pellam.Look

Window {
    id: window

    // The window's values (SceneValues).
    required property QtObject scene

    title: "Settings"
    width: 640
    height: 480
    color: EnvironmentValues.palette.canvasTop

    EnvironmentValues.animationsOff: scene.animationsOff
    EnvironmentValues.season: scene.season
    EnvironmentValues.appearance: scene.appearance

    Text {
        objectName: "standIn"
        anchors.centerIn: parent
        text: "The settings panes aren\u2019t built yet."
        color: window.EnvironmentValues.palette.muted
        font.pixelSize: 20
    }
}
