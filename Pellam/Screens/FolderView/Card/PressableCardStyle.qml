// A card's press: its content sinks a little while `pressed` and springs back on release.
import QtQuick
import Pellam.Look
import Pellam.Screens.FolderView.Card

Item {
    property bool pressed: false

    scale: CardPress.scale(pressed)
    Behavior on scale { SpringMotion { spring: Studio.springs.snap } }
}
