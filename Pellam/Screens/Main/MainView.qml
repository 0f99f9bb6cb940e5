// The main window's content: the sidebar beside the chosen page, the search field, the page switch and Settings, the
// sheets, overlays and banners the model asks for, and the drop target. Every rule and text comes from `view`
// (C++ MainViewModel); this file only places and draws.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Browser
import Pellam.Screens.CameraImport
import Pellam.Screens.CommandBar
import Pellam.Screens.FolderView
import Pellam.Screens.FolderView.Page
import Pellam.Screens.Cleanup
import Pellam.Screens.FileMap
import Pellam.Screens.History
import Pellam.Screens.Home
import Pellam.Screens.Insights
import Pellam.Screens.Lesson
import Pellam.Screens.Main
import Pellam.Screens.Search
import Pellam.Screens.Sidebar
import Pellam.Screens.Viewer
import Pellam.Screens.Welcome
import Pellam.Screens.WhySheet

Item {
    id: root

    required property MainViewModel view
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    readonly property int fade: still ? 0 : 240
    // The window's toolbar strip, above the pages: the page switch, Settings and a page's own toolbar button.
    readonly property real stripHeight: 52

    function tint(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha);
    }
    function system(size) {
        return Studio.font("", size * root.textScale);
    }

    implicitWidth: 1320
    implicitHeight: 840

    Component.onCompleted: root.view.appeared()

    // The search field stays outside the split view: a new text size rebuilds the columns, not what the user typed.
    TextField {
        id: search
        objectName: "search"
        x: 10
        y: 10
        z: 2
        width: sidebarWidth.value - 20
        placeholderText: root.view.texts.searchPrompt
        text: root.view.searchText
        font: root.system(13)
        color: root.colors.ink
        placeholderTextColor: root.colors.muted
        background: Rectangle {
            radius: 7
            color: root.colors.slot
            border.width: 0.5
            border.color: root.colors.cardBorder
        }
        onTextEdited: root.view.searchText = text
    }
    QtObject {
        id: sidebarWidth
        property real value: 236
    }

    // Sidebar and page, built again whenever the text size changes.
    Loader {
        id: columns
        objectName: "columns"
        anchors.fill: parent
        sourceComponent: splitComponent
        Connections {
            target: root.view
            function onTextSizeChanged() {
                columns.active = false;
                columns.active = true;
            }
        }
    }

    Component {
        id: splitComponent
        SplitView {
            orientation: Qt.Horizontal
            // A hairline in the palette's border colour, easier to grab than it looks.
            handle: Rectangle {
                objectName: "splitHandle"
                implicitWidth: 1
                color: root.colors.cardBorder
                containmentMask: Item {
                    x: -3
                    width: 7
                    height: parent ? parent.height : 0
                }
            }
            Item {
                SplitView.minimumWidth: 210
                SplitView.preferredWidth: 236
                SplitView.maximumWidth: 320
                onWidthChanged: sidebarWidth.value = width
                Component.onCompleted: sidebarWidth.value = width
                Sidebar {
                    objectName: "sidebar"
                    anchors.fill: parent
                    anchors.topMargin: search.height + 20
                    sidebar: root.view.sidebar
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.bottomMargin: parent.height - search.height - 20
                    z: -1
                    color: root.colors.canvasBottom
                }
            }
            Item {
                id: detail
                SplitView.fillWidth: true
                StudioCanvas {
                    anchors.fill: parent
                }
                PageArea {
                    anchors.fill: parent
                }
            }
        }
    }

    // The page the key chooses; a new key makes a new page, which arrives while the old one fades out.
    component PageArea: Item {
        id: area
        readonly property string key: root.view.pageKey
        clip: true
        // Two slots take turns: the new page arrives in one while the old one fades out of the other.
        PageSlot {
            id: first
            Component.onCompleted: enter()
        }
        PageSlot {
            id: second
        }
        onKeyChanged: {
            const leaving = first.current ? first : second;
            const arriving = first.current ? second : first;
            leaving.leave();
            arriving.enter();
        }

        PageSwitch {
            objectName: "pageSwitch"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            z: 2
            visible: root.view.pageSwitch.length === 2
            sidebar: root.view.sidebar
            first: visible ? root.view.pageSwitch[0] : ({ title: "", key: "" })
            second: visible ? root.view.pageSwitch[1] : ({ title: "", key: "" })
        }

        ToolbarButton {
            objectName: "settings"
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: 10
            z: 2
            text: root.view.texts.settings
            symbol: "gearshape"
            ToolTip.visible: hovered
            ToolTip.text: root.view.texts.settingsTip
            onClicked: root.view.showSettings()
        }
    }

    component PageSlot: Loader {
        id: slot
        property bool current: false
        // The page's type as it was when the page was made: a leaving page keeps its own.
        property string pageName
        property real leavingOpacity: 1
        function enter() {
            leavingFade.stop();
            pageName = root.view.page;
            sourceComponent = pageName === "BrowserView" ? browserPage
                            : pageName === "FolderView" ? folderPage
                            : pageName === "OverviewView" ? overviewPage
                            : pageName === "InsightsView" ? insightsPage
                            : pageName === "SearchView" ? searchPage
                            : pageName === "HistoryView" ? historyPage
                            : pageName === "FileMapView" ? fileMapPage
                            : pageName === "CleanupView" ? cleanupPage
                            : underWelcome;
            leavingOpacity = 1;
            active = true;
            current = true;
            arriving.restart();
        }
        function leave() {
            current = false;
            leavingFade.restart();
        }
        objectName: current ? "page" : "leaving"
        anchors.fill: parent
        anchors.topMargin: root.stripHeight
        z: current ? 1 : 0
        active: false
        visible: active
        opacity: arrival.opacity * leavingOpacity
        transform: Translate { y: arrival.offset }
        PageArrival {
            id: arrival
            still: root.still
        }
        NumberAnimation {
            id: arriving
            target: arrival
            property: "shown"
            from: 0
            to: 1
            duration: root.still ? 0 : 420
            easing.type: Easing.OutBack
            easing.overshoot: 0.6
        }
        NumberAnimation {
            id: leavingFade
            target: slot
            property: "leavingOpacity"
            to: 0
            duration: root.still ? 0 : 240
            easing.type: Easing.OutCubic
            onFinished: slot.active = false
        }
    }

    Component {
        id: browserPage
        BrowserView {
            page: root.view.browserPage
        }
    }

    // A watched folder's page over a model made for it, which goes with the page.
    Component {
        id: folderPage
        Item {
            id: holder
            readonly property FolderViewModel made: root.view.folderPage(holder)
            Loader {
                anchors.fill: parent
                active: holder.made !== null
                sourceComponent: FolderView {
                    page: holder.made
                    current: holder.parent ? holder.parent.current : false
                    stripHeight: root.stripHeight
                }
            }
        }
    }

    // The home page over a model made for it, which goes with the page.
    Component {
        id: overviewPage
        Item {
            id: overviewHolder
            readonly property OverviewModel made: root.view.overviewPage(overviewHolder)
            Loader {
                anchors.fill: parent
                active: overviewHolder.made !== null
                sourceComponent: OverviewView {
                    view: overviewHolder.made
                }
            }
        }
    }

    // The insights page over a model made for it, which goes with the page.
    Component {
        id: insightsPage
        Item {
            id: insightsHolder
            readonly property InsightsPage made: root.view.insightsPage(insightsHolder)
            Loader {
                anchors.fill: parent
                active: insightsHolder.made !== null
                sourceComponent: InsightsView {
                    page: insightsHolder.made
                }
            }
        }
    }

    // The search results over a model made for them, which goes with the page.
    Component {
        id: searchPage
        Item {
            id: searchHolder
            readonly property SearchViewModel made: root.view.searchPage(searchHolder)
            Loader {
                anchors.fill: parent
                active: searchHolder.made !== null
                sourceComponent: SearchView {
                    page: searchHolder.made
                }
            }
        }
    }

    // The History page over a model made for it, which goes with the page.
    Component {
        id: historyPage
        Item {
            id: holder
            readonly property HistoryPage made: root.view.historyPage(holder)
            HistoryView {
                anchors.fill: parent
                page: holder.made
            }
        }
    }

    // The File Map over a model made for it, which goes with the page.
    Component {
        id: fileMapPage
        Item {
            id: holder
            readonly property FileMapPage made: root.view.fileMapPage(holder)
            FileMapView {
                anchors.fill: parent
                page: holder.made
            }
        }
    }

    // The Clean Up page over a model made for it, which goes with the page.
    Component {
        id: cleanupPage
        Item {
            id: holder
            readonly property CleanupPage made: root.view.cleanupPage(holder)
            CleanupView {
                anchors.fill: parent
                page: holder.made
            }
        }
    }

    // Nothing: the welcome lies over this place until the user has finished it.
    Component {
        id: underWelcome
        Item {}
    }

    // The command palette over a dimmed window; a click on the dimming closes it.
    Item {
        objectName: "commandBar"
        anchors.fill: parent
        z: 5
        visible: opacity > 0
        opacity: root.view.commandBarShown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.fade / 2 } }
        Rectangle {
            objectName: "commandBarBackdrop"
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.12)
            MouseArea {
                anchors.fill: parent
                onClicked: root.view.commandBarShown = false
            }
        }
        // Made afresh at each showing and kept while it fades out.
        Loader {
            objectName: "commandBarLoader"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 90
            active: parent.visible
            scale: root.view.commandBarShown ? 1 : 0.97
            transformOrigin: Item.Top
            Behavior on scale { NumberAnimation { duration: root.fade / 2 } }
            sourceComponent: CommandBar {
                rows: root.view.commandBar
                onEscaped: root.view.closeTop()
            }
        }
    }

    // The lesson over the whole content, drawing nothing while no lesson runs.
    TourOverlay {
        objectName: "tourOverlay"
        anchors.fill: parent
        z: 9
        overlay: root.view.tourOverlay
    }

    // The full-window viewer over everything while the model previews a file; it fades in and out.
    Loader {
        objectName: "viewer"
        anchors.fill: parent
        z: 10
        active: root.view.previewing || opacity > 0
        visible: opacity > 0
        opacity: root.view.previewing ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.fade } }
        sourceComponent: ViewerOverlay {
            viewer: root.view.viewer
            beneath: columns
        }
    }

    // Escape closes the command bar; the viewer takes its own keys.
    Shortcut {
        sequence: "Escape"
        enabled: root.view.commandBarShown && !root.view.previewing
        onActivated: root.view.closeTop()
    }

    // The progress banner: glass over the page, with a hairline.
    Rectangle {
        objectName: "banner"
        readonly property bool shown: root.view.bannerKind !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - height - 18 + (shown ? 0 : 30)
        z: 11
        visible: opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.fade } }
        Behavior on y { NumberAnimation { duration: root.fade; easing.type: Easing.OutCubic } }
        width: bannerRow.implicitWidth + 28
        height: bannerRow.implicitHeight + 16
        radius: height / 2
        color: root.tint(root.colors.card, 0.72)
        border.width: 0.5
        border.color: root.colors.cardBorder
        Row {
            id: bannerRow
            anchors.centerIn: parent
            spacing: 8
            DottedRing {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.view.bannerKind === "import"
                width: 13
                height: 13
                dots: 8
                spinning: visible && !root.still
                color: root.colors.ink
            }
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.view.bannerKind === "looking"
                running: visible
                implicitWidth: 16
                implicitHeight: 16
            }
            Text {
                objectName: "bannerText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.view.bannerText
                font: root.system(12.5)
                color: root.colors.ink
            }
        }
    }

    // The why sheet, window-modal while the model explains a file; closing it clears the explanation.
    Popup {
        id: whyPopup
        objectName: "whySheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        visible: root.view.whySheet.presented
        closePolicy: Popup.CloseOnEscape
        onClosed: root.view.whySheet.dismiss()
        Overlay.modal: WhySheetBackdrop {}
        background: Rectangle {
            radius: 12
            color: root.colors.card
            border.width: 0.5
            border.color: root.colors.cardBorder
        }
        // The overlay is outside the view's items: the sheet takes the view's look over.
        contentItem: WhySheet {
            sheet: root.view.whySheet
            EnvironmentValues.appearance: root.EnvironmentValues.appearance
            EnvironmentValues.animationsOff: root.EnvironmentValues.animationsOff
            EnvironmentValues.season: root.EnvironmentValues.season
        }
    }

    // Quillory's own question before it reaches the calendar, contacts or reminders: window-modal while one is open,
    // answered only by its buttons or Escape, so that a question waiting behind it is never taken for answered.
    Popup {
        objectName: "consentSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 0
        visible: root.view.consentSheet.presented
        closePolicy: Popup.NoAutoClose
        Overlay.modal: WhySheetBackdrop {}
        background: Item {}
        contentItem: ConsentSheet {
            sheet: root.view.consentSheet
            EnvironmentValues.appearance: root.EnvironmentValues.appearance
            EnvironmentValues.animationsOff: root.EnvironmentValues.animationsOff
            EnvironmentValues.season: root.EnvironmentValues.season
        }
    }

    // The offer to split a scanned PDF, window-modal while the model holds one.
    SplitSheet {
        sheet: root.view.splitSheet
        host: root
    }

    // The offer to import a camera card's new photos and videos, window-modal while the model holds one.
    ImportSheet {
        sheet: root.view.importSheet
        host: root
    }

    // The welcome over everything while it is owed, made afresh at each showing and kept while it fades out.
    Loader {
        objectName: "welcome"
        anchors.fill: parent
        z: 20
        active: root.view.welcoming || opacity > 0
        visible: opacity > 0
        opacity: root.view.welcoming ? 1 : 0
        Behavior on opacity {
            enabled: !root.still
            SpringMotion { spring: Studio.springs.settle }
        }
        sourceComponent: Item {
            id: welcomeHolder
            readonly property WelcomeController made: root.view.welcome(welcomeHolder)
            Loader {
                anchors.fill: parent
                active: welcomeHolder.made !== null
                sourceComponent: WelcomeView {
                    welcome: welcomeHolder.made
                }
            }
        }
    }

    // Drops of files and folders anywhere on the window; the browser's own drags are turned away.
    DropArea {
        objectName: "dropTarget"
        anchors.fill: parent
        z: 30
        function fromBrowser(drag) {
            return drag.formats.indexOf(root.view.insideMark()) >= 0;
        }
        onEntered: drag => {
            const browser = fromBrowser(drag);
            drag.accepted = drag.hasUrls && !browser;
            root.view.hover(drag.hasUrls, browser);
        }
        onExited: root.view.hover(false, false)
        onDropped: drop => {
            if (root.view.drop(drop.urls, fromBrowser(drop)))
                drop.acceptProposedAction();
            else
                drop.accepted = false;
        }
    }

    // The drop overlay: never hit, so the drop below it takes the drag.
    Item {
        id: dropOverlay
        objectName: "dropOverlay"
        anchors.fill: parent
        z: 31
        enabled: false
        visible: opacity > 0
        opacity: root.view.dropping ? 1 : 0
        scale: root.view.dropping ? 1 : 0.99
        Behavior on opacity { NumberAnimation { duration: root.fade / 2 } }
        Behavior on scale { NumberAnimation { duration: root.fade / 2 } }

        Canvas {
            anchors.fill: parent
            anchors.margins: 10
            onPaint: {
                const context = getContext("2d");
                context.reset();
                const inset = 1.25;
                context.beginPath();
                context.roundedRect(inset, inset, width - 2 * inset, height - 2 * inset, 18 - inset, 18 - inset);
                context.fillStyle = root.tint(root.colors.accent, 0.06);
                context.fill();
                context.lineWidth = 2.5;
                context.lineCap = "butt";
                context.lineJoin = "miter";
                context.miterLimit = 10;
                context.setLineDash([9 / 2.5, 7 / 2.5]);
                context.strokeStyle = root.tint(root.colors.accent, 0.8);
                context.stroke();
            }
            readonly property color accent: root.colors.accent
            onAccentChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
        }

        Rectangle {
            anchors.centerIn: capsule
            anchors.verticalCenterOffset: 8
            width: capsule.width + 20
            height: capsule.height + 20
            radius: height / 2
            color: root.tint(root.colors.shadow, Math.min(1, root.colors.shadow.a * 2) * 0.35)
        }
        Rectangle {
            id: capsule
            anchors.centerIn: parent
            width: capsuleRow.implicitWidth + 36
            height: 58
            radius: height / 2
            color: root.colors.card
            border.width: 1
            border.color: root.colors.cardBorder
            Row {
                id: capsuleRow
                anchors.centerIn: parent
                spacing: 10
                Bloom {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    size: 22
                    open: true
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    Text {
                        text: root.view.texts.dropTitle
                        font: Studio.font("HiraginoSans-W6", 14 * root.textScale)
                        color: root.colors.ink
                    }
                    Text {
                        text: root.view.texts.dropLine
                        font: root.system(11.5)
                        color: root.colors.muted
                    }
                }
            }
        }
    }
}
