// The quiet page of a folder in order: a koi, what the page is for, and the last three files that left the folder,
// each shown in the file manager when clicked. A folder that cannot be read only asks to check access.
import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.FolderView.Board
import Pellam.Screens.FolderView.Page

Column {
    id: root

    required property FolderViewModel page
    readonly property StillnessModel quiet: StillnessModel {
        page: root.page
    }
    readonly property var colors: EnvironmentValues.palette
    readonly property font nameFont: {
        const font = Studio.font("", 12.5 * Studio.textScale);
        font.weight = Font.Medium;
        return font;
    }

    width: 360
    spacing: 10
    topPadding: 12

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.quiet.failed
        width: 62
        height: 30
        KoiMark {
            objectName: "stillnessKoi"
            anchors.centerIn: parent
            size: 58
        }
    }
    Text {
        objectName: "stillnessSentence"
        width: parent.width
        text: root.quiet.sentence
        font: Studio.font("", 13 * Studio.textScale)
        color: root.colors.muted
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Item {
        width: parent.width
        height: 12
        visible: lately.visible
    }
    StudioCard {
        id: lately
        objectName: "lately"
        width: 360
        height: rows.height + 24
        radius: 16
        visible: root.quiet.lately.length > 0

        Column {
            id: rows
            x: 14
            y: 12
            width: parent.width - 28

            CapsLabel {
                label: "Lately"
                font: Studio.font("HiraginoSans-W5", 10.5 * Studio.textScale, 1.2)
                bottomPadding: 6
            }
            Repeater {
                model: root.quiet.lately
                delegate: Column {
                    required property var modelData
                    required property int index
                    width: rows.width

                    ItemDelegate {
                        id: row
                        objectName: "latelyRow"
                        width: parent.width
                        padding: 0
                        topPadding: 6
                        bottomPadding: 6
                        hoverEnabled: true
                        background: null
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: Studio.localized("Show in Finder")
                        Accessible.name: modelData.name
                        onClicked: root.quiet.show(modelData.path)
                        contentItem: Row {
                            spacing: 10
                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 22
                                height: 22
                                sourceSize: Qt.size(44, 44)
                                source: modelData.icon
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: row.width - 22 - 10 - 10 - arrow.width
                                spacing: 1
                                Text {
                                    width: parent.width
                                    text: modelData.name
                                    textFormat: Text.PlainText
                                    font: root.nameFont
                                    color: root.colors.ink
                                    elide: Text.ElideMiddle
                                    maximumLineCount: 1
                                }
                                Text {
                                    width: parent.width
                                    text: modelData.detail
                                    font: Studio.font("", 11 * Studio.textScale)
                                    color: root.colors.muted
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                            SymbolIcon {
                                id: arrow
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.up.forward"
                                size: 10 * Studio.textScale
                                color: root.colors.accentText
                                opacity: row.hovered ? 1 : 0
                                Behavior on opacity {
                                    SpringMotion {
                                        spring: Studio.springs.snap
                                    }
                                }
                            }
                        }
                    }
                    Rectangle {
                        visible: index < root.quiet.lately.length - 1
                        width: parent.width
                        height: 1
                        color: root.colors.cardBorder
                        opacity: 0.5
                    }
                }
            }
        }
    }
}
