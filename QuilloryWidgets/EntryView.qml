// One widget's face on its paper: the pond's counts or the coming-up list, as its kind says.
import QtQuick
import QuilloryWidgetFace

WidgetPaper {
    id: view

    // "pond" or "comingUp".
    property string kind
    // As WidgetKinds::face gives it for the widget's family.
    property var face: ({})

    Loader {
        anchors.fill: parent
        anchors.margins: 16
        sourceComponent: view.kind === "pond" ? pond : comingUp
    }
    Component {
        id: pond
        PondFace {
            objectName: "pondFace"
            snapshot: view.face.snapshot
            wide: view.face.wide
            dark: view.dark
        }
    }
    Component {
        id: comingUp
        DueList {
            objectName: "comingUpList"
            items: view.face.items
            title: WidgetFaceText.comingUp()
            dark: view.dark
        }
    }
}
