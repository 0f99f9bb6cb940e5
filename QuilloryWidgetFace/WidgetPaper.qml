// The widget's background: paper top to paper bottom.
import QtQuick
import QuilloryWidgetFace

Rectangle {
    property bool dark: false

    gradient: Gradient {
        GradientStop { position: 0; color: WidgetPalette.tone(WidgetPalette.PaperTop, dark) }
        GradientStop { position: 1; color: WidgetPalette.tone(WidgetPalette.PaperBottom, dark) }
    }
}
