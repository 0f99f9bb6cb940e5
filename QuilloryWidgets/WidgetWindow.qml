// A placed widget: its face, a click that opens Quillory, a drag that moves it, a right-click menu that removes it.
import QtQuick
import QtQuick.Window
import QuilloryWidgetFace

Window {
    id: window

    required property QtObject host
    required property string kind
    property var face: ({})
    property bool dark: false

    color: WidgetPalette.tone(WidgetPalette.PaperBottom, dark)

    EntryView {
        objectName: "entryView"
        anchors.fill: parent
        kind: window.kind
        face: window.face
        dark: window.dark
    }

    MouseArea {
        id: pointer
        property point pressedAt

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => pressedAt = Qt.point(mouse.x, mouse.y)
        onPositionChanged: mouse => {
            if (Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y) > 6)
                window.startSystemMove();
        }
        onClicked: mouse => {
            if (menu.visible)
                menu.visible = false;
            else if (mouse.button === Qt.RightButton)
                menu.openAt(mouse.x, mouse.y);
            else
                window.host.openApplication();
        }
    }

    Rectangle {
        id: menu
        objectName: "widgetMenu"

        function openAt(x, y) {
            menu.x = Math.min(x, window.width - width - 4);
            menu.y = Math.min(y, window.height - height - 4);
            visible = true;
        }

        visible: false
        width: removeText.implicitWidth + 28
        height: removeText.implicitHeight + 14
        radius: 6
        color: WidgetPalette.tone(WidgetPalette.PaperTop, window.dark)
        border.color: WidgetPalette.tone(WidgetPalette.Muted, window.dark)
        border.width: 0.5

        Text {
            id: removeText
            objectName: "removeWidget"
            anchors.centerIn: parent
            text: qsTr("Remove Widget")
            font.pointSize: WidgetFaceText.pointSize(12)
            color: WidgetPalette.tone(WidgetPalette.Ink, window.dark)
        }
        MouseArea {
            anchors.fill: parent
            onClicked: window.host.remove(window)
        }
    }
}
