// One file as a small square: its thumbnail, a tinted kind symbol when the thumbnail is all but blank, or its type
// icon while nothing better is known (the kind symbol again when the icon theme has none for the type). A file already
// in the cache is drawn complete in the first frame.
import QtQuick
import Pellam.Look

Item {
    id: root

    property url url
    property real size: 40
    readonly property real radius: Math.min(Math.max(size * 0.2, 4), 12)
    readonly property alias plain: loader.plain
    readonly property alias hasThumbnail: loader.hasThumbnail
    readonly property alias iconStatus: icon.status
    readonly property real symbolSize: Math.max(size * 0.42, 9)
    readonly property int fadeDuration: EnvironmentValues.animationsOff ? 0 : 200
    // The kind symbol on the kind's fill: for a blank thumbnail, and in place of a type icon the theme lacks.
    readonly property bool drawsSymbol: loader.plain || (!loader.hasThumbnail && !loader.themedIcon)

    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.drawsSymbol ? loader.fill : EnvironmentValues.palette.canvasBottom
    }
    Image {
        id: icon
        anchors.fill: parent
        anchors.margins: root.size * 0.12
        source: loader.iconSource
        sourceSize: Qt.size(256, 256)
        fillMode: Image.PreserveAspectFit
        smooth: true
        asynchronous: true
        visible: !root.drawsSymbol && !loader.hasThumbnail
    }
    FileTileLoader {
        id: loader
        anchors.fill: parent
        url: root.url
        dark: EnvironmentValues.dark
        radius: root.radius
        opacity: loader.hasThumbnail && !loader.plain ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: root.fadeDuration; easing.type: Easing.OutQuad }
        }
    }
    Text {
        anchors.centerIn: parent
        text: Studio.glyph(loader.glyph)
        font.family: Studio.symbolFamily
        font.pixelSize: Math.round(root.symbolSize)
        font.weight: Font.Medium
        color: loader.tint
        opacity: root.drawsSymbol ? 0.9 : 0
        Behavior on opacity {
            NumberAnimation { duration: root.fadeDuration; easing.type: Easing.OutQuad }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 0.75
        border.color: EnvironmentValues.palette.cardBorder
    }
}
