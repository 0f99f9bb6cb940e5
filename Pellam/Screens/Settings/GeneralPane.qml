// The General pane: the appearance on three tiles; animations, season, text size, sounds and trackpad taps; the
// automatic update check and opening at login.
import QtQuick
import QtQuick.Controls.Basic as Controls
import Pellam.Look
import Pellam.Screens.Settings

SettingsForm {
    id: pane

    property SettingsViewModel view
    property string title
    readonly property var colors: EnvironmentValues.palette

    readonly property GeneralRows rules: GeneralRows {
        view: pane.view
    }

    SettingsSection {
        heading: Studio.localized("Appearance")
        Row {
            objectName: "appearanceTiles"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            topPadding: 6
            bottomPadding: 6
            Repeater {
                model: ["system", "light", "dark"]
                AppearanceTile {
                    required property string modelData
                    objectName: "tile-" + modelData
                    appearance: modelData
                    name: pane.rules.nameOf(modelData)
                    selected: pane.rules.appearance === modelData
                    onClicked: pane.rules.appearance = modelData
                }
            }
        }
    }
    SettingsSection {
        padding: 0
        ChoiceRow {
            objectName: "motion"
            title: Studio.localized("Animations")
            help: pane.rules.motionHelp
            choices: [{ label: Studio.localized("Full"), value: "full" },
                      { label: Studio.localized("Quick"), value: "quick" },
                      { label: Studio.localized("Off"), value: "off" }]
            value: pane.rules.motion
            onChosen: value => pane.rules.motion = value
        }
        ChoiceRow {
            objectName: "season"
            menu: true
            menuWidth: 250
            title: Studio.localized("Season")
            help: Studio.localized("The branch through the year: white plum blossom, green leaves, gold ginkgo leaves "
                                   + "or snow, and what falls from it when a sort is done.")
            choices: pane.rules.seasons
            value: pane.rules.season
            onChosen: value => pane.rules.season = value
        }
        ChoiceRow {
            objectName: "textSize"
            title: Studio.localized("Text size")
            help: Studio.localized("Everything but the headlines, for long reading.")
            choices: [{ label: Studio.localized("Small"), value: "small" },
                      { label: Studio.localized("Default"), value: "standard" },
                      { label: Studio.localized("Large"), value: "large" }]
            value: pane.rules.textSize
            onChosen: value => pane.rules.textSize = value
        }
        ToggleRow {
            objectName: "playsSounds"
            title: Studio.localized("Sounds")
            help: Studio.localized("Two notes rising as a sort starts, a soft note as each file lands (every folder "
                                   + "its own), a warm low chord as a folder is stamped \u6E08, and a gentle rising "
                                   + "chime when it's done. Made for Quillory, and quiet.")
            checked: pane.rules.playsSounds
            onToggled: on => pane.rules.playsSounds = on
        }
        ChoiceRow {
            objectName: "soundVoice"
            visible: pane.rules.playsSounds
            title: Studio.localized("Voice")
            help: pane.rules.voiceHelp
            choices: [{ label: Studio.localized("Mallet"), value: "mallet" },
                      { label: Studio.localized("Glass"), value: "glass" },
                      { label: Studio.localized("Water"), value: "water" }]
            value: pane.rules.soundVoice
            onChosen: value => pane.rules.soundVoice = value
        }
        Item {
            objectName: "soundVolume"
            visible: pane.rules.playsSounds
            width: parent.width
            implicitHeight: 46
            Accessible.role: Accessible.Grouping
            Accessible.name: Studio.localized("Sound volume")

            Row {
                x: 14
                width: parent.width - 28
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "speaker.fill"
                    size: 12 * Studio.textScale
                    color: pane.colors.muted
                }
                Controls.Slider {
                    id: volume
                    objectName: "volumeSlider"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 3 * parent.spacing - play.width - 2 * 12 * Studio.textScale - 8
                    from: 0.1
                    to: 1
                    value: pane.rules.soundVolume
                    onMoved: {
                        pane.rules.soundVolume = value;
                        value = Qt.binding(() => pane.rules.soundVolume);
                    }
                    background: Rectangle {
                        x: volume.leftPadding
                        y: volume.topPadding + volume.availableHeight / 2 - height / 2
                        width: volume.availableWidth
                        height: 4
                        radius: 2
                        color: Qt.alpha(pane.colors.muted, 0.3)
                        Rectangle {
                            width: volume.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: pane.colors.accent
                        }
                    }
                    handle: Rectangle {
                        x: volume.leftPadding + volume.visualPosition * (volume.availableWidth - width)
                        y: volume.topPadding + volume.availableHeight / 2 - height / 2
                        width: 18
                        height: 18
                        radius: 9
                        color: pane.colors.card
                        border.width: 1
                        border.color: pane.colors.cardBorder
                    }
                }
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "speaker.wave.3.fill"
                    size: 12 * Studio.textScale
                    color: pane.colors.muted
                }
                PillButton {
                    id: play
                    objectName: "play"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Studio.localized("Play")
                    onClicked: pane.rules.preview()
                }
            }
        }
        ToggleRow {
            objectName: "trackpadTaps"
            title: Studio.localized("Trackpad taps")
            help: Studio.localized("A light tap under your finger as files land, and a firmer one as a folder is "
                                   + "sealed \u6E08.")
            checked: pane.rules.trackpadTaps
            onToggled: on => pane.rules.trackpadTaps = on
        }
    }
    SettingsSection {
        padding: 0
        ToggleRow {
            objectName: "checksForUpdates"
            title: Studio.localized("Check for updates automatically")
            help: Studio.localized("Updates come from your package manager.")
            checked: pane.rules.checksForUpdates
            onToggled: on => pane.rules.checksForUpdates = on
        }
        ToggleRow {
            objectName: "opensAtLogin"
            title: Studio.localized("Open Quillory at login")
            help: Studio.localized("Starts quietly in the tray, so new files keep being sorted after a restart.")
            checked: pane.rules.opensAtLogin
            onToggled: on => pane.rules.opensAtLogin = on
        }
    }
}
