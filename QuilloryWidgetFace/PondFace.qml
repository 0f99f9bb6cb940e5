// The widget's face: the waiting count and what was sorted this week, and in the wide face the next items due.
import QtQuick
import QuilloryWidgetFace
import QtQuick.Layouts

Item {
    id: face

    // As WidgetFaceText.toVariant() gives it.
    property var snapshot: ({ waiting: 0, sortedToday: 0, sortedThisWeek: 0, comingUp: [] })
    property bool wide: false
    property bool dark: false

    readonly property color ink: WidgetPalette.tone(WidgetPalette.Ink, dark)
    readonly property color muted: WidgetPalette.tone(WidgetPalette.Muted, dark)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 16

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillHeight: true
            Layout.fillWidth: !face.wide
            spacing: 6

            RowLayout {
                spacing: 6
                WidgetBloom {
                    bloomSize: 18
                    dark: face.dark
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                }
                Text {
                    text: WidgetFaceText.brand()
                    font.pointSize: WidgetFaceText.pointSize(9)
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1.4
                    color: face.muted
                }
            }
            Item {
                Layout.fillHeight: true
            }
            Text {
                objectName: "waitingCount"
                text: face.snapshot.waiting
                font.family: WidgetFaceText.serifFamily()
                font.pointSize: WidgetFaceText.pointSize(44)
                color: face.ink
                // Shrinks to half its size to fit, then is cut; never wraps.
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: WidgetFaceText.pointSize(22)
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.maximumWidth: face.width
            }
            Text {
                objectName: "waitingLine"
                text: WidgetFaceText.waitingLine(face.snapshot.waiting)
                font.pointSize: WidgetFaceText.pointSize(12)
                font.weight: Font.Medium
                color: WidgetPalette.tone(WidgetPalette.Bronze, face.dark)
            }
            Text {
                text: WidgetFaceText.sortedLine(face.snapshot.sortedThisWeek)
                font.pointSize: WidgetFaceText.pointSize(11)
                color: face.muted
            }
        }
        Rectangle {
            objectName: "divider"
            visible: face.wide
            color: face.muted
            opacity: 0.2
            Layout.preferredWidth: 0.5
            Layout.fillHeight: true
        }
        DueList {
            objectName: "dueList"
            visible: face.wide
            items: WidgetFaceText.leading(face.snapshot.comingUp, 3)
            title: WidgetFaceText.comingUp()
            dark: face.dark
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
