// One planned file of the open card: its tile, the proposed name (or its name field), what it was called, why, the
// "Not sure" chip, and on the chosen or hovered row four small buttons. The panel decides every text and change.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Panel

Item {
    id: row

    required property int index
    required property string path
    required property url file
    required property string name
    required property string secondLine
    required property bool renames
    required property bool sure
    required property string rule
    required property var why
    required property GroupPanelModel panel

    readonly property bool chosen: panel.chosen === path
    readonly property bool renaming: panel.renaming === path
    readonly property bool hovering: hover.hovered
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: EnvironmentValues.animationsOff

    function face(size, weight) {
        const base = Studio.font("", size * textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    objectName: "proposalRow"
    implicitHeight: line.implicitHeight + 18
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.selected: chosen

    // The entrance: the first fifteen rows one after another, the rest together.
    opacity: panel.appeared ? 1 : 0
    transform: Translate {
        y: row.panel.appeared ? 0 : 8
        Behavior on y {
            enabled: !row.still
            SequentialAnimation {
                PauseAnimation { duration: Math.max(0, Math.min(row.index, 14)) * 20 }
                SpringMotion { spring: Studio.springs.settle }
            }
        }
    }
    Behavior on opacity {
        enabled: !row.still
        SequentialAnimation {
            PauseAnimation { duration: Math.max(0, Math.min(row.index, 14)) * 20 }
            SpringMotion { spring: Studio.springs.settle }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.chosen ? row.colors.slot : row.hovering ? Qt.alpha(row.colors.slot, 0.6) : "transparent"
        border.width: 1
        border.color: row.chosen ? Qt.alpha(row.colors.accent, 0.45) : "transparent"
        Behavior on color { enabled: !row.still; ColorAnimation { duration: Studio.springs.snap.duration } }
    }

    RowLayout {
        id: line
        x: 12
        width: parent.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        FileTile {
            url: row.file
            size: 44
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            RowLayout {
                spacing: 8
                Layout.fillWidth: true

                Text {
                    objectName: "proposedName"
                    visible: !row.renaming
                    Layout.fillWidth: true
                    text: row.name
                    font: row.face(13.5, Font.DemiBold)
                    color: row.colors.ink
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                Loader {
                    active: row.renaming
                    visible: active
                    Layout.fillWidth: true
                    Layout.preferredHeight: 24
                    sourceComponent: Controls.TextField {
                        objectName: "nameField"
                        placeholderText: row.panel.namePrompt
                        font: row.face(13.5, Font.DemiBold)
                        color: row.colors.ink
                        leftPadding: 6
                        rightPadding: 6
                        topPadding: 0
                        bottomPadding: 0
                        verticalAlignment: TextInput.AlignVCenter
                        background: Rectangle {
                            radius: 6
                            color: row.colors.card
                            border.width: 1
                            border.color: Qt.alpha(row.colors.accent, 0.7)
                        }
                        // The field keeps every key it is given: the list's keys wait until it closes.
                        Keys.priority: Keys.AfterItem
                        Keys.onPressed: (event) => { event.accepted = true }
                        Keys.onEscapePressed: row.panel.setRenaming("")
                        onAccepted: row.panel.commit(row.path, text)
                        Component.onCompleted: {
                            text = row.name;
                            forceActiveFocus();
                        }
                    }
                }
                NotSureChip {
                    visible: !row.sure
                }
            }
            RowLayout {
                spacing: 5
                Layout.fillWidth: true

                SymbolIcon {
                    visible: row.renames
                    name: "arrow.turn.left.up"
                    size: 8.5 * row.textScale
                    font.weight: Font.DemiBold
                    color: row.colors.muted
                    opacity: 0.8
                }
                Text {
                    objectName: "secondLine"
                    Layout.fillWidth: true
                    text: row.secondLine
                    font: row.face(11.5, Font.Normal)
                    color: row.colors.muted
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
            RowLayout {
                visible: row.rule.length > 0
                spacing: 4
                Layout.fillWidth: true

                SymbolIcon {
                    name: "text.badge.checkmark"
                    size: 10.5 * row.textScale
                    color: row.colors.accentText
                }
                Text {
                    objectName: "ruleLine"
                    Layout.fillWidth: true
                    text: row.rule
                    font: row.face(10.5, Font.Normal)
                    color: row.colors.accentText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    HoverHandler { id: ruleHover }
                    Controls.ToolTip.visible: ruleHover.hovered
                    Controls.ToolTip.text: row.panel.ruleHelp
                }
            }
            WhyLines {
                visible: row.rule.length === 0 && row.why.length > 0
                Layout.fillWidth: true
                lines: row.why
            }
        }
        // Made only while shown: a card of thousands of rows makes only the buttons in view.
        Loader {
            active: (row.hovering || row.chosen) && !row.renaming
            visible: active
            sourceComponent: Row {
                objectName: "rowActions"
                spacing: 5
                opacity: 0
                Component.onCompleted: opacity = 1
                Behavior on opacity { enabled: !row.still; SpringMotion { spring: Studio.springs.snap } }

                TileButton {
                    objectName: "renameButton"
                    symbol: "pencil"
                    help: row.panel.renameHelp
                    onClicked: row.panel.setRenaming(row.path)
                }
                TileButton {
                    objectName: "kindsButton"
                    symbol: "folder"
                    help: row.panel.kindsHelp
                    Accessible.name: row.panel.kindsName
                    onClicked: row.popup(kindsMenu)
                }
                TileButton {
                    objectName: "revealButton"
                    symbol: "magnifyingglass"
                    help: row.panel.revealHelp
                    onClicked: row.panel.reveal(row.path)
                }
                TileButton {
                    objectName: "leaveOutButton"
                    symbol: "xmark"
                    help: row.panel.leaveOutHelp
                    onClicked: row.panel.skip(row.path)
                }
            }
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: row.panel.choose(row.path)
        onDoubleTapped: row.panel.look(row.path)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.openMenu()
    }

    // The row's context menu: the file menu, then the row's own items.
    function openMenu() {
        row.popup(rowMenu);
    }

    // The menus are made when first asked for: a card of thousands of rows makes only the rows in view.
    function popup(menu) {
        menu.active = true;
        menu.item.menu.popup();
    }

    Loader {
        id: kindsMenu
        active: false
        // A menu is no item: it lives in one.
        sourceComponent: Item {
            readonly property Controls.Menu menu: made

            Controls.Menu {
                id: made
                objectName: "kindsMenu"

                Instantiator {
                    model: row.panel.kinds
                    delegate: Controls.MenuItem {
                        required property var modelData
                        text: modelData.label
                        onTriggered: row.panel.teach(row.path, modelData.kind)
                    }
                    onObjectAdded: (index, item) => made.insertItem(index, item)
                    onObjectRemoved: (index, item) => made.removeItem(item)
                }
            }
        }
    }
    // The file menu, then the row's own items.
    Loader {
        id: rowMenu
        active: false
        // A menu is no item: it lives in one.
        sourceComponent: Item {
            readonly property Controls.Menu menu: fileMenu

            FileMenu {
                id: fileMenu
                objectName: "rowMenu"
                url: row.file
                actions: row.panel.fileMenu
                // The list the viewer steps through, as the card holds it when the menu opens.
                onAboutToShow: among = row.panel.among(row.path)

                Controls.MenuSeparator {}
                Controls.MenuItem {
                    text: row.panel.renameMenuTitle
                    onTriggered: row.panel.setRenaming(row.path)
                }
                Controls.Menu {
                    id: thisIs
                    title: row.panel.kindsMenuTitle

                    Instantiator {
                        model: row.panel.kinds
                        delegate: Controls.MenuItem {
                            required property var modelData
                            text: modelData.label
                            onTriggered: row.panel.teach(row.path, modelData.kind)
                        }
                        onObjectAdded: (index, item) => thisIs.insertItem(index, item)
                        onObjectRemoved: (index, item) => thisIs.removeItem(item)
                    }
                }
            }
        }
    }
}
