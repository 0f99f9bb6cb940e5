// The last page: ask first or sort as files arrive, and what comes next.
import QtQuick
import Pellam.Look
import Pellam.Screens.Welcome

Column {
    id: root

    required property WelcomeController welcome
    readonly property var texts: welcome.texts

    spacing: 18

    Column {
        width: parent.width
        spacing: 8
        CapsLabel {
            label: root.texts.sortStep
        }
        MixedTitle {
            objectName: "howToSortTitle"
            before: root.texts.sortBefore
            accent: root.texts.sortAccent
            size: 32
        }
    }
    Row {
        id: cards
        width: parent.width
        spacing: 12
        readonly property real cardHeight: Math.max(askFirst.implicitHeight, arriving.implicitHeight)
        SortChoice {
            id: askFirst
            objectName: "askFirst"
            width: (cards.width - cards.spacing) / 2
            height: cards.cardHeight
            title: root.texts.askFirst.title
            detail: root.texts.askFirst.detail
            symbol: root.texts.askFirst.symbol
            chosen: !root.welcome.automatic
            onPicked: root.welcome.automatic = false
        }
        SortChoice {
            id: arriving
            objectName: "sortArriving"
            width: (cards.width - cards.spacing) / 2
            height: cards.cardHeight
            title: root.texts.sortArriving.title
            detail: root.texts.sortArriving.detail
            symbol: root.texts.sortArriving.symbol
            chosen: root.welcome.automatic
            onPicked: root.welcome.automatic = true
        }
    }
    StudioCard {
        width: parent.width
        height: notes.implicitHeight + 40
        radius: 16
        Column {
            id: notes
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12
            CapsLabel {
                label: root.texts.goodToKnow
            }
            Repeater {
                model: root.texts.notes
                PointRow {
                    objectName: "note"
                    width: notes.width
                    symbol: modelData.symbol
                    title: modelData.title
                    detail: modelData.detail
                    small: true
                }
            }
        }
    }
}
