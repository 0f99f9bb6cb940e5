// The review sheet of a folder's page, window-modal while the model reviews the page's folder. Every text, count and
// rule comes from `sheet` (C++ ReviewSheetModel); Escape cancels, Return sorts.
import QtQuick
import Pellam.Screens.FolderView.Page
import Pellam.Screens.FolderView.Sheets

Item {
    id: root

    required property FolderViewModel page
    property ReviewSheetModel sheet: ReviewSheetModel { page: root.page }
    readonly property alias popup: popup

    SheetPopup {
        id: popup
        objectName: "reviewSheet"
        host: root
        sheet: root.sheet
        width: 760
        height: 600

        ReviewSheetBody {
            anchors.fill: parent
            focus: true
            sheet: root.sheet
        }
    }
}
