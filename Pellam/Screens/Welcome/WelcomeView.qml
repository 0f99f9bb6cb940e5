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
        contentHeight: shown ? shown.implicitHeight : 0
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

        // Two slots take turns: the new page comes in from the right while the old one leaves to the left, the same
        // way forward and back.
        readonly property int page: root.welcome.page
        readonly property Item shown: first.current ? first.item : second.item
        onPageChanged: {
            contentY = 0;
            const leaving = first.current ? first : second;
            const arriving = first.current ? second : first;
            leaving.leave();
            arriving.enter();
        }
        PageSlot {
            id: first
            Component.onCompleted: enter()
        }
        PageSlot {
            id: second
        }
    }

    component PageSlot: Loader {
        id: slot
        property bool current: false
        function enter() {
            leaving.stop();
            const page = root.welcome.page;
            sourceComponent = page === 0 ? hello : page === 1 ? permissions : page === 2 ? folders : howToSort;
            active = true;
            current = true;
            if (root.still) {
                shift.x = 0;
                opacity = 1;
            } else {
                arriving.restart();
            }
        }
        function leave() {
            current = false;
            arriving.stop();
            if (root.still)
                active = false;
            else
                leaving.restart();
        }
        objectName: current ? "welcomePage" : "leavingPage"
        width: scroller.width
        active: false
        visible: active
        transform: Translate { id: shift }
        ParallelAnimation {
            id: arriving
            SpringMotion { target: shift; property: "x"; from: 30; to: 0; spring: Studio.springs.settle }
            SpringMotion { target: slot; property: "opacity"; from: 0; to: 1; spring: Studio.springs.settle }
        }
        SequentialAnimation {
            id: leaving
            ParallelAnimation {
                SpringMotion { target: shift; property: "x"; to: -30; spring: Studio.springs.settle }
                SpringMotion { target: slot; property: "opacity"; to: 0; spring: Studio.springs.settle }
            }
            ScriptAction { script: slot.active = false }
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
