// The spending page: this month against the last with a year of months, every payment by month, the payees paid
// most; one currency at a time, picked above when there are several. Texts and figures come from `page` (C++
// SpendingPage).
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.Insights

Flickable {
    id: root

    required property SpendingPage page
    readonly property var colors: EnvironmentValues.palette
    readonly property var texts: page.texts
    readonly property var hero: page.hero
    readonly property bool wide: width > 900
    readonly property real side: wide ? 40 : 28
    signal back()

    function size(points) {
        return Math.round(points * Studio.textScale);
    }

    Component.onCompleted: page.appeared()

    // A pick breaks the picker's own binding; every new list of payments sets its selection again.
    Connections {
        target: root.page
        function onPaymentsChanged() {
            picker.currentIndex = root.page.currencies.indexOf(root.page.chosen);
        }
    }

    objectName: "spendingScroller"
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
            title: root.texts.back
            onClicked: root.back()
        }
        DashHeader {
            objectName: "spendingHeader"
            Layout.fillWidth: true
            eyebrow: root.texts.eyebrow
            before: root.texts.before
            accent: root.texts.accent
            line: root.texts.line
            trailing: [
                Controls.TabBar {
                    id: picker
                    objectName: "currencyPicker"
                    visible: root.page.currencies.length >= 2
                    Accessible.name: root.texts.currency
                    currentIndex: root.page.currencies.indexOf(root.page.chosen)
                    Repeater {
                        model: root.page.currencies
                        delegate: Controls.TabButton {
                            required property string modelData
                            objectName: "currency_" + modelData
                            text: modelData
                            width: implicitWidth
                            onClicked: root.page.pick(modelData)
                        }
                    }
                }
            ]
        }
        ColumnLayout {
            objectName: "loadingBody"
            visible: root.page.body === "loading"
            Layout.fillWidth: true
            spacing: 20
            PlaceholderCard {
                Layout.fillWidth: true
                saying: root.texts.reading
                figure: true
                lines: 3
            }
            PlaceholderCard {
                Layout.fillWidth: true
                saying: root.texts.everyPayment
                lines: 5
            }
        }
        DashCard {
            objectName: "emptyCard"
            visible: root.page.body === "empty"
            Layout.fillWidth: true
            padding: 24
            ColumnLayout {
                width: parent.width
                spacing: 6
                Text {
                    text: root.texts.noneTitle
                    font.pixelSize: root.size(15)
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: root.texts.noneLine
                    wrapMode: Text.Wrap
                    font.pixelSize: root.size(13)
                    color: root.colors.muted
                }
            }
        }
        ColumnLayout {
            objectName: "paymentsBody"
            visible: root.page.body === "payments"
            Layout.fillWidth: true
            spacing: 20
            DashCard {
                objectName: "spendingHero"
                Layout.fillWidth: true
                padding: 28
                GridLayout {
                    width: parent.width
                    columns: root.wide ? 2 : 1
                    columnSpacing: 44
                    rowSpacing: 26
                    ColumnLayout {
                        Layout.preferredWidth: root.wide ? 360 : -1
                        Layout.maximumWidth: root.wide ? 360 : Number.POSITIVE_INFINITY
                        Layout.fillWidth: !root.wide
                        Layout.fillHeight: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 0
                        HeroFigure {
                            objectName: "spentFigure"
                            Layout.fillWidth: true
                            label: root.texts.spent
                            value: root.hero.figure
                            change: root.hero.change ? root.hero.change : null
                        }
                        Item {
                            Layout.minimumHeight: 26
                            Layout.fillHeight: root.wide
                        }
                        MiniFigures {
                            Layout.fillWidth: true
                            figures: root.hero.minis
                        }
                    }
                    InsightChart {
                        objectName: "spendingChart"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        columns: root.hero.columns
                        peak: root.hero.most
                        chartHeight: root.wide ? 196 : 170
                        level: ({ "value": root.hero.average, "label": Studio.localized(root.texts.average) })
                        describe: value => root.page.money(value)
                    }
                }
            }
            DashColumns {
                Layout.fillWidth: true
                wide: root.wide
                trailingWidth: 360
                leading: [
                    DashCard {
                        objectName: "ledgerCard"
                        Layout.fillWidth: true
                        padding: 24
                        ColumnLayout {
                            width: parent.width
                            spacing: 0
                            CardTitle {
                                Layout.fillWidth: true
                                Layout.bottomMargin: 12
                                title: root.texts.everyPayment
                                note: root.page.count
                            }
                            Repeater {
                                model: root.page.ledger
                                delegate: ColumnLayout {
                                    id: month
                                    required property var model
                                    required property int index
                                    Layout.fillWidth: true
                                    spacing: 0
                                    RowLayout {
                                        Layout.fillWidth: true
                                        Layout.topMargin: month.index === 0 ? 4 : 20
                                        Layout.bottomMargin: 6
                                        CapsLabel {
                                            label: month.model.title
                                            tint: root.colors.serif
                                        }
                                        Item {
                                            Layout.fillWidth: true
                                        }
                                        Text {
                                            text: month.model.total
                                            font.pixelSize: root.size(12)
                                            font.weight: Font.DemiBold
                                            color: root.colors.muted
                                        }
                                    }
                                    Repeater {
                                        model: month.model.payments
                                        delegate: ColumnLayout {
                                            id: paid
                                            required property var modelData
                                            required property int index
                                            Layout.fillWidth: true
                                            spacing: 0
                                            RowRule {
                                                visible: paid.index > 0
                                                Layout.fillWidth: true
                                                inset: 46
                                            }
                                            HoverRow {
                                                objectName: "paymentRow"
                                                Layout.fillWidth: true
                                                implicitHeight: paymentLine.implicitHeight + 16
                                                Controls.ToolTip.visible: paymentMouse.containsMouse
                                                Controls.ToolTip.text: root.texts.rowHelp
                                                Controls.ToolTip.delay: 600
                                                RowLayout {
                                                    id: paymentLine
                                                    y: 8
                                                    width: parent.width
                                                    spacing: 14
                                                    FileTile {
                                                        url: paid.modelData.key
                                                        size: 32
                                                    }
                                                    ColumnLayout {
                                                        Layout.fillWidth: true
                                                        spacing: 1
                                                        Text {
                                                            Layout.fillWidth: true
                                                            text: paid.modelData.vendor
                                                            elide: Text.ElideRight
                                                            font.pixelSize: root.size(13)
                                                            font.weight: Font.Medium
                                                            color: root.colors.ink
                                                        }
                                                        Text {
                                                            Layout.fillWidth: true
                                                            text: paid.modelData.name
                                                            textFormat: Text.PlainText
                                                            elide: Text.ElideMiddle
                                                            font.pixelSize: root.size(11)
                                                            color: root.colors.muted
                                                        }
                                                    }
                                                    Text {
                                                        Layout.preferredWidth: 60
                                                        horizontalAlignment: Text.AlignRight
                                                        text: paid.modelData.date
                                                        font.pixelSize: root.size(12)
                                                        color: root.colors.muted
                                                    }
                                                    Text {
                                                        Layout.minimumWidth: 96
                                                        horizontalAlignment: Text.AlignRight
                                                        text: paid.modelData.money
                                                        font.pixelSize: root.size(13.5)
                                                        font.weight: Font.DemiBold
                                                        color: root.colors.ink
                                                    }
                                                }
                                                MouseArea {
                                                    id: paymentMouse
                                                    anchors.fill: parent
                                                    hoverEnabled: true
                                                    cursorShape: Qt.PointingHandCursor
                                                    onClicked: root.page.click(paid.modelData.key)
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                ]
                trailing: [
                    DashCard {
                        objectName: "vendorsCard"
                        Layout.fillWidth: true
                        padding: 24
                        ColumnLayout {
                            width: parent.width
                            spacing: 16
                            CardTitle {
                                Layout.fillWidth: true
                                title: root.texts.paidMost
                                note: root.texts.allTime
                            }
                            Repeater {
                                model: root.page.vendors
                                delegate: ColumnLayout {
                                    id: payee
                                    required property var model
                                    objectName: "vendorRow"
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: payee.model.name + ", " + payee.model.payments + ", "
                                                     + payee.model.money + ", " + payee.model.share
                                    RowLayout {
                                        Layout.fillWidth: true
                                        spacing: 11
                                        Monogram {
                                            name: payee.model.name
                                            size: 26
                                        }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 1
                                            Text {
                                                Layout.fillWidth: true
                                                text: payee.model.name
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                font.pixelSize: root.size(13)
                                                font.weight: Font.Medium
                                                color: root.colors.ink
                                            }
                                            Text {
                                                text: payee.model.payments
                                                font.pixelSize: root.size(11)
                                                color: root.colors.muted
                                            }
                                        }
                                        ColumnLayout {
                                            spacing: 1
                                            Text {
                                                Layout.alignment: Qt.AlignRight
                                                text: payee.model.money
                                                font.pixelSize: root.size(13)
                                                font.weight: Font.DemiBold
                                                color: root.colors.ink
                                            }
                                            Text {
                                                Layout.alignment: Qt.AlignRight
                                                text: payee.model.share
                                                font.pixelSize: root.size(11)
                                                color: root.colors.muted
                                            }
                                        }
                                    }
                                    RankBar {
                                        Layout.fillWidth: true
                                        Layout.leftMargin: 37
                                        fraction: payee.model.fraction
                                    }
                                }
                            }
                        }
                    }
                ]
            }
        }
    }
}
