// The pill-shaped button of every screen: ink-filled when prominent, a card otherwise; it lifts under the pointer
// and sinks while pressed, moving with the snap spring. The capsule draws itself; its shadow only adds to it.
import QtQuick
import QtQuick.Templates as T
import Pellam.Look

T.Button {
    id: control

    property bool prominent: false
    property bool large: false
    // A symbol drawn before the text; none when empty.
    property string symbol
    // The open blossom mark drawn before the text instead of a symbol.
    property bool blooms: false
    readonly property var look: Studio.pill(prominent, large, hovered, pressed, enabled, EnvironmentValues.dark,
                                            shadow.drawn)

    hoverEnabled: true
    implicitWidth: label.implicitWidth + 2 * look.padding
    implicitHeight: look.height
    opacity: look.opacity
    scale: look.scale
    transform: Translate {
        y: control.look.lift
        Behavior on y { SpringMotion { spring: Studio.springs.snap } }
    }
    Behavior on scale { SpringMotion { spring: Studio.springs.snap } }

    contentItem: Text {
        id: label
        text: control.text
        leftPadding: control.symbol !== "" ? glyph.width + 5 : (control.blooms ? mark.width + 7 : 0)
        font: Studio.font("HiraginoSans-W6", control.look.fontSize)
        color: control.look.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {
        SoftShadow {
            id: shadow
            anchors.fill: capsule
            source: capsule
            verticalOffset: control.look.shadowY
            radius: control.look.shadowRadius
            color: control.look.shadow
        }
        Rectangle {
            id: capsule
            objectName: "capsule"
            anchors.fill: parent
            radius: height / 2
            color: control.look.fill
            border.width: 1
            border.color: control.look.border
        }
        SymbolIcon {
            id: glyph
            visible: control.symbol !== ""
            name: control.symbol
            size: control.look.fontSize + 2
            color: control.look.label
            x: control.look.padding
            anchors.verticalCenter: parent.verticalCenter
        }
        Bloom {
            id: mark
            visible: control.blooms
            width: 15
            height: 15
            size: 15
            open: true
            x: control.look.padding
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
