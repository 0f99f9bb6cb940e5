// The Settings window: a row of tabs, a switcher for the tabs of two or three panes, and the pane shown, which
// scrolls when it is taller than the window. The window opens as tall as its tallest pane, within the screen. Its
// values come from the model's motion, appearance and season.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Pellam.Look
import Pellam.Screens.Settings

Window {
    id: window

    // The window's values (SceneValues).
    required property QtObject scene
    // The panes' rules (SettingsViewModel).
    required property SettingsViewModel view

    // The file that draws each pane, found by the pane's exact name.
    readonly property var paneFiles: ({
        "general": "GeneralPane.qml",
        "naming": "NamingPane.qml",
        "sorting": "SortingPane.qml",
        "folders": "FoldersPane.qml",
        "rules": "RulesPane.qml",
        "search": "SearchPane.qml",
        "browser": "BrowserPane.qml",
        "notifications": "NotificationsPane.qml",
        "about": "AboutPane.qml",
        "privacy": "PrivacyPane.qml"
    })
    readonly property var currentTab: view.tabs.find(tab => tab.value === view.tab)
    readonly property string shownPane: view.shownIn(view.tab)
    // The title of a pane as its segment, else its tab, shows it.
    function titleOf(pane) {
        for (const tab of view.tabs) {
            const segment = tab.segments.find(part => part.pane === pane)
            if (segment)
                return segment.title
            if (tab.value === pane)
                return tab.label
        }
        return ""
    }

    // The switcher's strip under the tabs, on the tabs of more than one pane.
    readonly property real segmentsArea: segments.implicitHeight + 14
    // Lays out `item` and everything in it, innermost first, so that its implicit height is its laid-out one. Types
    // registered before the call came (our own items, some controls) have nothing to lay out.
    function laidOut(item) {
        for (let index = 0; index < item.children.length; ++index)
            laidOut(item.children[index])
        if (typeof item.ensurePolished === "function")
            item.ensurePolished()
    }
    // The height that shows every pane whole: each is made once, out of sight, and measured.
    function tallest() {
        let height = 0
        for (const tab of view.tabs) {
            const panes = tab.segments.length > 0 ? tab.segments.map(part => part.pane) : [tab.value]
            for (const pane of panes) {
                const made = Qt.createComponent(paneFiles[pane]).createObject(measuring,
                    {"view": view, "title": titleOf(pane), "width": measuring.width})
                laidOut(made)
                height = Math.max(height, made.implicitHeight + (tab.segments.length > 0 ? segmentsArea : 0))
                made.destroy()
            }
        }
        return height
    }

    title: Studio.localized("Settings")
    width: 700
    minimumWidth: 700
    maximumWidth: 700
    minimumHeight: view.minimumHeight
    color: EnvironmentValues.palette.canvasTop
    Component.onCompleted: {
        laidOut(frame)
        height = view.openingHeight(tabBar.height + rule.height + tallest(), Screen.desktopAvailableHeight)
    }

    EnvironmentValues.animationsOff: scene.animationsOff
    EnvironmentValues.season: scene.season
    EnvironmentValues.appearance: scene.appearance

    // A click checks its tab; the selected pane decides all the same.
    Binding {
        target: tabBar
        property: "currentIndex"
        value: window.view.tabs.findIndex(tab => tab.value === window.view.tab)
    }
    // A pane starts afresh, from its top, each time it is shown.
    Connections {
        target: window
        function onShownPaneChanged() {
            content.load()
            scroller.contentY = 0
        }
    }

    // Where the panes are measured, never drawn.
    Item {
        id: measuring
        width: window.width
        visible: false
    }

    Column {
        id: frame
        objectName: "settingsFrame"
        width: window.width

        TabBar {
            id: tabBar
            objectName: "settingsTabs"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 8
            spacing: 2
            background: null

            Repeater {
                model: window.view.tabs
                delegate: TabButton {
                    id: tabButton
                    required property var modelData
                    objectName: "tab-" + modelData.value
                    width: Math.max(84, label.implicitWidth + 20)
                    height: 54
                    hoverEnabled: true
                    onClicked: window.view.pane = modelData.value
                    contentItem: Column {
                        spacing: 3
                        SymbolIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: tabButton.modelData.symbol
                            size: 22
                            color: tabButton.checked ? EnvironmentValues.palette.accentText
                                                     : EnvironmentValues.palette.muted
                        }
                        Text {
                            id: label
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tabButton.modelData.label
                            font.pixelSize: Math.round(11.5 * Studio.textScale)
                            color: tabButton.checked ? EnvironmentValues.palette.ink : EnvironmentValues.palette.muted
                        }
                    }
                    background: Rectangle {
                        radius: 8
                        readonly property color slot: EnvironmentValues.palette.slot
                        color: tabButton.checked ? slot
                               : tabButton.hovered ? Qt.rgba(slot.r, slot.g, slot.b, 0.5) : "transparent"
                    }
                }
            }
        }

        Rectangle {
            id: rule
            width: parent.width
            height: 1
            color: EnvironmentValues.palette.cardBorder
        }

        Item {
            width: parent.width
            height: window.currentTab.segments.length > 0 ? window.segmentsArea : 0
            visible: height > 0
            SettingsSegments {
                id: segments
                y: 14
                anchors.horizontalCenter: parent.horizontalCenter
                parts: window.currentTab.segments
                shown: window.shownPane
                onChosen: pane => window.view.pane = pane
            }
        }

        Flickable {
            id: scroller
            objectName: "paneScroller"
            width: parent.width
            height: window.height - y
            contentWidth: width
            contentHeight: content.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBar {}

            // At least as tall as the window's room; a pane that scrolls by itself takes just the room.
            Loader {
                id: content
                objectName: "settingsPane"
                width: scroller.width
                height: !item ? 0 : item.scrollsItself ? scroller.height : Math.max(item.implicitHeight, scroller.height)
                function load() {
                    setSource(Qt.resolvedUrl(window.paneFiles[window.shownPane]),
                              {"view": window.view, "title": window.titleOf(window.shownPane)})
                }
                Component.onCompleted: load()
            }
        }
    }
}
