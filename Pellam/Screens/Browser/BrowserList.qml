// The browser's entries as rows with date, size and kind columns, made only as they come on screen.
import QtQuick
import Pellam.Look
import Pellam.Screens.Browser

ListView {
    id: list
    objectName: "list"

    required property BrowserPage page
    readonly property var palette: EnvironmentValues.palette
    readonly property color stripe: Qt.alpha(palette.slot, 0.45)
    readonly property font rowFont: Studio.font("", 12 * Studio.textScale)
    readonly property font nameFont: Studio.font("", 13 * Studio.textScale)
    readonly property font pickedFont: {
        const font = Studio.font("", 13 * Studio.textScale);
        font.weight = Font.Medium;
        return font;
    }

    model: page.browser.shown
    clip: true
    topMargin: 6
    bottomMargin: 6
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    // The first selected entry is centred when the layout comes on screen, and again as it takes its final size,
    // until the user scrolls.
    property bool moved: false
    function place() {
        if (moved || !page || height <= 0 || page.firstPicked < 0)
            return;
        // Worked out here rather than by positionViewAtIndex(), which misplaces it while the size still settles;
        // near either end the view stops at the edge.
        const rowHeight = 32;
        const target = page.firstPicked * rowHeight + rowHeight / 2 - height / 2;
        const end = count * rowHeight + bottomMargin - height;
        contentY = originY + Math.max(-topMargin, Math.min(target, end));
    }
    onMovementStarted: moved = true
    onWidthChanged: place()
    onHeightChanged: place()
    Component.onCompleted: place()

    component Cell: Text {
        font: list.rowFont
        color: list.palette.muted
        maximumLineCount: 1
        elide: Text.ElideRight
        anchors.verticalCenter: parent.verticalCenter
    }

    delegate: PickableEntry {
        id: row

        required property date modified
        required property real size
        required property string kind
        readonly property bool striped: index % 2 === 1

        width: ListView.view.width
        height: 32
        page: list.page

        Rectangle {
            anchors.fill: parent
            color: row.selected ? list.palette.glow : row.striped ? list.stripe : "transparent"
        }
        Row {
            id: cells
            x: 14
            width: parent.width - 28
            height: parent.height
            spacing: 10
            BrowserIcon {
                anchors.verticalCenter: parent.verticalCenter
                url: row.url
                isFolder: row.isFolder
                size: 24
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                // As wide as the name needs, up to what the columns and the gap of 12 leave.
                width: Math.min(implicitWidth, cells.width - 24 - 150 - 70 - 130 - 12 - 5 * 10)
                text: row.name
                textFormat: Text.PlainText
                font: row.selected ? list.pickedFont : list.nameFont
                color: list.palette.ink
                maximumLineCount: 1
                elide: Text.ElideMiddle
            }
            Item {
                width: Math.max(12, cells.width - x - 150 - 70 - 130 - 3 * 10)
                height: 1
            }
            Cell {
                width: 150
                text: list.page.modifiedText(row.modified)
            }
            Cell {
                width: 70
                text: list.page.sizeText(row.size, row.isFolder)
                horizontalAlignment: Text.AlignRight
            }
            Cell {
                width: 130
                text: row.kind
            }
        }
    }
}
