// The place of a pane not built yet: one sentence saying so.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

Item {
    id: root

    property SettingsViewModel view
    // The pane's title as its tab or segment shows it.
    property string title

    implicitHeight: 180

    Text {
        objectName: "notBuilt"
        anchors.centerIn: parent
        width: parent.width - 80
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Studio.localized("The \u201C%1\u201D settings aren\u2019t built yet.").arg(root.title)
        font.pixelSize: Math.round(15 * Studio.textScale)
        color: EnvironmentValues.palette.muted
    }
}
