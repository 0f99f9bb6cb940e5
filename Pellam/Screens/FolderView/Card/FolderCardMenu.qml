// The context menu of a card or a tile, built from its model's `menu` entries each time it opens.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look

Controls.Menu {
    id: root

    // The entries (maps with "title", "shortcut" and "action", or "divider") and what runs an entry's action.
    property var entries: []
    // The opener's palette: the menu shows in the window's overlay, outside the page's look.
    required property var colors
    signal chosen(string action)

    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: root.colors.card
        border.width: 1
        border.color: root.colors.cardBorder
    }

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
                    color: root.colors.ink
                    textFormat: Text.PlainText
                }
                Text {
                    text: item.shortcut
                    font: Studio.font("", 11 * Studio.textScale)
                    color: root.colors.muted
                    textFormat: Text.PlainText
                }
            }
            onTriggered: root.chosen(entryAction)
        }
    }
}
