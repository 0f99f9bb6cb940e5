// The check sheet of a folder's page, window-modal while the model checks the page's folder. Every text, count and
// rule comes from `sheet` (C++ CheckSheetModel); digits answer, Right passes over, Escape and Return close.
import QtQuick
import Pellam.Screens.FolderView.Page
import Pellam.Screens.FolderView.Sheets

Item {
    id: root

    required property FolderViewModel page
    property CheckSheetModel sheet: CheckSheetModel { page: root.page }
    readonly property alias popup: popup

    SheetPopup {
        id: popup
        objectName: "checkSheet"
        host: root
        sheet: root.sheet
        width: 640
        height: 520

        CheckSheetBody {
            anchors.fill: parent
            focus: true
            sheet: root.sheet
        }
    }
}
