// The tray panel: the pond card with its two counts, the search field, the auto-sort card, the files just sorted and
// the command rows, on one see-through card with a hairline and a shadow. Every text and rule comes from `panel`.
import QtQuick
import QtQuick.Controls as Controls
import Qt5Compat.GraphicalEffects
import Pellam.Look
import Pellam.Screens.Panel

Item {
    id: root

    required property MenuBarPanelModel panel
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property int fade: EnvironmentValues.animationsOff ? 0 : 120
    // Room around the card for its shadow.
    readonly property real margin: 18
    readonly property color glass: root.tint(root.colors.canvasTop, EnvironmentValues.dark ? 0.55 : 0.7)
    readonly property color tertiary: root.tint(root.colors.muted, 0.55)

    function tint(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha);
    }
    function face(size, weight) {
        const base = Studio.font("", size);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    implicitWidth: card.width + 2 * margin
    implicitHeight: card.height + 2 * margin

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: root.panel.choose(4)
    }

    // The shadow lies apart from the card, so that a renderer without effects still draws the card; the two fills
    // together let 14% of the desktop through.
    Rectangle {
        anchors.fill: card
        radius: card.radius
        color: root.tint(root.colors.card, 0.5)
        layer.enabled: true
        layer.effect: DropShadow {
            verticalOffset: 6
            radius: 16
            samples: 33
            color: Qt.rgba(0, 0, 0, EnvironmentValues.dark ? 0.45 : 0.18)
            transparentBorder: true
        }
    }
    Rectangle {
        id: card
        objectName: "card"
        x: root.margin
        y: root.margin
        width: 320
        height: sections.implicitHeight + 18
        radius: 22
        color: root.tint(root.colors.card, 0.72)
        border.width: 0.5
        border.color: root.colors.cardBorder

        Column {
            id: sections
            x: 9
            y: 9
            width: parent.width - 18
            spacing: 8

            // The pond and its two counts.
            Rectangle {
                width: parent.width
                height: 138
                radius: 13
                gradient: Gradient {
                    GradientStop { position: 0; color: root.colors.canvasTop }
                    GradientStop { position: 1; color: root.tint(root.colors.glow, 0.6) }
                }
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.14)

                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 7 }
                    height: counts.implicitHeight + 18
                    radius: 14
                    color: root.glass
                    border.width: 0.5
                    border.color: root.colors.cardBorder

                    Item {
                        id: counts
                        anchors { fill: parent; leftMargin: 14; rightMargin: 14; topMargin: 9; bottomMargin: 9 }
                        implicitHeight: Math.max(left.implicitHeight, right.implicitHeight)

                        Column {
                            id: left
                            anchors { left: parent.left; bottom: parent.bottom }
                            spacing: 1
                            Text {
                                objectName: "waitingCount"
                                text: root.panel.pending
                                font: root.face(30, Font.DemiBold)
                                color: root.colors.ink
                            }
                            Text {
                                objectName: "waitingCaption"
                                text: root.panel.waitingCaption
                                font: root.face(11.5 * root.textScale, Font.DemiBold)
                                color: root.colors.accentText
                            }
                        }
                        Column {
                            id: right
                            anchors { right: parent.right; bottom: parent.bottom }
                            spacing: 1
                            RollingNumber {
                                objectName: "weekCount"
                                anchors.right: parent.right
                                value: root.panel.week
                                font: root.face(20, Font.DemiBold)
                                color: root.colors.ink
                            }
                            Text {
                                objectName: "weekCaption"
                                anchors.right: parent.right
                                text: root.panel.weekCaption
                                font: root.face(11 * root.textScale, Font.Medium)
                                color: root.colors.muted
                            }
                        }
                    }
                }
            }

            // The search field.
            Rectangle {
                width: parent.width
                height: 36
                radius: 18
                color: root.glass
                border.width: 0.5
                border.color: root.colors.cardBorder

                SymbolIcon {
                    id: lens
                    anchors { left: parent.left; leftMargin: 13; verticalCenter: parent.verticalCenter }
                    name: "magnifyingglass"
                    size: 12.5 * root.textScale
                    color: root.colors.muted
                }
                TextInput {
                    id: field
                    objectName: "searchField"
                    anchors {
                        left: lens.right; leftMargin: 8; right: returnMark.visible ? returnMark.left : parent.right
                        rightMargin: returnMark.visible ? 8 : 13
                        verticalCenter: parent.verticalCenter
                    }
                    font: root.face(13 * root.textScale, Font.Normal)
                    color: root.colors.ink
                    selectionColor: root.colors.accent
                    clip: true
                    focus: true
                    text: root.panel.question
                    onTextEdited: root.panel.question = text
                    onAccepted: root.panel.find()

                    Text {
                        objectName: "searchPrompt"
                        anchors.fill: parent
                        text: root.panel.searchPrompt
                        font: field.font
                        color: root.tertiary
                        verticalAlignment: Text.AlignVCenter
                        visible: field.text.length === 0
                    }
                }
                SymbolIcon {
                    id: returnMark
                    objectName: "returnMark"
                    anchors { right: parent.right; rightMargin: 13; verticalCenter: parent.verticalCenter }
                    name: "return"
                    size: 11 * root.textScale
                    color: root.colors.muted
                    visible: root.panel.showsReturn
                }
            }

            // The auto-sort card.
            Rectangle {
                width: parent.width
                height: autoSort.implicitHeight + 18
                radius: 16
                color: root.glass
                border.width: 0.5
                border.color: root.colors.cardBorder

                Row {
                    id: autoSort
                    anchors { left: parent.left; right: parent.right; leftMargin: 11; rightMargin: 11 }
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 11

                    Rectangle {
                        objectName: "autoSortBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        radius: 14
                        color: root.panel.automatic ? root.colors.accent : root.tint(root.colors.accent, 0.14)
                        SymbolIcon {
                            objectName: "autoSortSymbol"
                            anchors.centerIn: parent
                            name: root.panel.autoSortSymbol
                            size: 12.5 * root.textScale
                            color: root.panel.automatic ? root.colors.onInk : root.colors.accent
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: autoSort.width - 28 - toggle.width - 2 * autoSort.spacing
                        spacing: 1
                        Text {
                            text: root.panel.autoSortTitle
                            textFormat: Text.PlainText
                            font: root.face(13 * root.textScale, Font.DemiBold)
                            color: root.colors.ink
                        }
                        Text {
                            objectName: "autoSortSubtitle"
                            text: root.panel.autoSortSubtitle
                            textFormat: Text.PlainText
                            font: root.face(11 * root.textScale, Font.Normal)
                            color: root.colors.muted
                        }
                    }
                    TrackSwitch {
                        id: toggle
                        objectName: "autoSortSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 32
                        implicitHeight: 18
                        checked: root.panel.automatic
                        onToggled: root.panel.automatic = checked
                        Accessible.name: root.panel.autoSortTitle
                    }
                }
            }

            // The files just sorted.
            Rectangle {
                objectName: "justSortedCard"
                visible: root.panel.justSorted.count > 0
                width: parent.width
                height: visible ? recent.implicitHeight + 5 : 0
                radius: 16
                color: root.glass
                border.width: 0.5
                border.color: root.colors.cardBorder

                Column {
                    id: recent
                    width: parent.width
                    Text {
                        x: 11
                        topPadding: 9
                        bottomPadding: 3
                        text: root.panel.justSortedHeading
                        font: root.face(11 * root.textScale, Font.DemiBold)
                        color: root.colors.muted
                    }
                    Repeater {
                        objectName: "justSortedRows"
                        model: root.panel.justSorted
                        delegate: Item {
                            id: entry
                            required property string entryId
                            required property url tile
                            required property string name
                            required property string folder
                            required property string help
                            objectName: "justSorted:" + name
                            width: recent.width
                            height: Math.max(picture.height, names.implicitHeight) + 10
                            Accessible.role: Accessible.ListItem
                            Accessible.name: name + ", " + folder

                            FileTile {
                                id: picture
                                x: 11
                                anchors.verticalCenter: parent.verticalCenter
                                url: entry.tile
                                size: 26
                            }
                            Column {
                                id: names
                                anchors {
                                    left: picture.right; leftMargin: 9; right: undo.left; rightMargin: 6
                                    verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    width: parent.width
                                    text: entry.name
                                    textFormat: Text.PlainText
                                    font: root.face(12 * root.textScale, Font.Medium)
                                    color: root.colors.ink
                                    elide: Text.ElideMiddle
                                    maximumLineCount: 1
                                }
                                Text {
                                    width: parent.width
                                    text: entry.folder
                                    textFormat: Text.PlainText
                                    font: root.face(10.5 * root.textScale, Font.Normal)
                                    color: root.colors.muted
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                            Text {
                                id: undo
                                objectName: "undo"
                                anchors { right: parent.right; rightMargin: 11; verticalCenter: parent.verticalCenter }
                                text: root.panel.undoTitle
                                textFormat: Text.PlainText
                                font: root.face(11.5 * root.textScale, Font.DemiBold)
                                color: root.colors.accentText
                                Accessible.role: Accessible.Button
                                Accessible.description: entry.help
                                Controls.ToolTip.visible: undoHover.hovered
                                Controls.ToolTip.text: entry.help
                                HoverHandler { id: undoHover }
                                TapHandler { onTapped: root.panel.undo(entry.entryId) }
                            }
                        }
                    }
                }
            }

            // The hairline divider.
            Item {
                width: parent.width
                height: 4.5
                Rectangle {
                    x: 10
                    y: 2
                    width: parent.width - 20
                    height: 0.5
                    color: root.tint(root.colors.ink, 0.08)
                }
            }

            // The command rows.
            Column {
                width: parent.width
                spacing: 1
                Repeater {
                    // The rows stay (and keep the pointer) while their texts change.
                    model: root.panel.rows
                    delegate: Rectangle {
                        id: row
                        required property int index
                        required property string title
                        required property string symbol
                        required property bool available
                        readonly property bool highlighted: pointer.containsMouse && available
                        objectName: "row" + index
                        width: parent.width
                        height: 30
                        radius: 10
                        color: highlighted ? root.colors.accent : "transparent"
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: title
                        Behavior on color {
                            ColorAnimation { duration: root.fade; easing.type: Easing.OutQuad }
                        }

                        SymbolIcon {
                            id: glyph
                            x: 10
                            width: 18
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignHCenter
                            name: row.symbol
                            size: 12.5 * root.textScale
                            color: row.highlighted ? root.colors.onInk : root.colors.muted
                        }
                        Text {
                            anchors { left: glyph.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
                            text: row.title
                            textFormat: Text.PlainText
                            font: root.face(13 * root.textScale, Font.Normal)
                            color: row.highlighted ? root.colors.onInk
                                                   : row.available ? root.colors.ink : root.tertiary
                        }
                        MouseArea {
                            id: pointer
                            anchors.fill: parent
                            hoverEnabled: true
                            enabled: row.available
                            onClicked: root.panel.choose(row.index)
                        }
                    }
                }
            }
        }
    }
}
