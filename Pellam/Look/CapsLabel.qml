// Small capitals: the localised text upper-cased, at a fixed size that the text scale does not change.
import QtQuick
import Pellam.Look

Text {
    property string label
    property color tint: EnvironmentValues.palette.muted

    text: Studio.caps(label)
    font: Studio.font("HiraginoSans-W5", 9.5, 1.6)
    color: tint
    maximumLineCount: 1
    wrapMode: Text.NoWrap
}
