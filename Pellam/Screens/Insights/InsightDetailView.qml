// The page of one card: a way back, the card's sentence, its figures and chart by month, then a card per section
// listing its rows of files. A click looks at a row's files; its context menu holds the row's actions.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.Insights

Flickable {
    id: root

    required property InsightsPage page
    property bool wide: true
    readonly property var colors: EnvironmentValues.palette
    readonly property var detail: page.detail
    readonly property real side: wide ? 40 : 28
    readonly property bool charted: detail.columns !== undefined && detail.columns.length > 0

    function size(points) {
        return Math.round(points * Studio.textScale);
    }

    objectName: "detailScroller"
    contentWidth: width
    contentHeight: column.implicitHeight + 22 + 44
    boundsBehavior: Flickable.StopAtBounds
    Controls.ScrollBar.vertical: Controls.ScrollBar {
        policy: Controls.ScrollBar.AlwaysOn
    }

    ColumnLayout {
        id: column
        readonly property real span: Math.min(root.width, 1180)
        x: (root.width - span) / 2 + root.side
        y: 22
        width: span - 2 * root.side
        spacing: 30

        BackPill {
            objectName: "backPill"
            title: root.page.texts.back
            help: root.page.texts.backHelp
            onClicked: root.page.close()
        }
        DashHeader {
            objectName: "detailHeader"
            Layout.fillWidth: true
            eyebrow: root.detail.title || ""
            before: root.detail.before || ""
            accent: root.detail.accent || ""
            line: root.detail.line || ""
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 20

            DashCard {
                objectName: "detailHero"
                Layout.fillWidth: true
                padding: 28
                GridLayout {
                    width: parent.width
                    columns: root.wide && root.charted ? 2 : 1
                    columnSpacing: 44
                    rowSpacing: 24
                    ColumnLayout {
                        Layout.preferredWidth: root.wide && root.charted ? 300 : -1
                        Layout.maximumWidth: root.wide && root.charted ? 300 : Number.POSITIVE_INFINITY
                        Layout.fillWidth: !(root.wide && root.charted)
                        Layout.alignment: Qt.AlignTop
                        spacing: 26
                        HeroFigure {
                            objectName: "detailFigure"
                            Layout.fillWidth: true
                            label: root.detail.figureLabel || ""
                            value: root.detail.figure || ""
                        }
                        MiniFigures {
                            visible: figures.length > 0
                            Layout.fillWidth: true
                            figures: root.detail.minis || []
                        }
                    }
                    InsightChart {
                        objectName: "detailChart"
                        visible: root.charted
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        columns: root.detail.columns || []
                        peak: root.detail.peak || ""
                        chartHeight: root.wide ? 180 : 150
                        describe: value => root.page.describe(root.detail.kind, value)
                    }
                }
            }
            DashColumns {
                objectName: "sectionColumns"
                Layout.fillWidth: true
                wide: root.wide && root.page.sections.count >= 2
                trailingWidth: 380
                leading: [
                    Repeater {
                        model: root.page.sections
                        delegate: Loader {
                            required property int index
                            required property var model
                            Layout.fillWidth: true
                            active: index === 0 || !(root.wide && root.page.sections.count >= 2)
                            visible: active
                            sourceComponent: SectionCard {
                                section: model
                                sectionIndex: index
                            }
                        }
                    }
                ]
                trailing: [
                    Repeater {
                        model: root.wide && root.page.sections.count >= 2 ? root.page.sections : null
                        delegate: Loader {
                            required property int index
                            required property var model
                            Layout.fillWidth: true
                            active: index > 0
                            visible: active
                            sourceComponent: SectionCard {
                                section: model
                                sectionIndex: index
                            }
                        }
                    }
                ]
            }
        }
    }

    Controls.Menu {
        id: rowMenu
        objectName: "rowMenu"
        property int section: -1
        property int row: -1
        property var items: []
        Instantiator {
            model: rowMenu.items
            delegate: Controls.MenuItem {
                required property var modelData
                text: modelData.title
                onTriggered: root.page.act(rowMenu.section, rowMenu.row, modelData.action)
            }
            onObjectAdded: (index, object) => rowMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => rowMenu.removeItem(object)
        }
    }

    // One section's card: its title and note, its first rows, and how many more there are.
    component SectionCard: DashCard {
        id: card
        required property var section
        required property int sectionIndex
        objectName: "sectionCard"
        padding: 24
        ColumnLayout {
            width: parent.width
            spacing: 0
            CardTitle {
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                title: card.section.title || ""
                note: card.section.note || ""
            }
            Repeater {
                model: card.section.rows || []
                delegate: ColumnLayout {
                    id: line
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    RowRule {
                        visible: line.index > 0
                        Layout.fillWidth: true
                        inset: 46
                    }
                    HoverRow {
                        objectName: "detailRow"
                        Layout.fillWidth: true
                        implicitHeight: rowBody.implicitHeight + 16
                        Accessible.role: Accessible.StaticText
                        Accessible.name: line.modelData.title + " " + line.modelData.detail + " " + line.modelData.value
                        Controls.ToolTip.visible: rowMouse.containsMouse && line.modelData.help.length > 0
                        Controls.ToolTip.text: line.modelData.help
                        Controls.ToolTip.delay: 600
                        ColumnLayout {
                            id: rowBody
                            y: 8
                            width: parent.width
                            spacing: 8
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 14
                                Loader {
                                    Layout.preferredWidth: 32
                                    Layout.preferredHeight: 32
                                    sourceComponent: line.modelData.tile !== "" ? tile : monogram
                                    Component {
                                        id: tile
                                        FileTile {
                                            url: line.modelData.tile
                                            size: 32
                                        }
                                    }
                                    Component {
                                        id: monogram
                                        Monogram {
                                            name: line.modelData.title
                                            size: 32
                                        }
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 1
                                    Text {
                                        objectName: "rowTitle"
                                        Layout.fillWidth: true
                                        text: line.modelData.title
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.pixelSize: root.size(13)
                                        font.weight: Font.Medium
                                        color: root.colors.ink
                                    }
                                    Text {
                                        visible: line.modelData.detail.length > 0
                                        Layout.fillWidth: true
                                        text: line.modelData.detail
                                        elide: Text.ElideRight
                                        font.pixelSize: root.size(11)
                                        color: line.modelData.urgent ? root.colors.vermilion : root.colors.muted
                                    }
                                }
                                Text {
                                    visible: line.modelData.value.length > 0
                                    Layout.leftMargin: 12
                                    text: line.modelData.value
                                    font.pixelSize: root.size(13)
                                    font.weight: Font.DemiBold
                                    color: line.modelData.urgent ? root.colors.vermilion : root.colors.ink
                                }
                            }
                            RankBar {
                                visible: line.modelData.fraction >= 0
                                Layout.fillWidth: true
                                Layout.leftMargin: 46
                                fraction: Math.max(0, line.modelData.fraction)
                            }
                        }
                        MouseArea {
                            id: rowMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            cursorShape: line.modelData.files.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: mouse => {
                                if (mouse.button === Qt.RightButton) {
                                    const items = root.page.menu(card.sectionIndex, line.index);
                                    if (items.length === 0)
                                        return;
                                    rowMenu.section = card.sectionIndex;
                                    rowMenu.row = line.index;
                                    rowMenu.items = items;
                                    rowMenu.popup();
                                } else {
                                    root.page.click(card.sectionIndex, line.index);
                                }
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "moreRows"
                visible: text.length > 0
                topPadding: 10
                text: card.section.more || ""
                font.pixelSize: root.size(12)
                color: root.colors.muted
            }
        }
    }
}
