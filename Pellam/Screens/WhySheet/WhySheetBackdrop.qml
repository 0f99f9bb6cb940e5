// What lies over the window behind the why sheet while it shows: the window dimmed, so the sheet stands apart.
import QtQuick

Rectangle {
    objectName: "whySheetBackdrop"
    color: Qt.rgba(0, 0, 0, 0.32)
}
