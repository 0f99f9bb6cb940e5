// The dashboard's card surface: its content at the top leading corner, `padding` points in from every edge.
import QtQuick
import Pellam.Look

StudioCard {
    id: root

    default property alias body: inner.data
    property real padding: 20

    radius: 16
    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    Item {
        id: inner
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
    }
}
