// A file tile that peeks: resting the pointer on it shows a larger picture and the name, right-click its menu.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Page

Item {
    id: root

    property FolderViewModel page
    property url url
    property bool waiting: false
    property real size: 26
    readonly property alias peek: peek
    readonly property var colors: EnvironmentValues.palette
    default property alias tile: holder.data

    objectName: "peekTile"
    width: size
    height: size
    Accessible.role: Accessible.Button
    Accessible.name: peek.name
    Accessible.onPressAction: peek.trigger("look")

    TilePeekModel {
        id: peek
        page: root.page
        url: root.url
        waiting: root.waiting
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    HoverHandler {
        onHoveredChanged: hovered ? peek.enter() : peek.leave()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.show()
    }
    FolderCardMenu {
        id: menu
        entries: peek.menu
        colors: root.colors
        onChosen: action => peek.trigger(action)
    }
    Controls.Popup {
        id: popover
        objectName: "tilePeek"
        y: root.height + 6
        x: (root.width - width) / 2
        padding: 14
        // Kept inside the window near its edges.
        margins: 6
        visible: peek.peeking
        closePolicy: Controls.Popup.CloseOnEscape | Controls.Popup.CloseOnPressOutside
        onClosed: peek.peeking = false
        // The popup shows in the window's overlay: it takes the page's look over.
        background: StudioCard {
            radius: 14
            EnvironmentValues.appearance: root.EnvironmentValues.appearance
        }
        contentItem: Column {
            spacing: 8
            EnvironmentValues.appearance: root.EnvironmentValues.appearance
            FileTile {
                anchors.horizontalCenter: parent.horizontalCenter
                url: root.url
                size: 190
            }
            Text {
                width: 200
                text: peek.name
                font: Studio.font("HiraginoSans-W6", 12 * Studio.textScale)
                color: root.colors.ink
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: peek.hint
                font: Studio.font("", 10.5 * Studio.textScale)
                color: root.colors.muted
                textFormat: Text.PlainText
            }
        }
    }
}
