// An entry's picture in the browser: the file's tile, or the folder symbol shaded from petal tip to accent.
import QtQuick
import Pellam.Look

Item {
    id: root

    property url url
    property bool isFolder: false
    property real size: 76

    width: size
    height: size
    Accessible.ignored: true

    Loader {
        anchors.fill: parent
        sourceComponent: root.isFolder ? folder : tile
    }
    Component {
        id: tile
        FileTile {
            url: root.url
            size: root.size
        }
    }
    Component {
        id: folder
        Canvas {
            readonly property color tipColor: EnvironmentValues.palette.petalTip
            readonly property color baseColor: EnvironmentValues.palette.accent
            readonly property string glyph: Studio.glyph("folder.fill")
            onTipColorChanged: requestPaint()
            onBaseColorChanged: requestPaint()
            onPaint: {
                const context = getContext("2d");
                context.reset();
                const side = Math.round(0.66 * root.size);
                const shade = context.createLinearGradient(0, (height - side) / 2, 0, (height + side) / 2);
                shade.addColorStop(0, tipColor);
                shade.addColorStop(1, baseColor);
                context.fillStyle = shade;
                context.font = side + "px '" + Studio.symbolFamily + "'";
                context.textAlign = "center";
                context.textBaseline = "middle";
                context.fillText(glyph, width / 2, height / 2);
            }
        }
    }
}
