// A folder's name on a small capsule, always with the folder symbol.
import QtQuick
import Pellam.Look

Rectangle {
    id: root

    property string name
    property string category: "other"
    readonly property var palette: EnvironmentValues.palette
    readonly property font chipFont: {
        const semibold = Studio.font("", 11.5 * Studio.textScale);
        semibold.weight = Font.DemiBold;
        return semibold;
    }

    implicitWidth: row.implicitWidth + 18
    implicitHeight: 22
    radius: height / 2
    color: palette.card
    border.width: 1
    border.color: palette.cardBorder

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "folder.fill"
            size: 11.5 * Studio.textScale
            color: root.palette.accentText
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            textFormat: Text.PlainText
            font: root.chipFont
            color: root.palette.ink
        }
    }
}
