// A chart by month: "Each month", the month with most, and a column a month with this month emphasised.
import QtQuick
import QtQuick.Layouts
import Pellam.Look

ColumnLayout {
    id: root

    // [{date, value}], oldest first.
    property var columns: []
    property string peak
    property var describe: function (value) { return Studio.number(Math.round(value)) }
    property real chartHeight: 180
    // { value, label } of a level line, or null.
    property var level: null
    readonly property var colors: EnvironmentValues.palette
    readonly property date now: new Date()

    spacing: 14

    RowLayout {
        Layout.fillWidth: true
        Text {
            text: Studio.localized("Each month")
            font.pixelSize: Math.round(12.5 * Studio.textScale)
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
        Item {
            Layout.fillWidth: true
        }
        Text {
            objectName: "peakLine"
            text: root.peak
            font.pixelSize: Math.round(12 * Studio.textScale)
            color: root.colors.muted
        }
    }
    ColumnChart {
        objectName: "monthChart"
        Layout.fillWidth: true
        Layout.preferredHeight: root.chartHeight
        columns: root.columns
        unit: "month"
        emphasised: new Date(root.now.getFullYear(), root.now.getMonth(), 1)
        describe: root.describe
        level: root.level
        axisFormat: date => Qt.formatDate(date, "MMM")
    }
}
