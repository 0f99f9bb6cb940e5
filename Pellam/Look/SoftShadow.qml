// The soft shadow of a shape, drawn behind the shape rather than in its place: the shape stays whole where the
// renderer draws no effects (the software renderer), and there the shadow is left out. The effect is only made where
// it is drawn: making one compiles its shaders, a cost the window's first frame would pay for nothing.
import QtQuick
import Qt5Compat.GraphicalEffects

Item {
    id: root

    // Give it the shape as `source`, fill the shape and come before it, so that the shape is drawn over it.
    // Unknown until the item is in a window.
    readonly property bool drawn: GraphicsInfo.api !== GraphicsInfo.Software
                                  && GraphicsInfo.api !== GraphicsInfo.Unknown
    property Item source
    property real verticalOffset
    property real radius
    property color color

    visible: drawn

    Loader {
        anchors.fill: parent
        active: root.drawn
        sourceComponent: DropShadow {
            source: root.source
            horizontalOffset: 0
            verticalOffset: root.verticalOffset
            radius: root.radius
            samples: 2 * radius + 1
            color: root.color
            transparentBorder: true
        }
    }
}
