// One file already sorted into the open card: where it is now, what it was called, and its seal; on hover, a button
// that puts it back. The panel decides every text and change.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.FolderView.Card
import Pellam.Screens.FolderView.Panel

Item {
    id: row

    required property string path
    required property url file
    required property string name
    required property string secondLine
    required property string putBackHelp
    required property GroupPanelModel panel

    readonly property bool hovering: hover.hovered
    readonly property var colors: EnvironmentValues.palette
    readonly property bool still: EnvironmentValues.animationsOff

    function face(size, weight) {
        const base = Studio.font("", size * Studio.textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    objectName: "sortedRow"
    implicitHeight: line.implicitHeight + 18
    Accessible.role: Accessible.ListItem
    Accessible.name: name

    opacity: panel.appeared ? 1 : 0
    Behavior on opacity {
        enabled: !row.still
        SequentialAnimation {
            PauseAnimation { duration: 50 }
            SpringMotion { spring: Studio.springs.settle }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.hovering ? Qt.alpha(row.colors.slot, 0.6) : "transparent"
        Behavior on color { enabled: !row.still; ColorAnimation { duration: Studio.springs.snap.duration } }
    }

    RowLayout {
        id: line
        x: 12
        width: parent.width - 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        FileTile {
            url: row.file
            size: 44
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            Text {
                Layout.fillWidth: true
                text: row.name
                font: row.face(13.5, Font.DemiBold)
                color: row.colors.ink
                elide: Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                objectName: "sortedSecondLine"
                Layout.fillWidth: true
                text: row.secondLine
                font: row.face(11.5, Font.Normal)
                color: row.colors.muted
                elide: Text.ElideMiddle
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        TileButton {
            objectName: "putBackButton"
            visible: opacity > 0
            opacity: row.hovering && row.putBackHelp.length > 0 ? 1 : 0
            Behavior on opacity { enabled: !row.still; SpringMotion { spring: Studio.springs.snap } }
            symbol: "arrow.uturn.backward"
            help: row.putBackHelp
            onClicked: row.panel.putBack(row.path, true)
        }
        Hanko {
            text: row.panel.seal
            size: 18
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onDoubleTapped: row.panel.look(row.path)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            rowMenu.active = true;
            rowMenu.item.menu.popup();
        }
    }

    // The file menu, then putting the file back while an entry can. Made when first asked for.
    Loader {
        id: rowMenu
        active: false
        // A menu is no item: it lives in one.
        sourceComponent: Item {
            id: holder
            readonly property Controls.Menu menu: made
            readonly property bool putsBack: row.putBackHelp.length > 0

            FileMenu {
                id: made
                objectName: "sortedRowMenu"
                url: row.file
                actions: row.panel.fileMenu
                // The list the viewer steps through, as the card holds it when the menu opens.
                onAboutToShow: among = row.panel.among(row.path)

                // Hidden items of a menu keep their place unless they give up their height.
                Controls.MenuSeparator {
                    visible: holder.putsBack
                    height: visible ? implicitHeight : 0
                }
                Controls.MenuItem {
                    objectName: "putBack"
                    visible: holder.putsBack
                    height: visible ? implicitHeight : 0
                    text: row.panel.putBackTitle
                    onTriggered: row.panel.putBack(row.path, false)
                }
            }
        }
    }
}
