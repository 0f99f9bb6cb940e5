// A small bold capitals label in a 46-point column: "BEFORE", "AFTER".
import QtQuick
import QtQuick.Layouts
import Pellam.Look

Text {
    property string label
    property color tint: EnvironmentValues.palette.muted

    width: 46
    Layout.preferredWidth: 46
    text: Studio.caps(label)
    font: Studio.font("HiraginoSans-W6", 10.5 * Studio.textScale)
    color: tint
    horizontalAlignment: Text.AlignLeft
    maximumLineCount: 1
    textFormat: Text.PlainText
}
