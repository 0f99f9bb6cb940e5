// A two-way switch between paired pages ("Needs You"/"Insights"): the second half is chosen while its page shows;
// choosing a half shows its page. `first` and `second` are {title, key}, titles untranslated.
import QtQuick
import Pellam.Look
import Pellam.Screens.Sidebar

Rectangle {
    id: root

    required property SidebarModel sidebar
    required property var first
    required property var second
    readonly property bool secondChosen: sidebar.selectedKey === second.key

    implicitWidth: halves.implicitWidth + 4
    implicitHeight: halves.implicitHeight + 4
    radius: 7
    color: EnvironmentValues.palette.slot
    border.width: 0.5
    border.color: EnvironmentValues.palette.cardBorder
    Accessible.role: Accessible.PageTabList
    Accessible.name: Studio.localized("View")

    Row {
        id: halves
        anchors.centerIn: parent
        Repeater {
            model: [root.first, root.second]
            Rectangle {
                id: half
                required property var modelData
                required property int index
                readonly property bool chosen: (index === 1) === root.secondChosen
                objectName: "half:" + modelData.key
                implicitWidth: label.implicitWidth + 20
                implicitHeight: label.implicitHeight + 6
                radius: 5
                color: chosen ? EnvironmentValues.palette.card : "transparent"
                Accessible.role: Accessible.PageTab
                Accessible.name: label.text
                Accessible.selected: chosen
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: Studio.localized(half.modelData.title)
                    textFormat: Text.PlainText
                    font: Studio.font("", 12 * Studio.textScale)
                    color: EnvironmentValues.palette.ink
                }
                TapHandler {
                    onTapped: root.sidebar.choose(half.modelData.key)
                }
            }
        }
    }
}
