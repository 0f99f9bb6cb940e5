// The rename review: the blossom and title, one row per file with its name field, the status line and the two
// buttons, with petals when the names are applied. Every text and rule comes from `review` (C++ RenameReview); Return
// applies, Escape cancels, and the paper moves the window.
import QtQuick
import QtQuick.Controls as Controls
import Pellam.Look
import Pellam.Screens.Rename

FocusScope {
    id: root

    required property RenameReviewModel review
    readonly property var colors: EnvironmentValues.palette
    readonly property real textScale: Studio.textScale
    readonly property int fade: EnvironmentValues.animationsOff ? 0 : 200

    function face(size, weight) {
        const base = Studio.font("", size * textScale);
        return Qt.font({ family: base.family, pointSize: base.pointSize, weight: weight });
    }

    implicitWidth: 560
    implicitHeight: 290
    focus: true
    Keys.onEscapePressed: root.review.cancel()
    Keys.onReturnPressed: root.review.apply()
    Keys.onEnterPressed: root.review.apply()

    StudioCanvas {
        anchors.fill: parent
    }
    // The paper moves the window.
    DragHandler {
        target: null
        onActiveChanged: if (active && root.Window.window) root.Window.window.startSystemMove()
    }

    Column {
        id: content
        x: 22
        y: 30
        width: Math.max(root.width - 44, 520 - 44)
        height: Math.max(root.height - 50, 200 - 50)
        spacing: 14

        Row {
            id: header
            spacing: 10
            Bloom {
                anchors.verticalCenter: parent.verticalCenter
                size: 22
                open: true
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                CapsLabel {
                    label: root.review.texts.brand
                }
                MixedTitle {
                    objectName: "title"
                    before: root.review.texts.titleBefore
                    accent: root.review.texts.titleAccent
                    after: root.review.titleAfter
                    size: 22
                }
            }
        }

        ListView {
            id: list
            objectName: "files"
            width: parent.width
            height: parent.height - header.height - footer.height - 2 * parent.spacing
            clip: true
            spacing: 10
            topMargin: 6
            bottomMargin: 6
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            model: root.review.rows
            Controls.ScrollBar.vertical: Controls.ScrollBar { policy: Controls.ScrollBar.AsNeeded }

            delegate: Item {
                id: row
                required property int index
                required property url tile
                required property string was
                required property bool reading
                required property string name
                required property bool fits
                required property bool sealed

                width: list.width
                height: card.height

                StudioCard {
                    id: card
                    x: 2
                    width: parent.width - 4
                    height: 46 + 20
                    radius: 16

                    Item {
                        width: card.width
                        height: card.height

                        FileTile {
                            id: fileTile
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            url: row.tile
                            size: 46
                            Hanko {
                                objectName: "seal"
                                visible: row.sealed
                                x: parent.width - width + 5
                                y: parent.height - height + 5
                                text: root.review.texts.seal
                                size: 16
                                stamps: true
                            }
                        }
                        Column {
                            x: fileTile.x + fileTile.width + 12
                            width: card.width - x - 10 - (fitsLabel.visible ? fitsLabel.width + 12 : 0)
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Text {
                                width: parent.width
                                text: row.was
                                font: root.face(11, Font.Normal)
                                color: root.colors.muted
                                elide: Text.ElideMiddle
                                maximumLineCount: 1
                            }
                            Row {
                                visible: row.reading
                                height: 26
                                spacing: 8
                                DottedRing {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 13
                                    height: 13
                                    dots: 8
                                    spinning: row.reading
                                    color: root.colors.muted
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.review.texts.reading
                                    font: root.face(13, Font.Normal)
                                    color: root.colors.muted
                                }
                            }
                            Controls.TextField {
                                id: field
                                objectName: "nameField"
                                visible: !row.reading
                                opacity: row.reading ? 0 : 1
                                Behavior on opacity { NumberAnimation { duration: root.fade } }
                                width: parent.width
                                height: 26
                                text: row.name
                                placeholderText: root.review.texts.placeholder
                                font: Studio.font("HiraginoSans-W5", 14 * root.textScale)
                                color: root.colors.ink
                                leftPadding: 8
                                rightPadding: 8
                                topPadding: 0
                                bottomPadding: 0
                                verticalAlignment: TextInput.AlignVCenter
                                background: Rectangle {
                                    radius: 7
                                    color: root.colors.canvasTop
                                    border.width: 1
                                    border.color: field.activeFocus ? Qt.alpha(root.colors.accent, 0.6)
                                                                    : root.colors.cardBorder
                                }
                                onTextEdited: root.review.setName(row.index, text)
                                onAccepted: root.review.apply()
                                Keys.onEscapePressed: root.review.cancel()
                            }
                        }
                        Text {
                            id: fitsLabel
                            objectName: "fits"
                            visible: row.fits
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.review.texts.fits
                            font: root.face(11, Font.Medium)
                            color: root.colors.muted
                        }
                    }
                }
            }
        }

        Item {
            id: footer
            width: parent.width
            height: Math.max(cancel.implicitHeight, rename.implicitHeight)

            Text {
                objectName: "status"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - cancel.width - rename.width - 24
                text: root.review.status
                font: root.face(11.5, Font.Normal)
                color: root.colors.muted
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Behavior on text {
                    enabled: root.fade > 0
                    SequentialAnimation {
                        NumberAnimation { target: parent; property: "opacity"; to: 0; duration: root.fade / 2 }
                        PropertyAction {}
                        NumberAnimation { target: parent; property: "opacity"; to: 1; duration: root.fade / 2 }
                    }
                }
            }
            PillButton {
                id: cancel
                objectName: "cancel"
                anchors.right: rename.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: root.review.texts.cancel
                onClicked: root.review.cancel()
            }
            PillButton {
                id: rename
                objectName: "rename"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                prominent: true
                text: root.review.renameText
                enabled: root.review.canRename
                onClicked: root.review.apply()

                // The blossom before the words.
                Binding {
                    target: rename.contentItem
                    property: "leftPadding"
                    value: 15 + 7
                }
                Bloom {
                    x: rename.look.padding
                    anchors.verticalCenter: parent.verticalCenter
                    size: 15
                    open: true
                }
            }
        }
    }

    PetalShower {
        anchors.fill: parent
        trigger: root.review.finished ? 1 : 0
        style: "burst"
        count: 14
    }
}
