// The heading over a column of cards: a serif word over a short accent line that fades out.
import QtQuick
import Pellam.Look

Column {
    id: root

    property string text

    spacing: 7
    Accessible.role: Accessible.Heading
    Accessible.name: label.text

    Text {
        id: label
        text: Studio.localized(root.text)
        font: Studio.font("HiraMinProN-W3", 18)
        color: EnvironmentValues.palette.serif
    }
    Rectangle {
        width: 64
        height: 1.5
        radius: height / 2
        Accessible.ignored: true
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Qt.rgba(root.EnvironmentValues.palette.accent.r, root.EnvironmentValues.palette.accent.g,
                               root.EnvironmentValues.palette.accent.b, 0.7)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(root.EnvironmentValues.palette.accent.r, root.EnvironmentValues.palette.accent.g,
                               root.EnvironmentValues.palette.accent.b, 0)
            }
        }
    }
}
