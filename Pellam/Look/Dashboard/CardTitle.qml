// A card's title row: the title, an optional remark after it, and a view at the right end.
import QtQuick
import QtQuick.Layouts
import Pellam.Look

RowLayout {
    id: root

    property string title
    property string note
    property alias trailing: trailingHolder.data

    spacing: 8
    Accessible.role: Accessible.Heading
    Accessible.name: Studio.localized(title)

    Text {
        Layout.alignment: Qt.AlignBaseline
        text: Studio.localized(root.title)
        textFormat: Text.PlainText
        font.pixelSize: Math.round(15 * Studio.textScale)
        font.weight: Font.DemiBold
        color: EnvironmentValues.palette.ink
    }
    Text {
        objectName: "cardNote"
        visible: root.note.length > 0
        Layout.alignment: Qt.AlignBaseline
        text: root.note
        font.pixelSize: Math.round(12.5 * Studio.textScale)
        color: EnvironmentValues.palette.muted
    }
    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 8
    }
    Item {
        id: trailingHolder
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
