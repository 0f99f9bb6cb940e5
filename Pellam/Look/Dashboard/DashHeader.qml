// A dashboard page's header: the eyebrow, the two-voice title and one line, with room for a view at the right.
import QtQuick
import QtQuick.Layouts
import Pellam.Look

RowLayout {
    id: root

    property string eyebrow
    property string before
    property string accent
    property string line
    property alias trailing: trailingHolder.data

    spacing: 20
    ColumnLayout {
        spacing: 10
        Layout.alignment: Qt.AlignBottom
        Layout.fillWidth: true
        CapsLabel {
            label: root.eyebrow
            tint: EnvironmentValues.palette.serif
        }
        MixedTitle {
            before: root.before
            accent: root.accent
            size: 36
            Layout.fillWidth: true
            implicitHeight: 48
        }
        Text {
            Layout.maximumWidth: 620
            Layout.fillWidth: true
            text: root.line
            wrapMode: Text.WordWrap
            lineHeightMode: Text.FixedHeight
            lineHeight: font.pixelSize * 1.2 + 2
            font.pixelSize: Math.round(14 * Studio.textScale)
            color: EnvironmentValues.palette.muted
        }
    }
    Item {
        id: trailingHolder
        Layout.alignment: Qt.AlignBottom
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
