// A small figure with its label under it, at the leading edge of the width it is given.
import QtQuick
import Pellam.Look

Item {
    id: root

    property string value
    property string label

    implicitWidth: Math.max(figure.implicitWidth, caption.implicitWidth)
    implicitHeight: caption.y + caption.height
    Accessible.role: Accessible.StaticText
    Accessible.name: value + " " + Studio.localized(label)

    Text {
        id: figure
        width: root.width
        text: root.value
        font.pixelSize: 21
        font.letterSpacing: -0.4
        font.weight: Font.DemiBold
        color: EnvironmentValues.palette.ink
        maximumLineCount: 1
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 13
    }
    Text {
        id: caption
        y: figure.height + 3
        width: root.width
        text: Studio.localized(root.label)
        font.pixelSize: Math.round(11.5 * Studio.textScale)
        color: EnvironmentValues.palette.muted
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
