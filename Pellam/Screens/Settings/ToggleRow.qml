// A settings row with a switch: the title and help line, the switch at the end. The switch shows `checked` and
// reports each flip through `toggled`; it then shows `checked` again, so a value the model turns back shows at once.
import QtQuick
import Pellam.Look

Item {
    id: row

    property string title
    property string help
    property bool checked
    signal toggled(bool on)

    width: parent ? parent.width : 600
    implicitHeight: Math.max(texts.implicitHeight, toggle.height) + 20
    opacity: enabled ? 1 : 0.45

    RowTexts {
        id: texts
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 28 - toggle.width - 16
        title: row.title
        help: row.help
    }
    TrackSwitch {
        id: toggle
        objectName: "switch"
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        width: 34
        height: 20
        checked: row.checked
        Accessible.name: row.title
        onToggled: {
            row.toggled(checked);
            checked = Qt.binding(() => row.checked);
        }
    }
}
