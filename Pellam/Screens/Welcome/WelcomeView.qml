// The welcome laid over the main window: the page shown, sliding in from the right at each change, above the footer
// with "Back", the page dots and the main button, which Return presses. Every rule and text comes from `welcome`
// (C++ WelcomeController); this file only places and draws.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Welcome

Item {
    id: root

    required property WelcomeController welcome
    readonly property var colors: EnvironmentValues.palette
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    readonly property real pageWidth: Math.min(620, width - 96)

    // Nothing under the welcome is reachable while it shows.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
    StudioCanvas {
        anchors.fill: parent
    }

    Flickable {
        id: scroller
        objectName: "welcomePages"
        anchors.top: parent.top
        anchors.topMargin: 56
        anchors.bottom: footer.top
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.pageWidth
        contentWidth: width
        contentHeight: pageLoader.item ? pageLoader.item.implicitHeight : 0
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // A page taller than the window scrolls, and shows that it does.
        ScrollBar.vertical: ScrollBar {
            parent: scroller.parent
            anchors.top: scroller.top
            anchors.bottom: scroller.bottom
            anchors.left: scroller.right
            anchors.leftMargin: 8
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Loader {
            id: pageLoader
            objectName: "welcomePage"
            width: scroller.width
            readonly property int shownPage: root.welcome.page
            sourceComponent: shownPage === 0 ? hello : shownPage === 1 ? permissions : shownPage === 2 ? folders
                                                                                                       : howToSort
            transform: Translate { id: slide }
            onShownPageChanged: {
                scroller.contentY = 0;
                if (!root.still)
                    arriving.restart();
            }
        }
        ParallelAnimation {
            id: arriving
            SpringMotion { target: slide; property: "x"; from: 30; to: 0; spring: Studio.springs.settle }
            SpringMotion { target: pageLoader; property: "opacity"; from: 0; to: 1; spring: Studio.springs.settle }
        }
    }

    Component {
        id: hello
        HelloPage {
            welcome: root.welcome
        }
    }
    Component {
        id: permissions
        PermissionsPage {
            welcome: root.welcome
        }
    }
    Component {
        id: folders
        FoldersPage {
            welcome: root.welcome
        }
    }
    Component {
        id: howToSort
        HowToSortPage {
            welcome: root.welcome
        }
    }

    Item {
        id: footer
        objectName: "welcomeFooter"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.pageWidth
        height: Math.max(mainButton.implicitHeight, backButton.implicitHeight)

        PillButton {
            id: backButton
            objectName: "welcomeBack"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            visible: root.welcome.showsBack
            text: root.welcome.texts.back
            focusPolicy: Qt.NoFocus
            onClicked: root.welcome.back()
        }
        Row {
            objectName: "pageDots"
            anchors.centerIn: parent
            spacing: 7
            Repeater {
                model: 4
                Rectangle {
                    objectName: "pageDot"
                    readonly property bool current: index === root.welcome.page
                    anchors.verticalCenter: parent.verticalCenter
                    width: current ? 8 : 6
                    height: width
                    radius: width / 2
                    color: current ? root.colors.accent : root.colors.muted
                    opacity: current ? 1 : 0.35
                }
            }
        }
        PillButton {
            id: mainButton
            objectName: "mainButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            prominent: true
            blooms: root.welcome.page === 3
            text: root.welcome.mainTitle
            enabled: root.welcome.canGoOn
            focusPolicy: Qt.NoFocus
            onClicked: root.welcome.goOn()
        }
    }

    // The main button is the window's default action; the controller ignores it while the button is disabled.
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: root.welcome.goOn()
    }
}
