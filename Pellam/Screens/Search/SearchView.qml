// The search results page: the question as a title with the same search in the file manager, the words the search
// understood, a caption, the command card, the answer card and one row per hit. Everything comes from `page` (C++
// SearchViewModel); rows are made only as they scroll into view and keep their place by file as the hits change.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Search

Item {
    id: root

    required property SearchViewModel page
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    readonly property real columnWidth: Math.min(980, width - 2 * 24)
    readonly property real columnX: (width - columnWidth) / 2

    StudioCanvas {
        anchors.fill: parent
    }

    ListView {
        id: list
        objectName: "results"
        anchors.fill: parent
        model: root.page.hits
        spacing: 10
        reuseItems: true
        cacheBuffer: 400
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
        }
        header: Item {
            width: list.width
            implicitHeight: header.implicitHeight + 24 + 16

            Column {
                id: header
                x: root.columnX
                y: 24
                width: root.columnWidth
                spacing: 10

                Item {
                    width: parent.width
                    implicitHeight: Math.max(title.implicitHeight, inFileManager.implicitHeight)
                    MixedTitle {
                        id: title
                        objectName: "title"
                        anchors.left: parent.left
                        anchors.right: inFileManager.visible ? inFileManager.left : parent.right
                        anchors.rightMargin: 16
                        anchors.bottom: parent.bottom
                        size: 34
                        templateText: root.page.titleTemplate
                        accent: root.page.question
                        localizesAccent: false
                    }
                    PillButton {
                        id: inFileManager
                        objectName: "searchInFileManager"
                        visible: root.page.canSearchInFileManager
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 4
                        symbol: "magnifyingglass"
                        text: root.page.texts.searchInFileManager
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: root.page.texts.searchInFileManagerTip
                        onClicked: root.page.searchInFileManager()
                    }
                }
                Flow {
                    objectName: "understood"
                    visible: root.page.understood.length > 0
                    width: parent.width
                    spacing: 6
                    Text {
                        height: 22
                        verticalAlignment: Text.AlignVCenter
                        text: root.page.texts.lookingFor
                        font: Studio.font("", 12.5 * root.textScale)
                        color: root.colors.muted
                    }
                    Repeater {
                        model: root.page.understood
                        delegate: Rectangle {
                            required property string modelData
                            implicitWidth: word.implicitWidth + 18
                            implicitHeight: 22
                            radius: height / 2
                            color: root.colors.card
                            border.width: 1
                            border.color: root.colors.cardBorder
                            Text {
                                id: word
                                anchors.centerIn: parent
                                text: parent.modelData
                                font: Studio.font("", 11.5 * root.textScale)
                                color: root.colors.ink
                            }
                        }
                    }
                }
                Text {
                    objectName: "caption"
                    visible: root.page.captionShown
                    width: parent.width
                    text: root.page.caption
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Studio.font("", 13 * root.textScale)
                    color: root.colors.muted
                }
                Arriving {
                    shown: root.page.commandCard.shown
                    width: parent.width
                    CommandCard {
                        objectName: "commandCard"
                        width: parent.width
                        card: root.page.commandCard
                    }
                }
                Arriving {
                    shown: root.page.answerShown
                    width: parent.width
                    AnswerCard {
                        objectName: "answerCard"
                        width: parent.width
                        page: root.page
                    }
                }
            }
        }
        footer: Item {
            width: list.width
            height: 24
        }
        delegate: SearchRow {
            x: root.columnX
            width: root.columnWidth
            page: root.page
        }

        populate: entering
        add: entering
        displaced: moving
        move: moving
        remove: Transition {
            enabled: !root.still
            SpringMotion {
                property: "opacity"
                to: 0
            }
        }
    }

    // A row comes in after its delay: from 98 % at its top, 10 points lower, faded out.
    Transition {
        id: entering
        enabled: !root.still
        SequentialAnimation {
            PropertyAction {
                properties: "opacity,scale"
                value: 0
            }
            PropertyAction {
                property: "scale"
                value: 0.98
            }
            PauseAnimation {
                duration: entering.ViewTransition.item ? entering.ViewTransition.item.delay : 0
            }
            ParallelAnimation {
                SpringMotion {
                    property: "opacity"
                    to: 1
                }
                SpringMotion {
                    property: "scale"
                    to: 1
                }
                SpringMotion {
                    property: "y"
                    from: entering.ViewTransition.destination.y + 10
                    to: entering.ViewTransition.destination.y
                }
            }
        }
    }
    // A row that stays moves to its new place after its delay.
    Transition {
        id: moving
        enabled: !root.still
        SequentialAnimation {
            PauseAnimation {
                duration: moving.ViewTransition.item ? moving.ViewTransition.item.delay : 0
            }
            SpringMotion {
                properties: "x,y"
            }
        }
        // A row that was cut off half-way in comes in whole.
        SpringMotion {
            properties: "opacity,scale"
            to: 1
        }
    }

    // The command and answer cards come and go with a fade and a move of 8 points downwards.
    component Arriving: Item {
        id: arriving
        property bool shown
        default property alias content: holder.data
        visible: opacity > 0
        implicitHeight: shown ? holder.implicitHeight : 0
        opacity: shown ? 1 : 0
        Behavior on opacity {
            enabled: !root.still
            SpringMotion {}
        }
        Column {
            id: holder
            width: parent.width
            y: arriving.shown ? 0 : -8
            Behavior on y {
                enabled: !root.still
                SpringMotion {}
            }
        }
    }
}
