// The rules offered from what the user does: a header, then one row per suggestion with "No Thanks" and "Add Rule",
// or a line saying that none came up yet. The rows come from `list` (the model's SuggestedRulesList: rows {key,
// quoted, because}, texts, load(), adopt(key), dismiss(key)), asked again each time the section is shown.
import QtQuick
import QtQuick.Layouts
import Pellam.Look

ColumnLayout {
    id: root

    required property QtObject list
    readonly property var palette: EnvironmentValues.palette
    readonly property bool still: Studio.reduceMotion || EnvironmentValues.animationsOff

    spacing: 10
    Component.onCompleted: if (visible) list.load()
    onVisibleChanged: if (visible) list.load()

    Text {
        objectName: "suggestedHeader"
        Layout.fillWidth: true
        text: root.list.texts.header
        font.pixelSize: Math.round(13 * Studio.textScale)
        font.weight: Font.DemiBold
        color: root.palette.ink
        Accessible.role: Accessible.Heading
    }
    Text {
        objectName: "suggestedEmpty"
        visible: rules.count === 0
        Layout.fillWidth: true
        text: root.list.texts.empty
        font.pixelSize: Math.round(12 * Studio.textScale)
        color: root.palette.muted
        wrapMode: Text.Wrap
    }
    ListView {
        id: rules
        objectName: "suggestedRows"
        visible: count > 0
        Layout.fillWidth: true
        implicitHeight: contentHeight
        interactive: false
        spacing: 12
        model: root.list.rows
        remove: Transition {
            enabled: !root.still
            NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.OutQuad }
        }
        removeDisplaced: Transition {
            enabled: !root.still
            NumberAnimation { property: "y"; duration: 200; easing.type: Easing.OutQuad }
        }
        delegate: RowLayout {
            id: row

            required property string key
            required property string quoted
            required property string because

            width: ListView.view.width
            spacing: 10

            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 1
                name: "lightbulb"
                size: 15 * Studio.textScale
                color: root.palette.accentText
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 3
                Text {
                    Layout.fillWidth: true
                    text: row.quoted
                    font.pixelSize: Math.round(13 * Studio.textScale)
                    color: root.palette.ink
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: row.because
                    font.pixelSize: Math.round(12 * Studio.textScale)
                    color: root.palette.muted
                    wrapMode: Text.Wrap
                }
            }
            PillButton {
                objectName: "noThanks"
                Layout.alignment: Qt.AlignTop
                text: root.list.texts.noThanks
                onClicked: root.list.dismiss(row.key)
            }
            PillButton {
                objectName: "addRule"
                Layout.alignment: Qt.AlignTop
                prominent: true
                text: root.list.texts.addRule
                onClicked: root.list.adopt(row.key)
            }
        }
    }
}
