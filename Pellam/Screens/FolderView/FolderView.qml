// A watched folder's page: on the paper canvas, a scrolling column of the top bar, the notices and the board; over it
// the flights, the open card's panel, the bar after a sort and the milestone mark; the toolbar button, the keys and
// the folder's two sheets. Every rule and text comes from `page` (C++ FolderViewModel) and the pieces' own models.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.FolderView.Bars
import Pellam.Screens.FolderView.Board
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Page
import Pellam.Screens.FolderView.Panel
import Pellam.Screens.FolderView.Sheets
import Pellam.Screens.FolderView.Stage

Item {
    id: root

    required property FolderViewModel page
    // Only the page shown answers Ctrl+R, not one fading out behind it.
    property bool current: true
    // The window's toolbar strip above the page, which the branch reaches up under.
    property real stripHeight: 0
    readonly property var palette: EnvironmentValues.palette
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    // The page's height sets the pond's side. A folded board on a short page takes a smaller pond, down to
    // `smallestPond`, so that the first row of cards shows without scrolling.
    readonly property real smallestPond: 120
    readonly property real pondSize: {
        const standard = page.pondSize(height);
        if (!board.folded || board.firstRowHeight <= 0)
            return standard;
        const room = height - column.y - board.y - board.stageBeyondPond - board.foldGap - board.firstRowHeight - 12;
        return Math.max(smallestPond, Math.min(standard, room));
    }

    // A notice between the top bar and the board, fading and sliding in from above.
    component PageNotice: Notice {
        id: notice
        property bool shown: false
        visible: opacity > 0
        opacity: shown ? 1 : 0
        transform: Translate {
            y: notice.shown ? 0 : -10
            Behavior on y { enabled: !root.still; SpringMotion { spring: Studio.springs.settle } }
        }
        Behavior on opacity { enabled: !root.still; SpringMotion { spring: Studio.springs.settle } }
    }

    // The board moved within the page (a notice above it, the scroll, the column's centring) without its cards or pond
    // moving in their own parents: they measure their frames again.
    signal studioMoved()

    objectName: "folderView"
    EnvironmentValues.quietNumbers: page.quiet
    activeFocusOnTab: true
    Keys.onPressed: event => event.accepted = root.page.keys.press(event.key, event.modifiers)
    Component.onCompleted: page.appeared()

    Shortcut {
        sequence: root.page.readShortcut
        enabled: root.current
        onActivated: root.page.read()
    }

    // The toolbar button, in the window's toolbar strip above the page, left of Settings and on its line.
    ToolbarButton {
        id: readButton
        objectName: "readButton"
        anchors.right: parent.right
        anchors.rightMargin: 120
        y: 10 - root.stripHeight
        z: 3
        text: root.page.readLabel
        symbol: root.page.readSymbol
        Accessible.name: root.page.readLabel
        Controls.ToolTip.visible: hovered
        Controls.ToolTip.text: root.page.readHelp
        onClicked: root.page.read()
    }

    // What the panel blurs behind it: everything of the page below the flights.
    Item {
        id: content
        anchors.fill: parent

        StudioCanvas {
            anchors.fill: parent
        }
        // In the top trailing corner, at most 560 wide, from the top of the toolbar strip. A title that reaches under
        // it keeps it narrower, and so shorter, above the title's text.
        SakuraBranch {
            objectName: "branch"
            readonly property real widest: Math.min(parent.width * 0.44, 560)
            readonly property rect title: topBar.titleBox
            readonly property bool overTitle: column.x + title.x + title.width + 12 > parent.width - widest
            readonly property real room: Math.max(0, root.stripHeight + column.y + title.y - 8) * 560 / 130
            anchors.top: parent.top
            anchors.topMargin: -root.stripHeight
            anchors.right: parent.right
            width: overTitle ? Math.min(widest, room) : widest
            height: width * 130 / 560
            sway: root.page.sortsFinished
        }
        DriftingPetals {
            objectName: "fall"
            anchors.fill: parent
        }

        Flickable {
            id: scroll
            objectName: "scroll"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.y + column.height + 44
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Controls.ScrollBar.vertical: Controls.ScrollBar {}
            onContentYChanged: root.studioMoved()

            // A click on the page's paper gives the page the keys.
            TapHandler {
                onTapped: root.forceActiveFocus()
            }

            Column {
                id: column
                objectName: "column"
                x: (root.width - root.page.columnWidth(root.width)) / 2 + 40
                y: 20
                width: root.page.boardWidth(root.width)
                spacing: 28
                onXChanged: root.studioMoved()

                TopBar {
                    id: topBar
                    objectName: "topBar"
                    width: column.width
                    page: root.page
                }
                PageNotice {
                    objectName: "aiNotice"
                    width: column.width
                    shown: root.page.aiNoticeShown
                    symbol: "apple.intelligence"
                    tint: root.palette.accent
                    text: root.page.aiNoticeText
                    actionTitle: root.page.aiNoticeAction
                    hasAction: root.page.aiNoticeAction !== ""
                    hasDismiss: true
                    onAction: root.page.openNamingSettings()
                    onDismiss: root.page.dismissAiNotice()
                }
                PageNotice {
                    objectName: "messageNotice"
                    width: column.width
                    shown: root.page.messageShown
                    symbol: "exclamationmark.triangle.fill"
                    tint: root.page.messageTint(EnvironmentValues.dark)
                    text: root.page.messageText
                    hasDismiss: true
                    onDismiss: root.page.dismissMessage()
                }
                BoardView {
                    id: board
                    objectName: "board"
                    width: column.width
                    page: root.page
                    // The cards and the pond measure their frames in the page: it is their "studio" space.
                    studio: root
                    pondSize: root.pondSize
                    onYChanged: root.studioMoved()
                }
            }
        }
        // The soft top edge: a strip of the same paper, so what scrolls up under it fades into the page.
        StudioCanvas {
            objectName: "topEdge"
            anchors.left: scroll.left
            anchors.right: scroll.right
            anchors.rightMargin: scroll.Controls.ScrollBar.vertical.width
            anchors.top: scroll.top
            height: 28
            paperSize: Qt.size(content.width, content.height)
            opacity: Math.min(1, scroll.contentY / height)
            visible: opacity > 0
        }
    }

    FlightView {
        objectName: "flights"
        anchors.fill: parent
        deck: root.page.deck
        Accessible.ignored: true
    }
    PetalShower {
        objectName: "shower"
        anchors.fill: parent
        trigger: root.page.sortsFinished
        style: "shower"
        count: 14
    }

    Connections {
        target: topBar.bar
        function onCheckRequested() {
            root.page.check();
        }
    }

    // The open card, over everything of the page.
    Loader {
        objectName: "panelHost"
        anchors.fill: parent
        z: 2
        active: root.page.openGroup !== ""
        sourceComponent: GroupPanel {
            page: root.page
            group: root.page.openGroup
            backdrop: content
            space: root
        }
    }

    SortedBar {
        objectName: "sortedBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 22
        z: 3
        page: root.page
    }

    // The milestone mark: a seal and the count, on glass in the middle; it takes no clicks. It moves up (or, without
    // room above, down) just enough to leave the pond's caption readable, and never lies over the phase's buttons.
    Rectangle {
        id: milestone
        objectName: "milestone"
        // The caption's top and bottom in the page, followed as the page scrolls and lays out.
        readonly property rect caption: {
            // Worked out again whenever the page scrolls or lays out.
            scroll.contentY; column.x; column.y; board.y; board.height; root.width; root.height;
            const text = board.stageCaption;
            return text && text.visible ? text.mapToItem(root, 0, 0, text.width, text.height) : Qt.rect(0, 0, 0, 0);
        }
        // The lowest the buttons reach in the page.
        readonly property real buttonsBottom: {
            scroll.contentY; column.x; column.y; board.y; root.width; root.height;
            const row = topBar.buttonRow;
            return row && row.visible ? row.mapToItem(root, 0, row.height).y : 0;
        }
        readonly property real middle: Math.max((root.height - height) / 2, buttonsBottom + 12)
        readonly property bool covers: caption.height > 0 && middle < caption.y + caption.height
                                       && middle + height > caption.y
        x: (root.width - width) / 2
        y: !covers ? middle
                   : caption.y - 12 - height >= buttonsBottom + 12 ? caption.y - 12 - height
                                                                  : Math.min(caption.y + caption.height + 12,
                                                                             root.height - height)
        z: 4
        enabled: false
        width: milestoneColumn.implicitWidth + 68
        height: milestoneColumn.implicitHeight + 52
        radius: 26
        color: Qt.rgba(root.palette.card.r, root.palette.card.g, root.palette.card.b, 0.78)
        border.width: 0.5
        border.color: root.palette.cardBorder
        visible: opacity > 0
        opacity: root.page.milestoneShown ? 1 : 0
        scale: root.page.milestoneShown ? 1 : 0.9
        Behavior on opacity { enabled: !root.still; SpringMotion { spring: Studio.springs.settle } }
        Behavior on scale { enabled: !root.still; SpringMotion { spring: Studio.springs.settle } }
        Accessible.role: Accessible.StaticText
        Accessible.name: root.page.milestoneText

        Column {
            id: milestoneColumn
            anchors.centerIn: parent
            spacing: 12
            Hanko {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.page.milestoneSeal
                size: 84
                stamps: root.page.milestoneShown
            }
            Text {
                objectName: "milestoneText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.page.milestoneText
                font: Studio.font("HiraMinProN-W6", 22)
                color: root.palette.ink
                Accessible.ignored: true
            }
        }
    }

    // The folder's sheets: each shows only while the model names this folder.
    ReviewSheet {
        objectName: "review"
        page: root.page
    }
    CheckSheet {
        objectName: "check"
        page: root.page
    }
}
