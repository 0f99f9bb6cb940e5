// A grid cell or list row of the browser: its whole rectangle takes clicks with the modifier keys, the double click,
// the secondary click for the file menu and the drag of this one entry out of the window.
import QtQuick
import Pellam.Screens.Browser

Item {
    id: root

    required property BrowserPage page
    required property int index
    required property url url
    required property string name
    required property bool isFolder
    required property bool selected

    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.CopyAction

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                root.page.showMenu(root.index);
            else
                root.page.click(root.index, mouse.modifiers);
        }
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.page.doubleClick(root.index);
        }
    }
    // What the drag carries is asked for only when one begins: cells come and go by the thousand while scrolling.
    DragHandler {
        target: null
        acceptedButtons: Qt.LeftButton
        // A drag that starts on an entry carries the entry, rather than scroll the layout.
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (active)
                root.Drag.mimeData = root.page.dragData(root.index);
            root.Drag.active = active;
        }
    }
}
