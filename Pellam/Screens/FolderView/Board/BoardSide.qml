// One side column of the board: its heading (laid out unseen when it has none, so both sides' cards start level)
// over an adaptive grid of folder cards.
import QtQuick
import Pellam.Look
import Pellam.Screens.FolderView.Board
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Page

Column {
    id: root

    required property FolderViewModel page
    required property BoardLayout layout
    property Item studio
    property string heading
    property bool headingShown
    property RowList cards
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion

    // How far the first row of cards reaches below the side's top: the heading and the first card; 0 without cards.
    readonly property real firstRowHeight: {
        const first = cardRepeater.count > 0 ? cardRepeater.itemAt(0) : null;
        return first ? label.height + spacing + first.height : 0;
    }

    spacing: 12

    SectionLabel {
        id: label
        text: root.heading
        opacity: root.headingShown ? 1 : 0
        Accessible.ignored: !root.headingShown
    }
    Grid {
        objectName: "sideGrid"
        columns: root.layout.gridColumns
        rowSpacing: 12
        columnSpacing: 12
        verticalItemAlignment: Grid.AlignTop
        add: Transition {
            enabled: !root.still
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
            }
            NumberAnimation {
                property: "scale"
                from: 0.94
                to: 1
            }
        }
        move: Transition {
            enabled: !root.still
            SpringMotion {
                properties: "x,y"
            }
        }

        Repeater {
            id: cardRepeater
            model: root.cards
            delegate: FolderCard {
                required property string key
                objectName: "card:" + key
                width: root.layout.cellWidth
                page: root.page
                cardId: key
                grid: root.layout.grid(key)
                studio: root.studio
            }
        }
    }
}
