// What the review sheet shows: the blossom and the title, the Select All line with its count, a lazy list of every
// waiting file with its tick, and Cancel and Sort. Every text and count comes from `sheet` (C++ ReviewSheetModel).
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Sheets

FocusScope {
    id: root

    required property ReviewSheetModel sheet
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion

    function face(size, weight) {
        const base = Studio.font("", size);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    implicitWidth: 760
    implicitHeight: 600

    // The platform's tick, in the sheet's ink and tinted with the accent.
    component Tick: Controls.CheckBox {
        palette.windowText: root.colors.ink
        palette.text: root.colors.accent
        palette.base: root.colors.card
        palette.mid: root.colors.cardBorder
    }

    StudioCanvas {
        anchors.fill: parent
    }

    Item {
        id: header
        width: parent.width
        height: Math.max(58, heading.implicitHeight) + 2 * 22

        Bloom {
            x: 22
            anchors.verticalCenter: parent.verticalCenter
            width: 58
            height: 58
            size: 58
            open: true
        }
        Column {
            id: heading
            x: 22 + 58 + 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 22
            spacing: 5

            MixedTitle {
                objectName: "title"
                width: parent.width
                templateText: root.sheet.titleTemplate
                accent: root.sheet.titleAccent
                size: 25
            }
            Text {
                width: parent.width
                text: root.sheet.texts.lead
                font: root.face(12.5 * root.textScale, Font.Normal)
                color: root.colors.muted
                wrapMode: Text.Wrap
            }
        }
    }
    Rectangle {
        id: topDivider
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: root.colors.cardBorder
    }
    Item {
        id: summary
        anchors.top: topDivider.bottom
        width: parent.width
        height: selectAll.implicitHeight + 2 * 10

        Tick {
            id: selectAll
            objectName: "selectAll"
            x: 22
            anchors.verticalCenter: parent.verticalCenter
            text: root.sheet.texts.selectAll
            checked: root.sheet.allSelected
            onToggled: {
                root.sheet.setAllSelected(checked);
                checked = Qt.binding(() => root.sheet.allSelected);
            }
        }
        Text {
            objectName: "summary"
            anchors.right: parent.right
            anchors.rightMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            text: root.sheet.summary
            font: root.face(12.5 * root.textScale, Font.Normal)
            color: root.colors.muted
        }
    }
    Rectangle {
        id: middleDivider
        anchors.top: summary.bottom
        width: parent.width
        height: 1
        color: root.colors.cardBorder
    }

    ListView {
        id: list
        objectName: "rows"
        anchors.top: middleDivider.bottom
        anchors.bottom: bottomDivider.top
        width: parent.width
        clip: true
        model: root.sheet
        topMargin: 6
        bottomMargin: 6
        Controls.ScrollBar.vertical: Controls.ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property url url
            required property bool included
            required property string includeLabel
            required property var lines
            required property bool sure
            required property string folder
            required property string category

            objectName: "row"
            width: ListView.view.width
            height: Math.max(32, details.implicitHeight) + 2 * 6
            opacity: included ? 1 : 0.45
            Behavior on opacity {
                enabled: !root.still
                NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
            }

            Tick {
                id: tick
                objectName: "include"
                x: 22
                anchors.verticalCenter: parent.verticalCenter
                checked: row.included
                onToggled: {
                    root.sheet.setIncluded(row.index, checked);
                    checked = Qt.binding(() => row.included);
                }
                Accessible.name: row.includeLabel
            }
            FileTile {
                id: tile
                x: tick.x + tick.width + 12
                anchors.verticalCenter: parent.verticalCenter
                url: row.url
                size: 32
            }
            Column {
                id: details
                x: tile.x + tile.width + 12
                anchors.verticalCenter: parent.verticalCenter
                width: chips.x - 8 - x
                spacing: 4

                NameChangeView {
                    width: parent.width
                    page: root.sheet.page
                    url: row.url
                }
                WhyLines {
                    width: parent.width
                    visible: row.lines.length > 0
                    lines: row.lines
                }
            }
            Row {
                id: chips
                x: row.width - 22 - width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                NotSureChip {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row.sure
                }
                FolderChip {
                    objectName: "folderChip"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.folder.length > 0
                    name: row.folder
                    category: row.category
                }
            }
        }
    }

    Rectangle {
        id: bottomDivider
        anchors.bottom: footer.top
        width: parent.width
        height: 1
        color: root.colors.cardBorder
    }
    Item {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: sort.implicitHeight + 2 * 16

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            PillButton {
                objectName: "cancel"
                text: root.sheet.texts.cancel
                focusPolicy: Qt.NoFocus
                onClicked: root.sheet.dismiss()
            }
            PillButton {
                id: sort
                objectName: "sort"
                prominent: true
                text: root.sheet.sortLabel
                enabled: root.sheet.canSort
                focusPolicy: Qt.NoFocus
                // The blossom stands before the label, inside the pill.
                leftPadding: look.padding + 15 + 7
                rightPadding: look.padding
                implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
                onClicked: root.sheet.sortChosen()

                Bloom {
                    x: sort.look.padding
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15
                    height: 15
                    size: 15
                    open: true
                }
            }
        }
    }
}
