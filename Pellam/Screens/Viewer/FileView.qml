// The file itself, by the view its name's extension calls for: picture, player, PDF pages or the previewer. Made
// anew for each file; fills the space it is given.
import QtQuick

Item {
    id: root

    required property url url
    // Where a film or recording starts, in seconds; undefined from the beginning.
    property var at
    // "photo", "player", "pdf" or "quickLook", from ViewerModel.kind.
    required property string kind

    Loader {
        objectName: "fileView"
        anchors.fill: parent
        sourceComponent: root.kind === "photo" ? photo
                       : root.kind === "player" ? player
                       : root.kind === "pdf" ? pdf : quickLook
    }
    Component {
        id: photo
        PhotoView { url: root.url }
    }
    Component {
        id: player
        PlayerView { url: root.url; at: root.at }
    }
    Component {
        id: pdf
        PdfPages { url: root.url }
    }
    Component {
        id: quickLook
        QuickLookView { url: root.url }
    }
}
