// The soft shadow of a shape, drawn behind the shape rather than in its place: the shape stays whole where the
// renderer draws no effects (the software renderer), and there the shadow is left out.
import QtQuick
import Qt5Compat.GraphicalEffects

DropShadow {
    // Give it the shape as `source`, fill the shape and come before it, so that the shape is drawn over it.
    readonly property bool drawn: GraphicsInfo.api !== GraphicsInfo.Software

    visible: drawn
    horizontalOffset: 0
    samples: 2 * radius + 1
    transparentBorder: true
}
