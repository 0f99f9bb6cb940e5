// The opened card of a folder page: over a blurred, tinted copy of the page, a large card that lists the card's
// planned files and then its sorted ones, with Close, the sort button or, once all is sorted, the finishing buttons.
// It grows out of its folder card and shrinks back into it. GroupPanelModel decides every text, rule and change.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Page
import Pellam.Screens.FolderView.Panel
import Qt5Compat.GraphicalEffects

Item {
    id: root

    required property FolderViewModel page
    required property string group
    // The page under the panel, drawn blurred behind it; none draws the tint alone.
    property Item backdrop: null
    // The page's "studio" space, in which the folder cards' frames are measured.
    property Item space: parent
    readonly property alias panel: panel
    readonly property var colors: EnvironmentValues.palette
    readonly property bool still: EnvironmentValues.animationsOff
    readonly property string renaming: panel.renaming
    readonly property int chosenIndex: panel.chosenIndex

    function face(size, weight) {
        const base = Studio.font("", size * Studio.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }
    // Scrolls by the least movement that shows the row; a row not made yet is jumped to.
    function reveal(index) {
        const row = list.itemAtIndex(index);
        if (!row) {
            list.positionViewAtIndex(index, ListView.Contain);
            return;
        }
        const top = list.contentY;
        const bottom = top + list.height;
        let to = top;
        if (row.y < top)
            to = row.y;
        else if (row.y + row.height > bottom)
            to = row.y + row.height - list.height;
        if (to === top)
            return;
        if (still) {
            list.contentY = to;
            return;
        }
        scroll.to = to;
        scroll.restart();
    }

    objectName: "groupPanel"
    // The list's keys the panel leaves alone, and Escape and Return, reach it here.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape && event.modifiers === Qt.NoModifier) {
            panel.close();
            event.accepted = true;
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                   && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier && !panel.finishing
                   && panel.sortEnabled) {
            panel.sort();
            event.accepted = true;
        }
    }
    onRenamingChanged: if (renaming === "") list.forceActiveFocus()
    onChosenIndexChanged: if (chosenIndex >= 0) reveal(chosenIndex)
    Component.onCompleted: {
        panel.appear();
        list.forceActiveFocus();
    }

    GroupPanelModel {
        id: panel
        page: root.page
        group: root.group
    }

    // The dim layer: the page blurred and tinted; a click on it closes the panel.
    Item {
        id: dim
        anchors.fill: parent
        opacity: panel.appeared ? 1 : 0
        Behavior on opacity { enabled: !root.still; SpringMotion { spring: Studio.springs.float } }
        Accessible.ignored: true

        ShaderEffectSource {
            id: copy
            anchors.fill: parent
            sourceItem: root.backdrop
            visible: false
        }
        FastBlur {
            anchors.fill: parent
            source: copy
            radius: 40
            visible: root.backdrop !== null
        }
        Rectangle {
            anchors.fill: parent
            color: root.colors.card
            opacity: 0.35
        }
        Rectangle {
            anchors.fill: parent
            color: root.colors.canvasBottom
            opacity: 0.3
        }
        // An item of its own, not a handler: the card above takes the clicks that fall on it. The wheel stops here too,
        // so the page behind never scrolls.
        MouseArea {
            anchors.fill: parent
            onClicked: panel.close()
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    StudioCard {
        id: card
        objectName: "panelCard"
        width: Math.min(780, root.width - 80)
        height: Math.min(620, root.height - 80)
        anchors.centerIn: parent
        radius: 22
        opacity: panel.appeared ? 1 : 0
        readonly property point anchorPoint:
            panel.anchorIn(panel.cardFrame, root.space ? root.mapToItem(root.space, 0, 0, root.width, root.height)
                                                       : Qt.rect(0, 0, root.width, root.height))
        transform: Scale {
            origin.x: card.anchorPoint.x * card.width
            origin.y: card.anchorPoint.y * card.height
            xScale: panel.appeared ? 1 : 0.86
            yScale: xScale
            Behavior on xScale { enabled: !root.still; SpringMotion { spring: Studio.springs.float } }
        }
        Behavior on opacity { enabled: !root.still; SpringMotion { spring: Studio.springs.float } }

        // Clicks on the card stay on it: only the dim layer around it closes the panel. So does the wheel the list
        // leaves, at its ends.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // The header: kicker, title and counts, and Close.
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 26
                Layout.bottomMargin: 18
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 5

                    CapsLabel {
                        objectName: "panelKicker"
                        label: panel.kicker
                    }
                    Text {
                        objectName: "panelTitle"
                        Layout.fillWidth: true
                        text: panel.title
                        font: Studio.font("HiraMinProN-W3", 30)
                        color: root.colors.serif
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                    }
                    Text {
                        objectName: "panelSubtitle"
                        text: panel.subtitle
                        font: root.face(12, Font.Normal)
                        color: root.colors.muted
                        textFormat: Text.PlainText
                    }
                }
                PillButton {
                    objectName: "closeButton"
                    Layout.alignment: Qt.AlignTop
                    text: panel.closeLabel
                    onClicked: panel.close()
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: root.colors.cardBorder
            }

            // The rows, made only while in view.
            ListView {
                id: list
                objectName: "panelList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                topMargin: 8
                bottomMargin: 16
                clip: true
                spacing: 2
                model: panel.rows
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                activeFocusOnTab: true
                Controls.ScrollBar.vertical: Controls.ScrollBar {
                    policy: list.contentHeight > list.height ? Controls.ScrollBar.AlwaysOn : Controls.ScrollBar.AsNeeded
                }
                Keys.onPressed: (event) => { event.accepted = panel.press(event.key, event.modifiers, event.text) }

                delegate: Loader {
                    id: holder
                    required property int index
                    required property var model
                    width: ListView.view.width
                    height: item ? item.implicitHeight : 0
                    sourceComponent: model.kind === "proposal" ? proposalRow : sortedRow

                    Component {
                        id: proposalRow
                        ProposalRow {
                            panel: root.panel
                            index: holder.index
                            path: holder.model.path
                            file: holder.model.file
                            name: holder.model.name
                            secondLine: holder.model.secondLine
                            renames: holder.model.renames
                            sure: holder.model.sure
                            rule: holder.model.rule
                            why: holder.model.why
                        }
                    }
                    Component {
                        id: sortedRow
                        SortedRow {
                            panel: root.panel
                            path: holder.model.path
                            file: holder.model.file
                            name: holder.model.name
                            secondLine: holder.model.secondLine
                            putBackHelp: holder.model.putBackHelp
                        }
                    }
                }

                NumberAnimation {
                    id: scroll
                    target: list
                    property: "contentY"
                    duration: Studio.springs.snap.duration
                    easing: Studio.springs.snap.easing
                }
            }

            // The footer: the hint, then the sort button or the finishing buttons.
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                spacing: 10

                Text {
                    objectName: "panelHint"
                    Layout.fillWidth: true
                    text: panel.hint
                    font: root.face(12, Font.Normal)
                    color: root.colors.muted
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                KeepsakeButton {
                    visible: panel.finishing && panel.occasion
                    keepsakes: panel.page ? panel.page.keepsakes : null
                    kind: "reel"
                    folder: panel.cardFolder
                    title: panel.title
                }
                KeepsakeButton {
                    visible: panel.finishing && panel.occasion
                    keepsakes: panel.page ? panel.page.keepsakes : null
                    kind: "journal"
                    folder: panel.cardFolder
                    title: panel.title
                }
                PillButton {
                    objectName: "showFolderButton"
                    visible: panel.finishing
                    text: panel.showLabel
                    onClicked: panel.showFolder()
                }
                PillButton {
                    id: sortButton
                    objectName: "sortButton"
                    visible: !panel.finishing
                    prominent: true
                    enabled: panel.sortEnabled
                    text: panel.sortLabel
                    implicitWidth: contentItem.implicitWidth + 2 * look.padding + 22
                    leftPadding: look.padding + 22
                    onClicked: panel.sort()

                    Bloom {
                        x: sortButton.look.padding
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15
                        height: 15
                        size: 15
                        open: true
                    }
                }
            }
        }
    }
}
