// The browser's entries as an adaptive grid of icon cells, made only as they come on screen.
import QtQuick
import Pellam.Look
import Pellam.Screens.Browser

GridView {
    id: grid
    objectName: "grid"

    required property BrowserPage page
    readonly property var palette: EnvironmentValues.palette
    readonly property color pickedFill: Qt.alpha(palette.glow, 0.7)
    // Columns 116 to 140 points wide with 10 between them, in a band padded 16 on each side.
    readonly property int columns: Math.max(1, Math.floor((width - 32 + 10) / (116 + 10)))
    readonly property real column: Math.min(140, (width - 32 - 10 * (columns - 1)) / columns)
    readonly property font nameFont: Studio.font("", 11.5 * Studio.textScale)
    // The name's width: the column less the cell's padding of 8 and the label's of 5 on each side.
    readonly property real nameWidth: column - 26
    readonly property font pickedFont: {
        const font = Studio.font("", 11.5 * Studio.textScale);
        font.weight = Font.DemiBold;
        return font;
    }

    model: page.browser.shown
    FontMetrics {
        id: names
        font: grid.nameFont
    }
    clip: true
    // Centred: each cell carries its gap of 10 on the right, the last one's counted in the right margin.
    leftMargin: (width - columns * cellWidth) / 2 + 5
    rightMargin: width - leftMargin - columns * cellWidth
    topMargin: 16
    bottomMargin: 16
    cellWidth: column + 10
    // The cell's padding, icon, gap and two lines of name on their label, then 14 between rows.
    cellHeight: 8 + 76 + 7 + Math.ceil(2 * names.height + 2) + 8 + 14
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
        const rowHeight = cellHeight;
        const target = Math.floor(page.firstPicked / columns) * rowHeight + rowHeight / 2 - height / 2;
        const end = Math.ceil(count / columns) * rowHeight + bottomMargin - height;
        contentY = originY + Math.max(-topMargin, Math.min(target, end));
    }
    onMovementStarted: moved = true
    onWidthChanged: place()
    onHeightChanged: place()
    Component.onCompleted: place()

    delegate: PickableEntry {
        id: cell

        width: grid.column
        height: grid.cellHeight - 14
        page: grid.page

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: cell.selected ? grid.pickedFill : "transparent"
        }
        Column {
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 7
            BrowserIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                url: cell.url
                isFolder: cell.isFolder
                size: 76
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, label.implicitWidth + 10)
                height: label.height + 2
                radius: 5
                color: cell.selected ? grid.palette.accent : "transparent"
                Text {
                    id: label
                    x: 5
                    y: 1
                    width: Math.min(implicitWidth, grid.nameWidth)
                    text: grid.page.shortName(cell.name, font, grid.nameWidth)
                    textFormat: Text.PlainText
                    font: cell.selected ? grid.pickedFont : grid.nameFont
                    color: cell.selected ? grid.palette.onInk : grid.palette.ink
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                }
            }
        }
    }
}
