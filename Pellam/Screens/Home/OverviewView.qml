// The home page "Today": the week at a glance (or, before the first sort, the first steps), what needs the user and
// the side cards. Every text, count and rule comes from `view` (C++ OverviewModel); this file places and draws.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Layouts
import Pellam.Look
import Pellam.Screens.Home

Item {
    id: root

    required property OverviewModel view
    readonly property var colors: EnvironmentValues.palette
    readonly property var texts: view.texts
    readonly property bool wide: view.isWide(width)
    readonly property real side: wide ? 40 : 28
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    function size(points) {
        return Math.round(points * Studio.textScale);
    }

    Component.onCompleted: view.appeared()

    Flickable {
        id: scroller
        objectName: "overviewScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 26 + 44
        boundsBehavior: Flickable.StopAtBounds
        Controls.ScrollBar.vertical: Controls.ScrollBar {}

        ColumnLayout {
            id: column
            readonly property real span: Math.min(scroller.width, 1180)
            x: (scroller.width - span) / 2 + root.side
            y: 26
            width: span - 2 * root.side
            spacing: 30

            DashHeader {
                objectName: "overviewHeader"
                Layout.fillWidth: true
                eyebrow: root.view.header.eyebrow
                before: root.view.header.before
                accent: root.view.header.accent
                line: root.view.header.line
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 20

                FirstStepsCard {
                    visible: root.view.firstRun
                    Layout.fillWidth: true
                }
                HeroCard {
                    visible: !root.view.firstRun
                    Layout.fillWidth: true
                }
                DashColumns {
                    objectName: "overviewColumns"
                    Layout.fillWidth: true
                    // Before the first sort only the suggestions show, across the page.
                    wide: root.wide && !root.view.firstRun
                    trailingWidth: 360
                    leading: [
                        NeedsCard {
                            Layout.fillWidth: true
                        },
                        LatelyCard {
                            visible: !root.view.firstRun
                            Layout.fillWidth: true
                        }
                    ]
                    trailing: [
                        KindsCard {
                            visible: !root.view.firstRun
                            Layout.fillWidth: true
                        },
                        SourcesCard {
                            visible: !root.view.firstRun
                            Layout.fillWidth: true
                        }
                    ]
                }
            }
        }
    }

    // The week: the count against the week before, three small figures and a column a day.
    component HeroCard: DashCard {
        objectName: "heroCard"
        padding: 28
        GridLayout {
            width: parent.width
            columns: root.wide ? 2 : 1
            columnSpacing: 44
            rowSpacing: 26
            ColumnLayout {
                Layout.preferredWidth: root.wide ? 330 : -1
                Layout.maximumWidth: root.wide ? 330 : Number.POSITIVE_INFINITY
                Layout.fillWidth: !root.wide
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                spacing: 0
                HeroFigure {
                    objectName: "weekFigure"
                    Layout.fillWidth: true
                    label: root.texts.sortedThisWeek
                    value: root.view.week.value
                    change: root.view.week.change ? root.view.week.change : null
                }
                Item {
                    Layout.minimumHeight: 26
                    Layout.fillHeight: root.wide
                }
                MiniFigures {
                    objectName: "weekFigures"
                    Layout.fillWidth: true
                    figures: root.view.week.figures
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 14
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        text: root.texts.eachDay
                        font.pixelSize: root.size(12.5)
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "busiest"
                        visible: text.length > 0
                        text: root.view.week.busiest
                        font.pixelSize: root.size(12)
                        color: root.colors.muted
                    }
                }
                ColumnChart {
                    objectName: "weekChart"
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.wide ? 196 : 170
                    columns: root.view.week.columns
                    unit: "day"
                    emphasised: root.view.week.today
                    describe: value => root.view.filesText(value)
                    axisFormat: date => Qt.formatDate(date, "ddd")
                }
            }
        }
    }

    // Before the first sort: what to do first, and the three steps beside it on a wide page.
    component FirstStepsCard: DashCard {
        objectName: "firstStepsCard"
        padding: 28
        RowLayout {
            width: parent.width
            spacing: 28
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 14
                Item {
                    implicitWidth: 48
                    implicitHeight: 48
                    Bloom {
                        anchors.centerIn: parent
                        width: 44
                        height: 44
                        size: 44
                        open: true
                    }
                }
                Text {
                    objectName: "firstStepsTitle"
                    Layout.fillWidth: true
                    text: root.view.firstSteps.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Studio.font("HiraMinProN-W6", 26)
                    color: root.colors.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: root.view.firstSteps.detail
                    wrapMode: Text.Wrap
                    font.pixelSize: root.size(13.5)
                    color: root.colors.muted
                }
                Row {
                    topPadding: 4
                    spacing: 10
                    PillButton {
                        objectName: "firstStepsButton"
                        visible: text.length > 0
                        prominent: true
                        large: true
                        focusPolicy: Qt.NoFocus
                        text: root.view.firstSteps.button
                        onClicked: root.view.firstButton()
                    }
                    PillButton {
                        objectName: "lessonButton"
                        large: true
                        focusPolicy: Qt.NoFocus
                        text: root.view.firstSteps.lesson
                        onClicked: root.view.takeTheLesson()
                    }
                }
            }
            ColumnLayout {
                objectName: "firstStepsList"
                visible: root.wide
                Layout.preferredWidth: 330
                Layout.maximumWidth: 330
                Layout.alignment: Qt.AlignTop
                spacing: 14
                Repeater {
                    model: root.view.steps
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 12
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.title + ". " + modelData.detail
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 24
                            implicitHeight: 24
                            radius: 12
                            color: root.colors.glow
                            Text {
                                anchors.centerIn: parent
                                text: modelData.number
                                font.pixelSize: root.size(12)
                                font.weight: Font.DemiBold
                                color: root.colors.accentText
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: root.size(13)
                                font.weight: Font.DemiBold
                                color: root.colors.ink
                            }
                            Text {
                                Layout.fillWidth: true
                                text: modelData.detail
                                wrapMode: Text.Wrap
                                font.pixelSize: root.size(12)
                                color: root.colors.muted
                            }
                        }
                    }
                }
            }
        }
    }

    // What needs the user, five at a time from six on; a seal when nothing does. A row comes in and leaves with a
    // fade and a move from above while the others and the card settle into place; all of it still without motion.
    component NeedsCard: DashCard {
        objectName: "needsCard"
        padding: 24
        ColumnLayout {
            width: parent.width
            spacing: 6
            CardTitle {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                title: "Needs you"
                note: root.view.needsNote
                trailing: Controls.AbstractButton {
                    objectName: "showAll"
                    visible: root.view.showAllTitle.length > 0
                    implicitWidth: showAllText.implicitWidth
                    implicitHeight: showAllText.implicitHeight
                    focusPolicy: Qt.NoFocus
                    onClicked: root.view.toggleAll()
                    Text {
                        id: showAllText
                        text: root.view.showAllTitle
                        textFormat: Text.PlainText
                        font.pixelSize: root.size(12)
                        font.weight: Font.Medium
                        color: root.colors.accentText
                    }
                }
            }
            Item {
                id: needList

                // Rows made while the page is first filled are simply there.
                property bool listed: false
                // Rows still on their way out.
                property int leaving: 0
                readonly property bool settling: listed && !root.still && settleTimer.running

                // The row left the list at once; a copy of it fades out where it stood.
                function leave(row) {
                    settleTimer.restart();
                    if (!listed || root.still)
                        return;
                    leavingLine.createObject(needList, {
                        "x": row.x,
                        "y": row.y,
                        "width": row.width,
                        "opacity": row.opacity,
                        "lift": row.lift,
                        "ruled": row.ruled,
                        "symbol": row.symbol,
                        "title": row.title,
                        "detail": row.detail,
                        "action": row.action,
                        "urgent": row.urgent
                    });
                }

                visible: root.view.needs.count > 0 || leaving > 0
                Layout.fillWidth: true
                implicitHeight: needColumn.implicitHeight
                Behavior on implicitHeight {
                    enabled: needList.settling
                    SpringMotion {}
                }
                Component.onCompleted: Qt.callLater(() => needList.listed = true)

                Timer {
                    id: settleTimer
                    interval: Studio.springs.settle.duration
                }
                Column {
                    id: needColumn
                    width: parent.width
                    spacing: 6
                    move: Transition {
                        enabled: needList.settling
                        SpringMotion {
                            properties: "y"
                        }
                    }
                    Repeater {
                        model: root.view.needs
                        onItemAdded: (index, row) => {
                            settleTimer.restart();
                            if (needList.listed && !root.still)
                                row.comeIn();
                        }
                        onItemRemoved: (index, row) => needList.leave(row)
                        delegate: NeedLine {
                            id: needRow
                            required property var model
                            required property int index
                            objectName: "needRow"
                            width: needColumn.width
                            ruled: needRow.index > 0
                            symbol: needRow.model.symbol
                            title: needRow.model.title
                            detail: needRow.model.detail
                            action: needRow.model.action
                            urgent: needRow.model.urgent
                            onActed: root.view.act(needRow.model.key)
                        }
                    }
                }
                Component {
                    id: leavingLine
                    NeedLine {
                        id: gone
                        objectName: "leavingRow"
                        enabled: false
                        Component.onCompleted: {
                            needList.leaving += 1;
                            goOut.start();
                        }
                        ParallelAnimation {
                            id: goOut
                            SpringMotion {
                                target: gone
                                property: "opacity"
                                to: 0
                            }
                            SpringMotion {
                                target: gone
                                property: "lift"
                                to: 1
                            }
                            onFinished: {
                                needList.leaving -= 1;
                                gone.destroy();
                            }
                        }
                    }
                }
            }
            RowLayout {
                objectName: "nothingNeedsYou"
                visible: root.view.needs.count === 0
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 14
                Hanko {
                    text: "済"
                    size: 30
                    stamps: true
                }
                ColumnLayout {
                    spacing: 3
                    Text {
                        text: Studio.localized("Nothing needs you")
                        font.pixelSize: root.size(14)
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                    Text {
                        text: Studio.localized("Every file is in its place, and nothing is due.")
                        font.pixelSize: root.size(12.5)
                        color: root.colors.muted
                    }
                }
            }
        }
    }

    // One suggestion as listed: a rule above all but the first, then the row.
    component NeedLine: ColumnLayout {
        id: line

        property bool ruled
        property string symbol
        property string title
        property string detail
        property string action
        property bool urgent
        // How far above its place the row stands, in its own heights: 1 as it comes in and once it has left.
        property real lift: 0

        signal acted()

        function comeIn() {
            comingIn.start();
        }

        spacing: 0
        transform: Translate {
            y: -line.lift * line.height
        }

        ParallelAnimation {
            id: comingIn
            SpringMotion {
                target: line
                property: "opacity"
                from: 0
                to: 1
            }
            SpringMotion {
                target: line
                property: "lift"
                from: 1
                to: 0
            }
        }
        RowRule {
            visible: line.ruled
            Layout.fillWidth: true
            inset: 50
        }
        NudgeRow {
            Layout.fillWidth: true
            symbol: line.symbol
            title: line.title
            detail: line.detail
            action: line.action
            urgent: line.urgent
            onActed: line.acted()
        }
    }

    // This week's files by kind, with their shares.
    component KindsCard: DashCard {
        objectName: "kindsCard"
        padding: 24
        ColumnLayout {
            width: parent.width
            spacing: 16
            CardTitle {
                Layout.fillWidth: true
                title: root.texts.whatCameIn
                note: root.texts.thisWeek
            }
            Text {
                visible: root.view.shares.length === 0
                text: root.texts.nothingYet
                font.pixelSize: root.size(12.5)
                color: root.colors.muted
            }
            Repeater {
                model: root.view.shares
                delegate: ColumnLayout {
                    required property var modelData
                    objectName: "shareRow"
                    Layout.fillWidth: true
                    spacing: 7
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.name + " " + modelData.count + " " + modelData.percent
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Item {
                            implicitWidth: 16
                            implicitHeight: 16
                            SymbolIcon {
                                anchors.centerIn: parent
                                name: modelData.symbol
                                size: 11 * Studio.textScale
                                color: root.colors.accentText
                            }
                        }
                        Text {
                            objectName: "shareName"
                            Layout.fillWidth: true
                            text: modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: root.size(13)
                            font.weight: Font.Medium
                            color: root.colors.ink
                        }
                        Text {
                            Layout.leftMargin: 6
                            text: modelData.count
                            font.pixelSize: root.size(13)
                            font.weight: Font.DemiBold
                            color: root.colors.ink
                        }
                        Text {
                            Layout.preferredWidth: 34
                            horizontalAlignment: Text.AlignRight
                            text: modelData.percent
                            font.pixelSize: root.size(11.5)
                            color: root.colors.muted
                        }
                    }
                    RankBar {
                        Layout.fillWidth: true
                        Layout.leftMargin: 24
                        fraction: modelData.fraction
                    }
                }
            }
        }
    }

    // The sites the last month's files came from.
    component SourcesCard: DashCard {
        objectName: "sourcesCard"
        padding: 24
        ColumnLayout {
            width: parent.width
            spacing: 4
            CardTitle {
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                title: root.texts.whereFrom
                note: root.texts.pastMonth
            }
            Text {
                visible: root.view.sources.length === 0
                Layout.fillWidth: true
                text: root.texts.noSources
                wrapMode: Text.Wrap
                font.pixelSize: root.size(12.5)
                color: root.colors.muted
            }
            Repeater {
                model: root.view.sources
                delegate: ColumnLayout {
                    id: sourceRow
                    required property var modelData
                    required property int index
                    objectName: "sourceRow"
                    Layout.fillWidth: true
                    spacing: 0
                    RowRule {
                        visible: sourceRow.index > 0
                        Layout.fillWidth: true
                        inset: 40
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 7
                        Layout.bottomMargin: 7
                        spacing: 12
                        Controls.ToolTip.visible: sourceHover.hovered
                        Controls.ToolTip.text: sourceRow.modelData.hosts
                        HoverHandler {
                            id: sourceHover
                        }
                        Monogram {
                            name: sourceRow.modelData.site
                            size: 28
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            Text {
                                Layout.fillWidth: true
                                text: sourceRow.modelData.site
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: root.size(13)
                                font.weight: Font.Medium
                                color: root.colors.ink
                            }
                            Text {
                                objectName: "sourceHost"
                                visible: text.length > 0
                                Layout.fillWidth: true
                                text: sourceRow.modelData.host
                                elide: Text.ElideMiddle
                                maximumLineCount: 1
                                font.pixelSize: root.size(11)
                                color: root.colors.muted
                            }
                        }
                        Text {
                            Layout.leftMargin: 8
                            text: sourceRow.modelData.count
                            font.pixelSize: root.size(13)
                            font.weight: Font.DemiBold
                            color: root.colors.ink
                        }
                    }
                }
            }
        }
    }

    // The last days of sorting, newest first, each with its kinds and newest files.
    component LatelyCard: DashCard {
        objectName: "latelyCard"
        padding: 24
        ColumnLayout {
            width: parent.width
            spacing: 4
            CardTitle {
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                title: root.texts.lately
                trailing: Controls.AbstractButton {
                    objectName: "allHistory"
                    implicitWidth: allRow.implicitWidth
                    implicitHeight: allRow.implicitHeight
                    focusPolicy: Qt.NoFocus
                    onClicked: root.view.showHistory()
                    Row {
                        id: allRow
                        spacing: 3
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.texts.allHistory
                            font.pixelSize: root.size(12)
                            font.weight: Font.Medium
                            color: root.colors.accentText
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 9 * Studio.textScale
                            font.bold: true
                            color: root.colors.accentText
                        }
                    }
                }
            }
            Text {
                visible: root.view.days.length === 0
                text: root.texts.noDays
                font.pixelSize: root.size(12.5)
                color: root.colors.muted
            }
            Repeater {
                model: root.view.days
                delegate: ColumnLayout {
                    id: dayRow
                    required property var modelData
                    required property int index
                    objectName: "dayRow"
                    Layout.fillWidth: true
                    spacing: 0
                    RowRule {
                        visible: dayRow.index > 0
                        Layout.fillWidth: true
                    }
                    HoverRow {
                        Layout.fillWidth: true
                        implicitHeight: dayLine.implicitHeight + 22
                        TapHandler {
                            onDoubleTapped: root.view.openDay(dayRow.index)
                        }
                        RowLayout {
                            id: dayLine
                            y: 11
                            width: parent.width
                            spacing: 16
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    text: dayRow.modelData.name
                                    textFormat: Text.PlainText
                                    font.pixelSize: root.size(13.5)
                                    font.weight: Font.DemiBold
                                    color: root.colors.ink
                                }
                                Text {
                                    objectName: "dayBreakdown"
                                    Layout.fillWidth: true
                                    text: dayRow.modelData.breakdown
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.pixelSize: root.size(12)
                                    color: root.colors.muted
                                }
                            }
                            Row {
                                Layout.leftMargin: 8
                                spacing: -9
                                Repeater {
                                    model: dayRow.modelData.tiles
                                    delegate: Rectangle {
                                        required property var modelData
                                        objectName: "dayTile"
                                        width: 36
                                        height: 36
                                        radius: 8
                                        color: root.colors.card
                                        Controls.ToolTip.visible: tileHover.hovered
                                        Controls.ToolTip.text: modelData.name
                                        HoverHandler {
                                            id: tileHover
                                        }
                                        FileTile {
                                            x: 2
                                            y: 2
                                            url: modelData.url
                                            size: 32
                                        }
                                    }
                                }
                            }
                            Text {
                                Layout.minimumWidth: 44
                                horizontalAlignment: Text.AlignRight
                                text: dayRow.modelData.count
                                font.pixelSize: 17
                                font.weight: Font.DemiBold
                                color: root.colors.ink
                            }
                        }
                    }
                }
            }
        }
    }
}
