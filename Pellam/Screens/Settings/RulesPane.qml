// The "Your Rules" pane: a sentence in the user's own words becomes a rule at the end of the list; the list shows
// every rule with its summary, switch, editor and trash, in the order the engine tries them, reordered by dragging.
// A form of fixed height that scrolls when its sections are taller.
import QtQuick
import QtQuick.Controls.Basic
import Pellam.Look
import Pellam.Screens.Settings

Item {
    id: pane

    property SettingsViewModel view
    property string title

    readonly property var colors: EnvironmentValues.palette
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    // The window gives it its room rather than scrolling it: a rule's drag is never taken for a scroll.
    readonly property bool scrollsItself: true

    implicitHeight: 480

    RulesPaneModel {
        id: rules
        objectName: "rulesPaneModel"
        view: pane.view
    }

    Flickable {
        id: scroller
        objectName: "rulesScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: form.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Still while everything fits or a rule is held by its handle: a row's drag is never taken for a flick.
        interactive: contentHeight > height && !list.gripped
        ScrollBar.vertical: ScrollBar {}

        SettingsForm {
            id: form
            width: scroller.width

            // Rules offered from what the user does.
            SuggestedRules {
                objectName: "suggestedRules"
                width: parent.width
                list: pane.view.suggested
            }

            SettingsSection {
                heading: Studio.localized("Tell Quillory what to do, in your own words")
                footer: Studio.localized("\u201CNever touch installers on my Desktop\u201D, \u201CDon't rename screenshots\u201D, \u201CInvoices from Figma go into Work/Bills\u201D. The first rule that fits a file wins over Quillory's own idea.")

                Item {
                    width: parent.width
                    height: Math.max(field.implicitHeight, addPlace.height)
                    TextField {
                        id: field
                        objectName: "newRuleField"
                        anchors.left: parent.left
                        anchors.right: addPlace.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: rules.draft
                        onTextEdited: rules.draft = text
                        placeholderText: Studio.localized("Put Uber receipts in Finance/Rides")
                        placeholderTextColor: pane.colors.muted
                        color: pane.colors.ink
                        font.pixelSize: Math.round(13 * Studio.textScale)
                        background: null
                        leftPadding: 0
                        Accessible.name: Studio.localized("New rule")
                        onAccepted: rules.add()
                    }
                    Item {
                        id: addPlace
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: addButton.implicitWidth
                        height: addButton.implicitHeight
                        PillButton {
                            id: addButton
                            objectName: "addRuleButton"
                            visible: !rules.reading
                            text: Studio.localized("Add")
                            enabled: rules.canAdd
                            onClicked: rules.add()
                        }
                        BusyIndicator {
                            objectName: "readingIndicator"
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            visible: rules.reading
                            running: rules.reading
                        }
                    }
                }
                Text {
                    objectName: "ruleProblem"
                    width: parent.width
                    visible: rules.problem !== ""
                    text: rules.problem
                    wrapMode: Text.Wrap
                    font.pixelSize: Math.round(12 * Studio.textScale)
                    color: pane.colors.muted
                }
            }

            // The user's rules, in the order the engine tries them.
            SettingsSection {
                objectName: "yourRules"
                visible: list.count > 0
                heading: Studio.localized("Your rules")
                padding: 4

                ListView {
                    id: list
                    objectName: "ruleList"
                    // A rule is held by its handle.
                    property bool gripped: false
                    width: parent.width
                    height: contentHeight
                    interactive: false
                    model: pane.view ? pane.view.rules : null
                    delegate: RuleLine {
                        width: ListView.view.width
                        view: pane.view
                        ruleList: list
                    }
                    add: Transition {
                        enabled: !pane.still
                        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180 }
                    }
                    remove: Transition {
                        enabled: !pane.still
                        NumberAnimation { property: "opacity"; to: 0; duration: 180; easing.type: Easing.OutQuad }
                    }
                    displaced: Transition {
                        enabled: !pane.still
                        NumberAnimation { property: "y"; duration: 180; easing.type: Easing.OutQuad }
                    }
                }
            }

            // What was learned from the user's changes.
            LearnedSection {
                objectName: "learnedSection"
                view: pane.view
            }
        }
    }
}
