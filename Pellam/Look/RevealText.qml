// A text, verbatim, that appears glyph by glyph when it comes on screen, after `delay` seconds.
import QtQuick
import Pellam.Look

GlyphReveal {
    id: root

    property real delay: 0

    color: EnvironmentValues.palette.ink
    font: Studio.font("", 14 * Studio.textScale)

    SequentialAnimation on progress {
        PauseAnimation { duration: root.delay * 1000 }
        NumberAnimation { from: 0; to: 1; duration: 900; easing.type: Easing.OutCubic }
    }
}
