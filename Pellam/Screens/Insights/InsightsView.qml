// The insights page: the cards the user's files support, the first one large, and in place of them the page of the
// card opened (the spending page for spending). Every text and rule comes from `page` (C++ InsightsPage).
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.Insights

Item {
    id: root

    required property InsightsPage page
    readonly property var colors: EnvironmentValues.palette
    readonly property var texts: page.texts
    readonly property bool wide: page.isWide(width)
    readonly property real side: wide ? 40 : 28

    function size(points) {
        return Math.round(points * Studio.textScale);
    }

    Component.onCompleted: page.appeared()

    Loader {
        objectName: "insightsPage"
        anchors.fill: parent
        sourceComponent: root.page.shown === "spending" ? spending
                       : root.page.shown === "detail" ? detail : overview
    }

    Component {
        id: detail
        InsightDetailView {
            page: root.page
            wide: root.wide
        }
    }

    Component {
        id: spending
        Item {
            id: spendingHolder
            readonly property SpendingPage made: root.page.spendingPage(spendingHolder)
            SpendingView {
                anchors.fill: parent
                page: spendingHolder.made
                onBack: root.page.close()
            }
        }
    }

    Component {
        id: overview
        Flickable {
            id: scroller
            objectName: "insightsScroller"
            contentWidth: width
            contentHeight: column.implicitHeight + 26 + 44
            boundsBehavior: Flickable.StopAtBounds
            Controls.ScrollBar.vertical: Controls.ScrollBar {
                policy: Controls.ScrollBar.AlwaysOn
            }

            ColumnLayout {
                id: column
                readonly property real span: Math.min(scroller.width, 1180)
                x: (scroller.width - span) / 2 + root.side
                y: 26
                width: span - 2 * root.side
                spacing: 30

                DashHeader {
                    objectName: "insightsHeader"
                    Layout.fillWidth: true
                    eyebrow: root.texts.eyebrow
                    before: root.texts.before
                    accent: root.texts.accent
                    line: root.texts.line
                }
                Loader {
                    objectName: "insightsBody"
                    Layout.fillWidth: true
                    sourceComponent: root.page.body === "cards" ? cardsBody
                                   : root.page.body === "nothing" ? nothingBody : waitingBody
                }
            }
        }
    }

    Component {
        id: waitingBody
        ColumnLayout {
            objectName: "waitingBody"
            spacing: 20
            PlaceholderCard {
                Layout.fillWidth: true
                saying: root.texts.looking
                figure: true
                lines: 3
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 20
                Repeater {
                    model: root.wide ? 3 : 2
                    delegate: DashCard {
                        objectName: "placeholderCell"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        padding: 24
                        ColumnLayout {
                            width: parent.width
                            spacing: 12
                            PlaceholderBar { implicitWidth: 110; implicitHeight: 12 }
                            PlaceholderBar { implicitWidth: 140; implicitHeight: 26 }
                            PlaceholderBar { Layout.fillWidth: true; implicitHeight: 10 }
                            PlaceholderBar { implicitWidth: 160; implicitHeight: 10 }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: nothingBody
        DashCard {
            objectName: "nothingCard"
            padding: 28
            RowLayout {
                width: parent.width
                spacing: 18
                Item {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 2
                    implicitWidth: 68
                    implicitHeight: 34
                    Bloom {
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        size: 32
                        open: true
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "nothingTitle"
                        text: root.texts.nothingTitle
                        font: Studio.font("HiraMinProN-W3", 20)
                        color: root.colors.ink
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.texts.nothingLine
                        wrapMode: Text.Wrap
                        font.pixelSize: root.size(13)
                        color: root.colors.muted
                    }
                }
            }
        }
    }

    Component {
        id: cardsBody
        ColumnLayout {
            objectName: "cardsBody"
            spacing: 20
            Repeater {
                model: root.page.cards
                delegate: Loader {
                    required property int index
                    required property var model
                    Layout.fillWidth: true
                    visible: index === 0
                    active: index === 0
                    sourceComponent: LeadCard {
                        card: model
                    }
                }
            }
            GridLayout {
                objectName: "cardGrid"
                visible: root.page.cards.count > 1
                Layout.fillWidth: true
                columns: root.wide ? 3 : 2
                columnSpacing: 20
                rowSpacing: 20
                Repeater {
                    model: root.page.cards
                    delegate: Loader {
                        required property int index
                        required property var model
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        visible: index > 0
                        active: index > 0
                        sourceComponent: GridCard {
                            card: model
                        }
                    }
                }
            }
            RowLayout {
                objectName: "closingNote"
                visible: root.page.cards.count <= 3
                Layout.topMargin: 20
                Layout.leftMargin: 4
                Layout.fillWidth: true
                spacing: 14
                Item {
                    implicitWidth: 48
                    implicitHeight: 24
                    Bloom {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        size: 22
                        open: true
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: root.texts.more
                    wrapMode: Text.Wrap
                    font.pixelSize: root.size(12.5)
                    color: root.colors.muted
                }
            }
        }
    }

    // The first card: its figures and button, beside (or over) its chart or its first section's first rows.
    component LeadCard: DashCard {
        id: lead
        required property var card
        objectName: "leadCard"
        padding: 28
        GridLayout {
            width: parent.width
            columns: root.wide ? 2 : 1
            columnSpacing: 44
            rowSpacing: 24
            ColumnLayout {
                Layout.preferredWidth: root.wide ? 360 : -1
                Layout.maximumWidth: root.wide ? 360 : Number.POSITIVE_INFINITY
                Layout.fillWidth: !root.wide
                Layout.alignment: Qt.AlignTop
                spacing: 14
                RowLayout {
                    spacing: 6
                    SymbolIcon {
                        name: lead.card.symbol
                        size: root.size(12)
                        color: root.colors.serif
                    }
                    CapsLabel {
                        label: lead.card.title
                        tint: root.colors.serif
                    }
                }
                HeroFigure {
                    objectName: "leadFigure"
                    Layout.fillWidth: true
                    label: lead.card.figureLabel
                    value: lead.card.figure
                }
                MiniFigures {
                    visible: lead.card.minis.length > 0
                    Layout.fillWidth: true
                    figures: lead.card.minis
                }
                Text {
                    objectName: "leadLine"
                    Layout.fillWidth: true
                    text: lead.card.line
                    wrapMode: Text.Wrap
                    font.pixelSize: root.size(13)
                    color: root.colors.muted
                }
                PillButton {
                    objectName: "openLead"
                    Layout.topMargin: 4
                    prominent: true
                    focusPolicy: Qt.NoFocus
                    text: Studio.localized("Open %1").arg(lead.card.title)
                    onClicked: root.page.open(lead.card.key)
                }
            }
            InsightChart {
                objectName: "leadChart"
                visible: lead.card.columns.length > 0
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                columns: lead.card.columns
                peak: lead.card.peak
                chartHeight: root.wide ? 180 : 150
                describe: value => root.page.describe(lead.card.key, value)
            }
            ColumnLayout {
                objectName: "leadRows"
                visible: lead.card.columns.length === 0 && lead.card.rows.length > 0
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 0
                CardTitle {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    title: lead.card.sectionTitle
                    note: lead.card.sectionNote
                }
                Repeater {
                    model: lead.card.rows
                    delegate: ColumnLayout {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0
                        RowRule {
                            visible: index > 0
                            Layout.fillWidth: true
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            Layout.bottomMargin: 8
                            spacing: 12
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Text {
                                    Layout.fillWidth: true
                                    text: modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: root.size(13)
                                    font.weight: Font.Medium
                                    color: root.colors.ink
                                }
                                Text {
                                    visible: modelData.detail.length > 0
                                    Layout.fillWidth: true
                                    text: modelData.detail
                                    elide: Text.ElideRight
                                    font.pixelSize: root.size(11)
                                    color: modelData.urgent ? root.colors.vermilion : root.colors.muted
                                }
                            }
                            Text {
                                Layout.leftMargin: 8
                                text: modelData.value
                                font.pixelSize: root.size(13)
                                font.weight: Font.DemiBold
                                color: modelData.urgent ? root.colors.vermilion : root.colors.ink
                            }
                        }
                    }
                }
            }
        }
    }

    // One of the other cards: its heading, figure and line; a click opens it.
    component GridCard: Controls.AbstractButton {
        id: cell
        required property var card
        objectName: "gridCard"
        focusPolicy: Qt.NoFocus
        implicitHeight: cellCard.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: card.title + ", " + card.figure + " " + card.figureLabel
        Controls.ToolTip.visible: hovered
        Controls.ToolTip.text: Studio.localized("Open %1").arg(card.title)
        onClicked: root.page.open(card.key)
        DashCard {
            id: cellCard
            width: parent.width
            padding: 24
            ColumnLayout {
                width: parent.width
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    SymbolIcon {
                        name: cell.card.symbol
                        size: root.size(13)
                        color: root.colors.serif
                    }
                    Text {
                        Layout.fillWidth: true
                        text: cell.card.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: root.size(13)
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                    SymbolIcon {
                        name: "chevron.right"
                        size: root.size(10)
                        font.bold: true
                        color: root.colors.muted
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "gridFigure"
                        Layout.fillWidth: true
                        text: cell.card.figure
                        font.pixelSize: 28
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 17
                        elide: Text.ElideRight
                    }
                    Text {
                        Layout.fillWidth: true
                        text: cell.card.figureLabel
                        elide: Text.ElideRight
                        font.pixelSize: root.size(12)
                        color: root.colors.muted
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: cell.card.line
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.pixelSize: root.size(12)
                    color: root.colors.muted
                }
            }
        }
    }
}
