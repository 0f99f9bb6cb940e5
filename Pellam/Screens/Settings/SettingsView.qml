// The Settings window: a row of tabs, a switcher for the tabs of two or three panes, and the pane shown, the window
// as tall as the pane. Its values come from the model's motion, appearance and season.
import QtQuick
import QtQuick.Controls.Basic
import Pellam.Look
import Pellam.Screens.Settings

Window {
    id: window

    // The window's values (SceneValues).
    required property QtObject scene
    // The panes' rules (SettingsViewModel).
    required property SettingsViewModel view

    // The file that draws each pane, found by the pane's exact name; the panes not built yet draw a sentence.
    readonly property var paneFiles: ({
        "general": "PanePlaceholder.qml",
        "naming": "NamingPane.qml",
        "sorting": "SortingPane.qml",
        "folders": "FoldersPane.qml",
        "rules": "RulesPane.qml",
        "search": "PanePlaceholder.qml",
        "browser": "PanePlaceholder.qml",
        "notifications": "PanePlaceholder.qml",
        "about": "PanePlaceholder.qml",
        "privacy": "PanePlaceholder.qml"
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

    title: Studio.localized("Settings")
    width: 700
    height: frame.implicitHeight
    minimumWidth: 700
    maximumWidth: 700
    color: EnvironmentValues.palette.canvasTop

    EnvironmentValues.animationsOff: scene.animationsOff
    EnvironmentValues.season: scene.season
    EnvironmentValues.appearance: scene.appearance

    // A click checks its tab; the selected pane decides all the same.
    Binding {
        target: tabBar
        property: "currentIndex"
        value: window.view.tabs.findIndex(tab => tab.value === window.view.tab)
    }
    // A pane starts afresh each time it is shown.
    Connections {
        target: window
        function onShownPaneChanged() { content.load() }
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
            width: parent.width
            height: 1
            color: EnvironmentValues.palette.cardBorder
        }

        Item {
            width: parent.width
            height: window.currentTab.segments.length > 0 ? segments.height + 14 : 0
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

        Loader {
            id: content
            objectName: "settingsPane"
            width: parent.width
            height: item ? item.implicitHeight : 0
            function load() {
                setSource(Qt.resolvedUrl(window.paneFiles[window.shownPane]),
                          {"view": window.view, "title": window.titleOf(window.shownPane)})
            }
            Component.onCompleted: load()
        }
    }
}
