// One rule of the list: its words and summary, Edit or Done, its switch and its trash; under them, while editing, the
// rule's kinds, words, endings, places, action and folder. Dragged by its handle to a new place in the list.
import QtQuick
import QtQuick.Controls.Basic
import Pellam.Look
import Pellam.Screens.Settings

Item {
    id: row

    required property string ruleId
    required property string text
    required property bool isOn
    required property string summary
    required property var kinds
    required property string kindsTitle
    required property string action
    required property int index
    property SettingsViewModel view
    // The list the row is in, for the drop place of a drag.
    property ListView ruleList

    readonly property var colors: EnvironmentValues.palette
    readonly property bool still: EnvironmentValues.animationsOff || Studio.reduceMotion
    property bool editing: false
    // The editor's texts: what is typed reaches the rule only when saved.
    property string words
    property string extensions
    property string places
    property string folder
    // How far the row is dragged.
    property real shift: 0

    function load() {
        const fields = view.loadRule(ruleId)
        words = fields.words
        extensions = fields.extensions
        places = fields.places
        folder = fields.folder
    }
    function save() {
        view.saveRule(ruleId, words, extensions, places, folder)
    }
    function editOrDone() {
        if (editing)
            save()
        editing = !editing
    }
    // The place in the list, counted before the row leaves it, where the row dropped at `centre` goes.
    function dropPlace(centre) {
        let place = 0
        for (let at = 0; at < ruleList.count; ++at) {
            const item = ruleList.itemAtIndex(at)
            if (item && item.y + item.height / 2 < centre)
                ++place
        }
        return place
    }

    Component.onCompleted: load()

    implicitHeight: column.implicitHeight
    height: implicitHeight
    z: drag.active ? 2 : 0
    transform: Translate { y: drag.active ? row.shift : 0 }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.colors.card
        visible: drag.active
        border.width: 1
        border.color: row.colors.cardBorder
    }

    Column {
        id: column
        width: parent.width
        topPadding: 8
        bottomPadding: 8

        Item {
            width: parent.width
            height: Math.max(lines.implicitHeight, controls.implicitHeight)

            SymbolIcon {
                id: handle
                objectName: "ruleHandle"
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                name: "equal"
                size: 18
                color: row.colors.muted
                // Held from the press on, so that the form doesn't take the drag for a scroll.
                PointHandler {
                    onActiveChanged: row.ruleList.gripped = active
                }
                DragHandler {
                    id: drag
                    objectName: "ruleDrag"
                    target: null
                    xAxis.enabled: false
                    // Nothing else takes a drag over once it began here.
                    grabPermissions: PointerHandler.CanTakeOverFromAnything
                    onActiveTranslationChanged: {
                        if (active)
                            row.shift = activeTranslation.y
                    }
                    onActiveChanged: {
                        if (active)
                            return
                        const place = row.dropPlace(row.y + row.height / 2 + row.shift)
                        row.shift = 0
                        if (place !== row.index && place !== row.index + 1)
                            row.view.moveRules([row.index], place)
                    }
                }
            }

            Column {
                id: lines
                anchors.left: handle.right
                anchors.leftMargin: 10
                anchors.right: controls.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "ruleText"
                    width: parent.width
                    text: row.text
                    elide: Text.ElideRight
                    font: Studio.font("HiraMinProN-W3", 14.5)
                    color: row.isOn ? row.colors.serif : row.colors.muted
                }
                Text {
                    objectName: "ruleSummary"
                    width: parent.width
                    text: row.summary
                    wrapMode: Text.Wrap
                    font.pixelSize: Math.round(12 * Studio.textScale)
                    color: row.colors.muted
                }
            }

            Row {
                id: controls
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                PlainButton {
                    objectName: "editRule"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.editing ? Studio.localized("Done") : Studio.localized("Edit")
                    onClicked: row.editOrDone()
                }
                TrackSwitch {
                    objectName: "ruleSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 30
                    implicitHeight: 18
                    checked: row.isOn
                    Accessible.name: Studio.localized("On")
                    onToggled: row.view.setRuleOn(row.ruleId, checked)
                }
                PlainButton {
                    objectName: "deleteRule"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "trash"
                    tint: row.colors.vermilion
                    Accessible.name: Studio.localized("Delete this rule")
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: Studio.localized("Delete this rule")
                    onClicked: row.view.removeRules(row.ruleId)
                }
            }
        }

        Item {
            id: editorPlace
            width: parent.width
            height: row.editing ? editor.implicitHeight + 10 : 0
            clip: true
            visible: height > 0
            Behavior on height {
                enabled: !row.still
                SpringMotion { spring: Studio.springs.snap }
            }

            Grid {
                id: editor
                objectName: "ruleEditor"
                x: 32
                y: row.editing ? 10 : -implicitHeight / 2
                opacity: row.editing ? 1 : 0
                columns: 2
                columnSpacing: 14
                rowSpacing: 8
                verticalItemAlignment: Grid.AlignVCenter
                Behavior on opacity { enabled: !row.still; SpringMotion { spring: Studio.springs.snap } }
                Behavior on y { enabled: !row.still; SpringMotion { spring: Studio.springs.snap } }

                EditorLabel { text: Studio.localized("Kinds") }
                Button {
                    id: kindsButton
                    objectName: "kindsButton"
                    text: row.kindsTitle
                    implicitHeight: 26
                    leftPadding: 10
                    rightPadding: 10
                    onClicked: kindsMenu.open()
                    contentItem: Text {
                        text: kindsButton.text + "  \u25BE"
                        font.pixelSize: Math.round(12.5 * Studio.textScale)
                        color: row.colors.ink
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 6
                        color: kindsButton.down ? row.colors.slot : row.colors.canvasTop
                        border.width: 1
                        border.color: row.colors.cardBorder
                    }
                    Menu {
                        id: kindsMenu
                        objectName: "kindsMenu"
                        y: kindsButton.height
                        palette.window: row.colors.card
                        palette.windowText: row.colors.ink
                        palette.base: row.colors.card
                        palette.text: row.colors.ink
                        palette.light: row.colors.slot
                        palette.midlight: row.colors.slot
                        palette.mid: row.colors.cardBorder
                        palette.dark: row.colors.cardBorder
                        Instantiator {
                            model: row.view ? row.view.ruleKinds : []
                            delegate: MenuItem {
                                required property var modelData
                                text: modelData.label
                                checkable: true
                                checked: row.kinds.includes(modelData.value)
                                onToggled: row.view.setRuleKind(row.ruleId, modelData.value, checked)
                            }
                            onObjectAdded: (index, object) => kindsMenu.insertItem(index, object)
                            onObjectRemoved: (index, object) => kindsMenu.removeItem(object)
                        }
                    }
                }

                EditorLabel { text: Studio.localized("Mentioning") }
                EditorField {
                    objectName: "wordsField"
                    onAccepted: row.save()
                    text: row.words
                    onTextEdited: row.words = text
                    placeholderText: Studio.localized("Uber, Ola")
                    Accessible.name: Studio.localized("Any words")
                }

                EditorLabel { text: Studio.localized("Ending in") }
                EditorField {
                    objectName: "extensionsField"
                    onAccepted: row.save()
                    text: row.extensions
                    onTextEdited: row.extensions = text
                    placeholderText: Studio.localized("pdf, dmg")
                    Accessible.name: Studio.localized("Any type")
                }

                EditorLabel { text: Studio.localized("Only in") }
                EditorField {
                    objectName: "placesField"
                    onAccepted: row.save()
                    text: row.places
                    onTextEdited: row.places = text
                    placeholderText: Studio.localized("Desktop")
                    Accessible.name: Studio.localized("Any folder")
                }

                EditorLabel { text: Studio.localized("Then") }
                ComboBox {
                    id: actionPicker
                    objectName: "actionPicker"
                    implicitHeight: 26
                    implicitWidth: 150
                    textRole: "text"
                    valueRole: "value"
                    font.pixelSize: Math.round(12.5 * Studio.textScale)
                    palette.button: row.colors.canvasTop
                    palette.buttonText: row.colors.ink
                    palette.window: row.colors.card
                    palette.windowText: row.colors.ink
                    palette.base: row.colors.card
                    palette.text: row.colors.ink
                    palette.light: row.colors.slot
                    palette.midlight: row.colors.slot
                    palette.mid: row.colors.cardBorder
                    palette.dark: row.colors.ink
                    palette.highlight: row.colors.accent
                    palette.highlightedText: row.colors.onInk
                    model: [
                        {"text": Studio.localized("Move to"), "value": "move"},
                        {"text": Studio.localized("Leave alone"), "value": "leaveAlone"},
                        {"text": Studio.localized("Keep name"), "value": "keepName"}
                    ]
                    currentIndex: ["move", "leaveAlone", "keepName"].indexOf(row.action)
                    Accessible.name: Studio.localized("Then")
                    onActivated: row.view.setRuleAction(row.ruleId, currentValue)
                }

                EditorLabel {
                    text: Studio.localized("Folder")
                    visible: row.action === "move"
                }
                EditorField {
                    objectName: "folderField"
                    onAccepted: row.save()
                    visible: row.action === "move"
                    text: row.folder
                    onTextEdited: row.folder = text
                    placeholderText: Studio.localized("Finance/Rides")
                    Accessible.name: Studio.localized("Folder")
                }
            }
        }
    }

    component EditorLabel: Text {
        font.pixelSize: Math.round(12.5 * Studio.textScale)
        color: EnvironmentValues.palette.muted
    }

    component EditorField: TextField {
        implicitWidth: 300
        implicitHeight: 26
        font.pixelSize: Math.round(12.5 * Studio.textScale)
        color: EnvironmentValues.palette.ink
        placeholderTextColor: EnvironmentValues.palette.muted
        leftPadding: 8
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        background: Rectangle {
            radius: 6
            color: EnvironmentValues.palette.canvasTop
            border.width: 1
            border.color: EnvironmentValues.palette.cardBorder
        }
    }

    // A borderless button: a word in the accent, or a symbol.
    component PlainButton: Button {
        id: plain
        property string symbol
        property color tint: EnvironmentValues.palette.accentText
        hoverEnabled: true
        padding: 2
        background: null
        contentItem: Item {
            implicitWidth: plain.symbol !== "" ? glyph.implicitWidth : word.implicitWidth
            implicitHeight: plain.symbol !== "" ? glyph.implicitHeight : word.implicitHeight
            opacity: plain.down ? 0.6 : 1
            SymbolIcon {
                id: glyph
                visible: plain.symbol !== ""
                name: plain.symbol
                size: 17
                color: plain.tint
            }
            Text {
                id: word
                visible: plain.symbol === ""
                text: plain.text
                font.pixelSize: Math.round(12.5 * Studio.textScale)
                font.weight: Font.DemiBold
                color: plain.tint
            }
        }
    }
}
