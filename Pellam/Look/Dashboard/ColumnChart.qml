// The dashboard's bar chart of dated values: a column per value, one day emphasised, an optional level, a read-out
// for the column under the pointer; a quiet sparse view until two columns hold more than nothing.
import QtQuick
import Pellam.Look

Item {
    id: root

    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    // [{ date: Date, value: number }], left to right; the dates are distinct.
    property var columns: []
    // "month", or anything else for days.
    property string unit: "day"
    property var emphasised: null
    // How a value is put into words (the read-out, the sparse headline, accessibility).
    property var describe: function (value) { return Studio.number(Math.round(value)) }
    // { value, label } or null.
    property var level: null
    // How a column's date becomes its axis label, which is also its category.
    property var axisFormat: function (date) { return Qt.formatDate(date, "ddd") }
    // The axis label of the column under the pointer; empty when none.
    property string pointed: ""

    readonly property var palette: EnvironmentValues.palette
    readonly property var labels: columns.map(column => axisFormat(column.date))
    readonly property var categories: labels.filter((label, index) => labels.indexOf(label) === index)
    readonly property bool full: columns.filter(column => column.value > 0).length >= 2
    readonly property int headline: columns.findIndex(column => column.value > 0)
    readonly property int pointedIndex: pointed.length > 0 ? labels.indexOf(pointed) : -1
    readonly property bool levelShown: level !== null && level.value > 0
    readonly property var ticks: Studio.chartTicks(Math.max(0, ...columns.map(column => column.value),
                                                            levelShown ? level.value : 0))
    readonly property real ceiling: ticks[ticks.length - 1]
    readonly property real valueRangeTop: Math.max(1, ...columns.map(column => column.value))

    function sameDay(a, b) {
        return a !== null && b !== null && a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth()
               && a.getDate() === b.getDate()
    }
    function highlighted(index) {
        if (pointedIndex >= 0)
            return columns[index].date.getTime() === columns[pointedIndex].date.getTime()
        return emphasised !== null && sameDay(columns[index].date, emphasised)
    }
    function labelEmphasised(label) {
        return emphasised !== null && columns.some((column, index) => labels[index] === label
                                                   && sameDay(column.date, emphasised))
    }
    function longDate(date) {
        return unit === "month" ? Qt.formatDate(date, "MMMM yyyy") : Qt.formatDate(date, "dddd, MMM d")
    }

    implicitHeight: 160
    Accessible.role: Accessible.Chart
    Accessible.name: Studio.localized("When") + ", " + Studio.localized("Value")
    Accessible.description: columns.map((column, index) => labels[index] + ": " + describe(column.value)).join("; ")

    onFullChanged: pointed = ""

    Column {
        id: sparse
        objectName: "sparseChart"
        visible: !root.full
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        spacing: 12
        Text {
            objectName: "sparseHeadline"
            visible: root.headline >= 0
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.headline < 0 ? ""
                  : Studio.localized("%1 on %2").arg(root.describe(root.columns[root.headline].value))
                        .arg(Qt.formatDate(root.columns[root.headline].date, root.unit === "month" ? "MMMM" : "dddd"))
            font.pixelSize: Math.round(13 * Studio.textScale)
            font.weight: Font.DemiBold
            color: root.palette.ink
        }
        Text {
            objectName: "sparseNote"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Studio.localized(root.unit === "month" ? "More shows here month by month."
                                                         : "Your first week. More shows here day by day.")
            font.pixelSize: Math.round(12 * Studio.textScale)
            color: root.palette.muted
        }
        Row {
            // A dashed line, 3 points on and 4 off.
            width: parent.width
            height: 1
            clip: true
            opacity: 0.45
            Repeater {
                model: Math.max(0, Math.ceil(sparse.width / 7))
                delegate: Item {
                    width: 7
                    height: 1
                    Rectangle { width: 3; height: 1; color: root.palette.muted }
                }
            }
        }
        Row {
            width: parent.width
            Repeater {
                model: root.columns
                delegate: Text {
                    required property var modelData
                    objectName: "sparseLabel"
                    width: sparse.width / Math.max(1, root.columns.length)
                    horizontalAlignment: Text.AlignHCenter
                    text: root.axisFormat(modelData.date)
                    font.pixelSize: Math.round(10.5 * Studio.textScale)
                    color: root.headline >= 0 && root.sameDay(modelData.date, root.columns[root.headline].date)
                           ? root.palette.ink : root.palette.muted
                }
            }
        }
    }

    Item {
        id: chart
        objectName: "fullChart"
        visible: root.full
        anchors.fill: parent

        readonly property real axisWidth: 40
        readonly property real axisHeight: Math.round(20 * Studio.textScale)
        readonly property real plotWidth: Math.max(0, width - axisWidth)
        readonly property real plotHeight: Math.max(0, height - axisHeight)
        readonly property real slot: plotWidth / Math.max(1, root.categories.length)

        function yOf(value) { return plotHeight * (1 - Math.max(0, value) / root.ceiling) }
        function centreOf(index) { return slot * (root.categories.indexOf(root.labels[index]) + 0.5) }

        Repeater {
            model: root.ticks
            delegate: Item {
                required property real modelData
                y: chart.yOf(modelData)
                width: chart.width
                Rectangle { width: chart.plotWidth; height: 1; color: root.palette.cardBorder }
                Text {
                    x: chart.plotWidth + 6
                    anchors.verticalCenter: parent.top
                    text: Studio.compactNumber(parent.modelData)
                    font.pixelSize: Math.round(10.5 * Studio.textScale)
                    color: root.palette.muted
                }
            }
        }
        Item {
            objectName: "levelRule"
            visible: root.levelShown
            y: root.levelShown ? chart.yOf(root.level.value) : 0
            width: chart.plotWidth
            Rectangle { width: parent.width; height: 1; color: root.palette.muted; opacity: 0.55 }
            Text {
                objectName: "levelLabel"
                y: -height - 3
                text: root.levelShown ? root.level.label : ""
                font.pixelSize: Math.round(10.5 * Studio.textScale)
                font.weight: Font.Medium
                color: root.palette.muted
            }
        }
        Repeater {
            model: root.columns
            delegate: Item {
                required property var modelData
                required property int index
                objectName: "bar"
                readonly property bool lit: root.highlighted(index)
                x: chart.centreOf(index) - 11
                y: chart.yOf(modelData.value)
                width: 22
                height: chart.plotHeight - y
                clip: true
                opacity: lit ? 1 : 0.32
                Behavior on opacity { enabled: !root.still; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
                // Rounded at the top only: the lower corners run past the clip.
                Rectangle {
                    width: parent.width
                    height: parent.height + 4
                    radius: 4
                    color: root.palette.accent
                }
            }
        }
        Repeater {
            model: root.categories
            delegate: Text {
                required property string modelData
                required property int index
                objectName: "axisLabel"
                readonly property bool strong: root.labelEmphasised(modelData)
                x: chart.slot * (index + 0.5) - width / 2
                y: chart.plotHeight + 4
                text: modelData
                font.pixelSize: Math.round(11 * Studio.textScale)
                font.weight: strong ? Font.DemiBold : Font.Normal
                color: strong ? root.palette.ink : root.palette.muted
            }
        }
        HoverHandler {
            id: pointer
            onPointChanged: {
                const x = point.position.x
                const index = Math.floor(x / chart.slot)
                root.pointed = hovered && x >= 0 && x < chart.plotWidth && index < root.categories.length
                               ? root.categories[index] : ""
            }
            onHoveredChanged: if (!hovered) root.pointed = ""
        }
        Rectangle {
            id: readout
            objectName: "readout"
            visible: root.full && root.pointedIndex >= 0
            readonly property real barTop: root.pointedIndex >= 0 ? chart.yOf(root.columns[root.pointedIndex].value) : 0
            width: lines.implicitWidth + 18
            height: lines.implicitHeight + 10
            x: root.pointedIndex < 0 ? 0
               : Math.max(0, Math.min(chart.width - width, chart.centreOf(root.pointedIndex) - width / 2))
            y: Math.max(0, Math.min(chart.height - height, barTop - 6 - height))
            radius: 9
            color: root.palette.card
            border.width: 1
            border.color: root.palette.cardBorder
            Column {
                id: lines
                anchors.centerIn: parent
                spacing: 1
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.pointedIndex >= 0 ? root.describe(root.columns[root.pointedIndex].value) : ""
                    font.pixelSize: Math.round(12 * Studio.textScale)
                    font.weight: Font.DemiBold
                    color: root.palette.ink
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.pointedIndex >= 0 ? root.longDate(root.columns[root.pointedIndex].date) : ""
                    font.pixelSize: Math.round(10.5 * Studio.textScale)
                    color: root.palette.muted
                }
            }
        }
    }
}
