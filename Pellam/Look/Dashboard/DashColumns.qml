// Two columns of cards side by side when `wide`, else the side column under the main one; the page decides.
import QtQuick
import QtQuick.Layouts

GridLayout {
    id: root

    property bool wide: true
    property real trailingWidth: 300
    property alias leading: leadingColumn.data
    property alias trailing: trailingColumn.data

    columns: wide ? 2 : 1
    rowSpacing: 20
    columnSpacing: 20

    ColumnLayout {
        id: leadingColumn
        objectName: "leadingColumn"
        spacing: 20
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
    }
    ColumnLayout {
        id: trailingColumn
        objectName: "trailingColumn"
        spacing: 20
        Layout.fillWidth: !root.wide
        Layout.preferredWidth: root.wide ? root.trailingWidth : -1
        Layout.alignment: Qt.AlignTop
    }
}
