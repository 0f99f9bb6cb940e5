// A picture decoded off the main thread, fitted whole and fading in; a spinning ring until then (and for good when
// it can't be read).
import QtQuick
import Pellam.Look
import Pellam.Screens.Viewer

Item {
    id: root
    objectName: "photoView"

    required property url url

    PhotoViewModel {
        id: photo
        url: root.url
    }
    DottedRing {
        objectName: "photoRing"
        anchors.centerIn: parent
        width: 22
        height: 22
        dots: 10
        spinning: visible
        visible: !photo.loaded
        color: EnvironmentValues.palette.muted
    }
    ViewerPicture {
        objectName: "photo"
        anchors.fill: parent
        image: photo.picture
        opacity: photo.loaded ? 1 : 0
        Behavior on opacity {
            enabled: !EnvironmentValues.animationsOff
            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
        }
    }
}
