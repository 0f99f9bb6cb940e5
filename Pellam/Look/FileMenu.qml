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
    // The items made from the entries, first in the menu.
    property var made: []

    function rebuild() {
        for (const item of made || [])
            removeItem(item);
        const entries = actions ? actions.entriesFor(url) : [];
        const items = [];
        for (let index = 0; index < entries.length; ++index) {
            const entry = entries[index];
            const item = entry.action === "divider" ? divider.createObject(null)
                                                   : line.createObject(null, { entry: entry.action,
                                                                               text: entry.text });
            insertItem(index, item);
            items.push(item);
        }
        made = items;
    }

    objectName: "fileMenu"
    Component.onCompleted: rebuild()
    onUrlChanged: rebuild()
    onActionsChanged: rebuild()

    Component {
        id: line
        Controls.MenuItem {
            // The entry's name, as the actions know it.
            property string entry
            objectName: entry
            onTriggered: menu.actions.trigger(entry, menu.url, menu.among)
        }
    }
    Component {
        id: divider
        Controls.MenuSeparator {}
    }
}
