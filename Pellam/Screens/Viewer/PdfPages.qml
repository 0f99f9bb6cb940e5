// A PDF as one column of pages fitted to the width, drawn as they scroll into sight. The document and the scroll
// stay while the URL does.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.Viewer

ListView {
    id: root
    objectName: "pdfPages"

    required property url url

    clip: true
    spacing: 12
    topMargin: 12
    bottomMargin: 12
    cacheBuffer: height
    boundsBehavior: Flickable.StopAtBounds
    model: pdf.ratios
    ScrollBar.vertical: ScrollBar {}

    PdfDocumentModel {
        id: pdf
        url: root.url
    }
    delegate: Rectangle {
        required property int index
        required property real modelData
        x: 16
        width: root.width - 32
        height: width * modelData
        color: "white"
        border.width: 0.5
        border.color: EnvironmentValues.palette.cardBorder
        PdfPageItem {
            objectName: "pdfPage"
            anchors.fill: parent
            document: pdf
            index: parent.index
        }
    }
}
