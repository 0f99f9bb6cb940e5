// The lower half of a folder page: the cards in two side columns around the stage of the pond, the quiet page and the
// duplicates card. Below 740 points it folds: the stage over the two sides.
import QtQuick
import Pellam.Look
import Pellam.Screens.FolderView.Board
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Page

Item {
    id: root

    required property FolderViewModel page
    // The page's item in whose coordinates cards and the pond report their frames.
    property Item studio: root
    property real pondSize: SphereStageModel.DefaultSize
    readonly property BoardLayout layout: BoardLayout {
        page: root.page
        width: root.width
    }
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    readonly property real sidesHeight: Math.max(left.height, right.height)
    readonly property Item stageCaption: sphere.caption
    readonly property bool folded: layout.folded
    // What the stage takes beyond the pond's side: the caption and its gap.
    readonly property real stageBeyondPond: sphere.caption.visible ? sphere.caption.height + 6 : 0
    // How far the first row of cards reaches below the top of the sides.
    readonly property real firstRowHeight: Math.max(left.firstRowHeight, right.firstRowHeight)
    // The room between the stage and the sides when folded.
    readonly property real foldGap: 28

    implicitHeight: layout.folded ? stage.height + foldGap + sidesHeight : Math.max(stage.height, sidesHeight)

    BoardSide {
        id: left
        objectName: "leftSide"
        page: root.page
        layout: root.layout
        studio: root.studio
        heading: root.layout.leftHeading
        headingShown: root.layout.leftHeadingShown
        cards: root.layout.leftCards
        width: root.layout.sideWidth
        x: 0
        y: root.layout.folded ? stage.height + root.foldGap : 0
    }
    Column {
        id: stage
        objectName: "stage"
        width: root.layout.stageWidth
        x: root.layout.folded ? (root.width - width) / 2 : root.layout.sideWidth + 28
        spacing: 14

        SphereStage {
            id: sphere
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            page: root.page
            studio: root.studio
            size: root.pondSize
        }
        Stillness {
            id: stillness
            objectName: "stillness"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(360, parent.width)
            page: root.page
            opacity: root.layout.stillnessShown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                enabled: !root.still
                SpringMotion {}
            }
        }
        Loader {
            objectName: "duplicates"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            active: root.layout.duplicatesCard !== ""
            sourceComponent: FolderCard {
                objectName: "card:" + root.layout.duplicatesCard
                width: parent ? parent.width : 0
                page: root.page
                cardId: root.layout.duplicatesCard
                grid: false
                studio: root.studio
                opacity: 0
                scale: 0.94
                Component.onCompleted: {
                    opacity = 1
                    scale = 1
                }
                Behavior on opacity {
                    enabled: !root.still
                    SpringMotion {}
                }
                Behavior on scale {
                    enabled: !root.still
                    SpringMotion {}
                }
            }
        }
        move: Transition {
            enabled: !root.still
            SpringMotion {
                properties: "y"
            }
        }
    }
    BoardSide {
        id: right
        objectName: "rightSide"
        page: root.page
        layout: root.layout
        studio: root.studio
        heading: root.layout.rightHeading
        headingShown: root.layout.rightHeadingShown
        cards: root.layout.rightCards
        width: root.layout.sideWidth
        x: root.layout.folded ? root.layout.sideWidth + 20 : root.layout.sideWidth + 28 + root.layout.stageWidth + 28
        y: left.y
    }
}
