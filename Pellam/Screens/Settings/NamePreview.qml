// What the naming settings do to one example file: its name as found (struck through while files are renamed) and
// the name it gets, or what happens instead. The last line follows every change with a short fade.
import QtQuick
import Pellam.Look

Item {
    id: preview

    property string before
    property string after
    property bool renaming
    readonly property var colors: EnvironmentValues.palette
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion

    width: parent ? parent.width : 600
    implicitHeight: lines.implicitHeight + 24
    Accessible.role: Accessible.StaticText
    Accessible.name: caption.text + ", " + preview.before + ", " + preview.after

    Column {
        id: lines
        x: 14
        y: 12
        width: preview.width - 28
        spacing: 5

        CapsLabel {
            id: caption
            label: "Preview"
        }
        Text {
            objectName: "before"
            width: lines.width
            text: preview.before
            wrapMode: Text.WrapAnywhere
            font.family: Studio.font("", 13).family
            font.pointSize: Studio.font("", 13 * Studio.textScale).pointSize
            font.strikeout: preview.renaming
            color: preview.colors.muted
        }
        Row {
            width: lines.width
            spacing: 8

            Bloom {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                size: 16
                open: true
            }
            Text {
                id: afterText
                objectName: "after"
                width: lines.width - 24
                text: preview.after
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font.family: Studio.font("", 16).family
                font.pointSize: Studio.font("", 16 * Studio.textScale).pointSize
                font.weight: Font.DemiBold
                color: preview.colors.ink

                Behavior on text {
                    enabled: !preview.still
                    SequentialAnimation {
                        NumberAnimation { target: afterText; property: "opacity"; to: 0.2; duration: 90 }
                        PropertyAction {}
                        NumberAnimation { target: afterText; property: "opacity"; to: 1; duration: 180 }
                    }
                }
            }
        }
    }
}
