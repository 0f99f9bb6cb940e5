// The context menu of one file: open it here, in its own application or in the file manager, and for a PDF look for
// the separate documents inside. The entries and what they do come from `actions` (C++ FileMenu, the model's
// `fileMenu`); items declared inside follow the file's entries, as a row adds its own.
import QtQuick
import QtQuick.Controls as Controls

Controls.Menu {
    id: menu

    // The file the menu is for, and the list the viewer steps through from it.
    property url url
    property var among: []
    property QtObject actions: null

    // The file's entries are made again for each file, ahead of the items declared inside; those they replace are
    // known by their mark (a change handler may run before the menu's own properties are set).
    function rebuild() {
        for (let index = count - 1; index >= 0; --index) {
            const item = itemAt(index);
            if (item && item.fileEntry === true)
                removeItem(item);
        }
        const entries = actions ? actions.entriesFor(url) : [];
        for (let index = 0; index < entries.length; ++index) {
            const entry = entries[index];
            insertItem(index, entry.action === "divider" ? divider.createObject(null)
                                                         : line.createObject(null, { entry: entry.action,
                                                                                     text: entry.text }));
        }
    }

    objectName: "fileMenu"
    // As wide as its longest entry needs: the style's menus keep a fixed width otherwise.
    width: {
        let widest = implicitBackgroundWidth + leftInset + rightInset;
        for (let index = 0; index < count; ++index) {
            const item = itemAt(index);
            if (item)
                widest = Math.max(widest, item.implicitWidth + leftPadding + rightPadding);
        }
        return widest;
    }
    Component.onCompleted: rebuild()
    onUrlChanged: rebuild()
    onActionsChanged: rebuild()

    Component {
        id: line
        Controls.MenuItem {
            readonly property bool fileEntry: true
            // The entry's name, as the actions know it.
            property string entry
            objectName: entry
            onTriggered: menu.actions.trigger(entry, menu.url, menu.among)
        }
    }
    Component {
        id: divider
        Controls.MenuSeparator {
            readonly property bool fileEntry: true
        }
    }
}
