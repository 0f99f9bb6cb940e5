// The Clean Up page: what the user may not need, in groups, and sets of similar photos, each set aside or moved to
// the Trash after a confirmation. Every text, rule and action comes from `page` (C++ CleanupPage); sections are made
// as they scroll into view.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.Cleanup

Item {
    id: root

    required property CleanupPage page
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff
    // The similar-photo section (-1), then each group by its index.
    readonly property var sections: (page.showsSimilar ? [-1] : []).concat(page.groups.map((g, i) => i))

    function face(size, weight) {
        const base = Studio.font("", size * root.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }
    function serif(size) {
        return Studio.font("HiraMinProN-W3", size * root.textScale);
    }

    Component.onCompleted: page.lookAgain()

    // A borderless button: accent text that darkens under the pointer.
    component Borderless: Controls.AbstractButton {
        id: borderless
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        padding: 6
        contentItem: Text {
            text: borderless.text
            font: root.face(12.5, Font.Medium)
            color: borderless.hovered ? root.colors.ink : root.colors.accentText
        }
    }

    StudioCanvas {
        anchors.fill: parent
    }

    PillButton {
        objectName: "lookAgain"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        z: 2
        symbol: "arrow.clockwise"
        text: root.page.texts.lookAgain
        enabled: !root.page.lookingForCleanup
        focusPolicy: Qt.NoFocus
        onClicked: root.page.lookAgain()
    }

    ListView {
        id: list
        objectName: "sections"
        anchors.fill: parent
        topMargin: 24
        bottomMargin: 40
        spacing: 22
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        Controls.ScrollBar.vertical: Controls.ScrollBar { policy: Controls.ScrollBar.AlwaysOn }
        readonly property real column: Math.min(width - 80, 980)
        model: root.sections

        header: Item {
            width: list.width
            height: heading.height + 22
            Column {
                id: heading
                x: (list.width - list.column) / 2
                width: list.column
                spacing: 8
                MixedTitle {
                    objectName: "title"
                    before: root.page.headingBefore
                    accent: root.page.headingAccent
                    translated: true
                    size: 34
                }
                Text {
                    objectName: "line"
                    width: parent.width - 160
                    wrapMode: Text.Wrap
                    text: root.page.line
                    font: root.face(13, Font.Normal)
                    color: root.colors.muted
                }
                Loader {
                    active: root.page.empty
                    visible: active
                    width: parent.width
                    sourceComponent: emptyCard
                }
            }
        }

        delegate: Loader {
            id: section
            required property var modelData
            x: (list.width - list.column) / 2
            width: list.column
            sourceComponent: modelData < 0 ? similarSection : groupSection
            property int group: modelData
        }
    }

    Component {
        id: emptyCard
        Column {
            spacing: 16
            topPadding: 12
            SeasonVignette {
                width: 200
                height: 136
            }
            StudioCard {
                objectName: "watches"
                width: Math.min(520, parent.width)
                height: watchColumn.implicitHeight + 32
                radius: 16
                Column {
                    id: watchColumn
                    x: 18
                    y: 16
                    width: parent.width - 36
                    spacing: 10
                    Row {
                        spacing: 10
                        Bloom {
                            width: 22
                            height: 22
                            size: 22
                            open: true
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.page.texts.watching
                            font: root.face(15, Font.DemiBold)
                            color: root.colors.ink
                        }
                    }
                    Repeater {
                        model: root.page.watches
                        Column {
                            required property var modelData
                            required property int index
                            width: watchColumn.width
                            spacing: 8
                            Row {
                                spacing: 12
                                width: parent.width
                                SymbolIcon {
                                    name: modelData.symbol
                                    size: 18
                                    color: root.colors.accentText
                                }
                                Column {
                                    width: parent.width - 30
                                    spacing: 2
                                    Text {
                                        text: modelData.title
                                        textFormat: Text.PlainText
                                        font: root.face(13, Font.DemiBold)
                                        color: root.colors.ink
                                    }
                                    Text {
                                        width: parent.width
                                        wrapMode: Text.Wrap
                                        text: modelData.detail
                                        font: root.face(12, Font.Normal)
                                        color: root.colors.muted
                                    }
                                }
                            }
                            Rectangle {
                                visible: index < 3
                                width: parent.width
                                height: 1
                                opacity: 0.5
                                color: root.colors.cardBorder
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: similarSection
        Column {
            objectName: "similarSection"
            spacing: 10
            Item {
                width: parent.width
                height: 30
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Text {
                        text: root.page.texts.similarBefore
                        font: root.face(17, Font.Bold)
                        color: root.colors.ink
                        Text {
                            anchors.left: parent.right
                            anchors.baseline: parent.baseline
                            text: root.page.texts.similarAccent
                            font: root.serif(17)
                            color: root.colors.serif
                        }
                    }
                    Item { width: 40; height: 1 }
                    Text {
                        objectName: "lookingAtPhotos"
                        visible: root.page.lookingForSimilar
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.page.texts.lookingAtPhotos
                        font: root.face(12, Font.Normal)
                        color: root.colors.muted
                    }
                }
                Borderless {
                    objectName: "keepBestOfEach"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.page.keepsBestOfEach
                    text: root.page.texts.keepBestOfEach
                    onClicked: root.page.keepBestOfEach()
                }
            }
            Repeater {
                model: root.page.similarSets
                StudioCard {
                    id: setCard
                    required property var modelData
                    objectName: "similarRow"
                    width: parent.width
                    height: 96
                    radius: 16
                    highlighted: setHover.hovered
                    HoverHandler { id: setHover }
                    FileTile {
                        objectName: "bestTile"
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        size: 64
                        url: setCard.modelData.bestTile
                        Controls.ToolTip.visible: bestHover.hovered
                        Controls.ToolTip.text: setCard.modelData.bestHelp
                        HoverHandler { id: bestHover }
                        TapHandler {
                            onDoubleTapped: root.page.openPhoto(setCard.modelData.key, setCard.modelData.key)
                        }
                        Hanko {
                            x: -6
                            y: -6
                            text: "選"
                            size: 18
                        }
                    }
                    Column {
                        x: 96
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - setButtons.width - 24
                        spacing: 5
                        Text {
                            width: parent.width
                            elide: Text.ElideMiddle
                            text: setCard.modelData.bestName
                            textFormat: Text.PlainText
                            font: root.face(13, Font.DemiBold)
                            color: root.colors.ink
                        }
                        Row {
                            spacing: 4
                            Repeater {
                                model: setCard.modelData.others
                                FileTile {
                                    required property var modelData
                                    size: 34
                                    opacity: 0.6
                                    url: modelData.tile
                                    Controls.ToolTip.visible: copyHover.hovered
                                    Controls.ToolTip.text: modelData.name
                                    HoverHandler { id: copyHover }
                                    TapHandler {
                                        onDoubleTapped: root.page.openPhoto(modelData.key, setCard.modelData.key)
                                    }
                                }
                            }
                            Text {
                                objectName: "more"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: text !== ""
                                text: setCard.modelData.more
                                font: root.face(12, Font.Normal)
                                color: root.colors.muted
                            }
                        }
                        Text {
                            objectName: "nearCopies"
                            text: setCard.modelData.count
                            font: root.face(12, Font.Normal)
                            color: root.colors.muted
                        }
                    }
                    Row {
                        id: setButtons
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        PillButton {
                            objectName: "keepAll"
                            text: root.page.texts.keepAll
                            focusPolicy: Qt.NoFocus
                            onClicked: root.page.keepAll(setCard.modelData.key)
                        }
                        PillButton {
                            objectName: "keepBest"
                            prominent: true
                            text: root.page.texts.keepBest
                            focusPolicy: Qt.NoFocus
                            Controls.ToolTip.visible: hovered
                            Controls.ToolTip.text: root.page.texts.keepBestHelp
                            onClicked: root.page.keepBest(setCard.modelData.key)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: groupSection
        Column {
            id: groupColumn
            objectName: "group"
            readonly property int group: parent ? parent.group : 0
            readonly property var info: root.page.groups[group] || ({ title: "", accent: "", items: [] })
            spacing: 10
            Item {
                width: parent.width
                height: 30
                Text {
                    id: groupTitle
                    objectName: "groupTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: groupColumn.info.title
                    textFormat: Text.PlainText
                    font: root.face(17, Font.Bold)
                    color: root.colors.ink
                    Text {
                        anchors.left: parent.right
                        anchors.baseline: parent.baseline
                        text: groupColumn.info.accent
                        font: root.serif(17)
                        color: root.colors.serif
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Borderless {
                        objectName: "setAllAside"
                        text: root.page.texts.setAllAside
                        onClicked: root.page.setAllAside(groupColumn.group)
                    }
                    Borderless {
                        objectName: "trashAll"
                        text: root.page.texts.trashAll
                        onClicked: root.page.trashAll(groupColumn.group)
                    }
                }
            }
            Repeater {
                model: groupColumn.info.items
                StudioCard {
                    id: itemCard
                    required property var modelData
                    objectName: "cleanupRow"
                    width: groupColumn.width
                    height: 64
                    radius: 16
                    highlighted: itemHover.hovered
                    HoverHandler { id: itemHover }
                    TapHandler {
                        onDoubleTapped: root.page.open(itemCard.modelData.key)
                    }
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: itemMenu.popup()
                    }
                    Controls.Menu {
                        id: itemMenu
                        Controls.MenuItem {
                            text: root.page.texts.showInFinder
                            onTriggered: root.page.reveal(itemCard.modelData.key)
                        }
                    }
                    FileTile {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        size: 40
                        url: itemCard.modelData.tile
                    }
                    Column {
                        x: 66
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - itemButtons.width - 24
                        spacing: 3
                        Text {
                            width: parent.width
                            elide: Text.ElideMiddle
                            text: itemCard.modelData.name
                            textFormat: Text.PlainText
                            font: root.face(13, Font.DemiBold)
                            color: root.colors.ink
                        }
                        Text {
                            objectName: "detail"
                            width: parent.width
                            elide: Text.ElideRight
                            text: itemCard.modelData.detail
                            font: root.face(12, Font.Normal)
                            color: root.colors.muted
                        }
                    }
                    Row {
                        id: itemButtons
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        PillButton {
                            objectName: "setAside"
                            text: root.page.texts.setAside
                            opacity: itemHover.hovered ? 1 : 0.85
                            focusPolicy: Qt.NoFocus
                            onClicked: root.page.setAside(itemCard.modelData.key)
                        }
                        Controls.AbstractButton {
                            objectName: "trash"
                            width: 28
                            height: 28
                            hoverEnabled: true
                            focusPolicy: Qt.NoFocus
                            Controls.ToolTip.visible: hovered
                            Controls.ToolTip.text: root.page.texts.trashHelp
                            contentItem: SymbolIcon {
                                name: "trash"
                                size: 16
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: root.colors.muted
                            }
                            onClicked: root.page.trash(itemCard.modelData.key)
                        }
                    }
                }
            }
        }
    }

    Controls.Dialog {
        id: confirm
        objectName: "trashDialog"
        parent: Controls.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: root.page.trashTitle !== ""
        width: 400
        padding: 18
        closePolicy: Controls.Popup.CloseOnEscape | Controls.Popup.CloseOnPressOutside
        onClosed: root.page.cancelTrash()
        background: Rectangle {
            radius: 12
            color: root.colors.card
            border.width: 1
            border.color: root.colors.cardBorder
        }
        contentItem: Column {
            spacing: 8
            Text {
                objectName: "trashTitle"
                width: 364
                text: root.page.trashTitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: root.face(14, Font.DemiBold)
                color: root.colors.ink
            }
            Text {
                width: 364
                text: root.page.texts.trashMessage
                wrapMode: Text.WordWrap
                font: root.face(12.5, Font.Normal)
                color: root.colors.muted
            }
            Row {
                anchors.right: parent.right
                topPadding: 8
                spacing: 10
                PillButton {
                    objectName: "cancelTrash"
                    text: root.page.texts.cancel
                    onClicked: root.page.cancelTrash()
                }
                PillButton {
                    objectName: "moveToTrash"
                    prominent: true
                    text: root.page.texts.moveToTrash
                    onClicked: root.page.confirmTrash()
                }
            }
        }
    }
}
