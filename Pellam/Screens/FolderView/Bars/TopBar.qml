// The head of a folder's page: the brand, the phase's title around the folder's name, the status line, and on the
// right the phase's buttons. Everything it says comes from its TopBarModel.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.FolderView.Bars
import Pellam.Screens.FolderView.Page

Item {
    id: root

    required property FolderViewModel page
    property TopBarModel bar: TopBarModel { page: root.page }
    readonly property var palette: EnvironmentValues.palette
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    // Too narrow for the title, even shrunk, beside the buttons: the buttons go under the title, so that neither is
    // cut and both stay inside the page.
    readonly property bool stacked: {
        const title = titles.count > 0 ? titles.itemAt(0) : null;
        return width > 0 && !!title && title.implicitWidth * 0.6 + 24 + 16 + buttons.implicitWidth > width;
    }

    // The phase's buttons, which nothing laid over the page may cover.
    readonly property Item buttonRow: buttons
    // Where the title's text lies, in the bar's coordinates: nothing drawn over the page may cross it.
    readonly property rect titleBox: {
        const title = titles.count > 0 ? titles.itemAt(0) : null;
        // A title being replaced is already out of its column.
        if (!title || !title.parent)
            return Qt.rect(0, 0, 0, 0);
        const column = title.parent;
        return Qt.rect(layout.x + column.x + title.x, layout.y + column.y + title.y,
                       Math.min(title.implicitWidth, title.width), title.height);
    }

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight

    // A button that comes and goes by fading and growing from 0.9 about its centre.
    component Arriving: Item {
        id: arriving
        property bool shown: false
        default property alias content: holder.data
        implicitWidth: holder.childrenRect.width
        implicitHeight: holder.childrenRect.height
        visible: opacity > 0
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.9
        Behavior on opacity { enabled: !root.still; SpringMotion { spring: Studio.springs.settle } }
        Behavior on scale { enabled: !root.still; SpringMotion { spring: Studio.springs.settle } }
        Item { id: holder; anchors.fill: parent }
    }

    // A pill whose label is a leading mark and the button's text.
    component IconPill: PillButton {
        id: pill
        property Component leading
        property real gap: 7
        implicitWidth: labelRow.implicitWidth + 2 * look.padding
        contentItem: Item {
            implicitWidth: labelRow.implicitWidth
            implicitHeight: labelRow.implicitHeight
            Row {
                id: labelRow
                anchors.centerIn: parent
                spacing: pill.gap
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: pill.leading
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.text
                    textFormat: Text.PlainText
                    font: Studio.font("HiraginoSans-W6", pill.look.fontSize)
                    color: pill.look.label
                }
            }
        }
    }

    Shortcut {
        sequence: root.bar.sortShortcut
        enabled: root.bar.sortEnabled
        onActivated: root.bar.sort()
    }

    GridLayout {
        id: layout
        anchors.fill: parent
        columns: root.stacked ? 1 : 3
        columnSpacing: 24
        rowSpacing: 16

        ColumnLayout {
            Layout.alignment: Qt.AlignBottom
            Layout.fillWidth: true
            spacing: 10

            Row {
                spacing: 8
                Bloom {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 17
                    height: 17
                    size: 17
                    open: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "羽筆"
                    font: Studio.font("HiraMinProN-W3", 12.5)
                    color: root.palette.serif
                    Accessible.ignored: true
                }
                CapsLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Quillory"
                    tint: root.palette.muted
                }
            }
            // A new title for every phase, set at once while the rest of the bar moves.
            Repeater {
                id: titles
                model: [root.bar.phase]
                MixedTitle {
                    objectName: "title"
                    Layout.fillWidth: true
                    templateText: root.bar.titleTemplate
                    accent: root.bar.folderName
                    size: 34
                }
            }
            StatusLine {
                objectName: "statusLine"
                Layout.topMargin: 2
                text: root.bar.status
                working: root.bar.working
            }
        }
        Item {
            visible: !root.stacked
            Layout.minimumWidth: 16
            Layout.fillWidth: true
        }
        Row {
            id: buttons
            objectName: "buttons"
            Layout.alignment: root.stacked ? Qt.AlignLeft : Qt.AlignBottom
            Layout.minimumWidth: implicitWidth
            Layout.bottomMargin: 4
            spacing: 10

            Arriving {
                anchors.verticalCenter: parent.verticalCenter
                shown: root.bar.showsCheck
                PillButton {
                    objectName: "checkButton"
                    large: true
                    text: root.bar.checkLabel
                    Controls.ToolTip.visible: hovered
                    Controls.ToolTip.text: root.bar.checkHelp
                    onClicked: root.bar.check()
                }
            }
            Arriving {
                anchors.verticalCenter: parent.verticalCenter
                shown: root.bar.showsSort
                IconPill {
                    objectName: "sortButton"
                    prominent: true
                    large: true
                    enabled: root.bar.sortEnabled
                    text: root.bar.sortLabel
                    leading: Bloom {
                        width: 15
                        height: 15
                        size: 15
                        open: true
                    }
                    Controls.ToolTip.visible: hovered
                    Controls.ToolTip.text: root.bar.sortHelp
                    onClicked: root.bar.sort()
                    TourMark { objectName: "sortTourMark"; lit: root.page.tourMark === "sort" }
                }
            }
            Arriving {
                anchors.verticalCenter: parent.verticalCenter
                shown: root.bar.showsUndo
                IconPill {
                    id: undoButton
                    objectName: "undoButton"
                    text: root.bar.undoLabel
                    gap: 6
                    leading: SymbolIcon {
                        name: "arrow.uturn.backward"
                        size: undoButton.look.fontSize + 2
                        color: undoButton.look.label
                    }
                    Controls.ToolTip.visible: hovered
                    Controls.ToolTip.text: root.bar.undoHelp
                    onClicked: root.bar.undo()
                    TourMark { objectName: "undoTourMark"; lit: root.page.tourMark === "undo" }
                }
            }
        }
    }
}
