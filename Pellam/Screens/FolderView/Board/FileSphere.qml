// Stand-in for the animated pond of a folder's loose files until the sorting stage lands: it takes what the pond is
// given and draws nothing.
import QtQuick

Item {
    property QtObject deck
    property var files: []
    property var departed: []
    property var unread: []
    property real looseness: 0
    property date epoch
    property bool running: false
}
