// A film or recording in Qt Multimedia's player with controls of its own: paused at its start point once loaded,
// stopped and emptied when it leaves the screen.
import QtQuick
import QtQuick.Controls
import QtMultimedia
import Pellam.Look

Item {
    id: root
    objectName: "playerView"

    required property url url
    // Seconds to start at; undefined from the beginning.
    property var at
    readonly property var colors: EnvironmentValues.palette
    readonly property alias player: player

    function clock(ms) {
        const whole = Math.floor(Math.max(0, ms) / 1000);
        const pad = n => (n < 10 ? "0" : "") + n;
        return whole >= 3600 ? Math.floor(whole / 3600) + ":" + pad(Math.floor(whole / 60) % 60) + ":" + pad(whole % 60)
                             : Math.floor(whole / 60) + ":" + pad(whole % 60);
    }

    MediaPlayer {
        id: player
        source: root.url
        videoOutput: output
        audioOutput: AudioOutput {}
        property bool placed: false
        onMediaStatusChanged: {
            if (!placed && mediaStatus === MediaPlayer.LoadedMedia) {
                placed = true;
                if (root.at !== undefined && root.at > 0)
                    position = Math.round(root.at * 1000);
            }
        }
    }
    Component.onDestruction: {
        player.stop();
        player.source = "";
    }
    VideoOutput {
        id: output
        anchors.fill: parent
        anchors.bottomMargin: controls.height + 12
    }
    SymbolIcon {
        anchors.centerIn: output
        visible: !player.hasVideo
        name: "waveform"
        size: 72
        color: root.colors.muted
    }
    Row {
        id: controls
        objectName: "playerControls"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 14
        spacing: 10
        PillButton {
            objectName: "playPause"
            anchors.verticalCenter: parent.verticalCenter
            symbol: player.playbackState === MediaPlayer.PlayingState ? "pause.fill" : "play.fill"
            enabled: player.mediaStatus !== MediaPlayer.InvalidMedia && player.mediaStatus !== MediaPlayer.NoMedia
            focusPolicy: Qt.NoFocus
            onClicked: player.playbackState === MediaPlayer.PlayingState ? player.pause() : player.play()
        }
        Text {
            objectName: "playerTime"
            anchors.verticalCenter: parent.verticalCenter
            text: root.clock(player.position) + " / " + root.clock(player.duration)
            font: Studio.font("", 12 * Studio.textScale)
            color: root.colors.muted
        }
        Slider {
            anchors.verticalCenter: parent.verticalCenter
            width: controls.width - x
            from: 0
            to: Math.max(1, player.duration)
            value: player.position
            enabled: player.seekable
            focusPolicy: Qt.NoFocus
            onMoved: player.position = value
        }
    }
}
