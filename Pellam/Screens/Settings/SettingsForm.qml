// The form a pane lays its sections out in: top to bottom, as tall as they are; the window scrolls it.
import QtQuick

Item {
    id: form

    default property alias sections: column.data

    implicitHeight: column.implicitHeight + 40

    Column {
        id: column
        x: 28
        y: 20
        width: form.width - 56
        spacing: 22
    }
}
