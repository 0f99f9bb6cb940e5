// The context menu of a card or a tile, built from its model's `menu` entries each time it opens.
import QtQuick
import QtQuick.Controls as Controls
import Pellam

Controls.Menu {
    id: root

    // The entries (maps with "title", "shortcut" and "action", or "divider") and what runs an entry's action.
    property var entries: []
    signal chosen(string action)

    function show() {
        while (count > 0)
            takeItem(0).destroy();
        for (const entry of entries) {
            if (entry.divider)
                addItem(divider.createObject(root));
            else
                addItem(line.createObject(root, { text: entry.title, shortcut: entry.shortcut, entryAction: entry.action }));
        }
        popup();
    }

    Component {
        id: divider
        Controls.MenuSeparator {}
    }
    Component {
        id: line
        Controls.MenuItem {
            id: item
            property string shortcut
            property string entryAction
            objectName: "menuEntry"
            contentItem: Row {
                spacing: 16
                Text {
                    text: item.text
                    font: Studio.font("", 12 * Studio.textScale)
                    color: EnvironmentValues.palette.ink
                    textFormat: Text.PlainText
                }
                Text {
                    text: item.shortcut
                    font: Studio.font("", 11 * Studio.textScale)
                    color: EnvironmentValues.palette.muted
                    textFormat: Text.PlainText
                }
            }
            onTriggered: root.chosen(entryAction)
        }
    }
}
