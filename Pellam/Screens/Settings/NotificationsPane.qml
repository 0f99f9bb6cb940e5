// The Notifications pane: the notch island and how it behaves, a weekly note, desktop notifications, and, while new
// files aren't sorted by themselves, the offer to switch that on.
import QtQuick
import Pellam.Look
import Pellam.Screens.Settings

SettingsForm {
    id: pane

    property SettingsViewModel view
    property string title
    readonly property var colors: EnvironmentValues.palette

    readonly property NotificationsRows rules: NotificationsRows {
        view: pane.view
    }
    readonly property var on: rules.switches

    SettingsSection {
        padding: 0
        ToggleRow {
            objectName: "showsIsland"
            title: Studio.localized("Show updates at the notch")
            help: Studio.localized("When a new file is sorted, a small pop-up opens from the top of the screen for a "
                                   + "moment.")
            checked: pane.on.showsIsland
            onToggled: on => pane.rules.setSwitch("showsIsland", on)
        }
        ToggleRow {
            objectName: "quietDuringFocus"
            title: Studio.localized("Quiet during Do Not Disturb")
            help: Studio.localized("While Do Not Disturb is on: no pop-ups at the notch and no sounds. Sorting goes "
                                   + "on, and the notch glows for what you missed.")
            checked: pane.on.quietDuringFocus
            onToggled: on => pane.rules.setSwitch("quietDuringFocus", on)
        }
        Text {
            objectName: "focusWarning"
            x: 14
            width: parent.width - 28
            visible: pane.rules.focusWarning
            bottomPadding: 8
            wrapMode: Text.WordWrap
            text: Studio.localized("The desktop hasn't let Quillory know when Do Not Disturb is on yet, so this can't "
                                   + "work for now.")
            font.pixelSize: Math.round(11.5 * Studio.textScale)
            color: pane.colors.accentText
        }
        ToggleRow {
            objectName: "islandGlowsUntilSeen"
            enabled: pane.on.showsIsland
            title: Studio.localized("Glow until you look")
            help: Studio.localized("When files are sorted while you're away, a soft gold glow stays round the notch "
                                   + "until you move the pointer to it, and it opens with everything you missed.")
            checked: pane.on.islandGlowsUntilSeen
            onToggled: on => pane.rules.setSwitch("islandGlowsUntilSeen", on)
        }
        ToggleRow {
            objectName: "islandShowsNames"
            enabled: pane.on.showsIsland
            title: Studio.localized("Show file names at the notch")
            help: Studio.localized("Off, it says only how many files and which folder, for when someone can see your "
                                   + "screen.")
            checked: pane.on.islandShowsNames
            onToggled: on => pane.rules.setSwitch("islandShowsNames", on)
        }
        Item {
            objectName: "sampleRow"
            enabled: pane.on.showsIsland
            opacity: enabled ? 1 : 0.45
            width: parent.width
            implicitHeight: sample.height + 16
            PillButton {
                id: sample
                objectName: "showSample"
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                text: Studio.localized("Show a Sample")
                onClicked: pane.rules.showSample()
            }
        }
    }
    SettingsSection {
        padding: 0
        ToggleRow {
            objectName: "weeklyNote"
            title: Studio.localized("A note once a week")
            help: Studio.localized("What Quillory sorted that week, at the notch: files, copies gathered, receipts "
                                   + "filed. Only when there's something to say.")
            checked: pane.on.weeklyNote
            onToggled: on => pane.rules.setSwitch("weeklyNote", on)
        }
    }
    SettingsSection {
        padding: 0
        ToggleRow {
            objectName: "sendsNotifications"
            title: Studio.localized("Send notifications")
            help: Studio.localized("A desktop notification when new files have been sorted in the background. Click "
                                   + "it to see them in History.")
            checked: pane.on.sendsNotifications
            onToggled: on => pane.rules.setSwitch("sendsNotifications", on)
        }
    }
    SettingsSection {
        objectName: "automaticOffer"
        visible: pane.rules.automaticOff
        Item {
            width: parent.width
            implicitHeight: Math.max(offer.implicitHeight, turnOn.height)
            SymbolIcon {
                id: bolt
                anchors.verticalCenter: parent.verticalCenter
                name: "bolt"
                size: 15
                color: pane.colors.accentText
            }
            Text {
                id: offer
                anchors { left: bolt.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
                width: parent.width - bolt.width - turnOn.width - 24
                wrapMode: Text.WordWrap
                text: Studio.localized("Both appear when Quillory sorts new files as they arrive, which is off.")
                font.pixelSize: Math.round(12 * Studio.textScale)
                color: pane.colors.muted
            }
            PillButton {
                id: turnOn
                objectName: "turnOnAutomatic"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: Studio.localized("Turn On")
                onClicked: pane.rules.turnOnAutomatic()
            }
        }
    }
}
