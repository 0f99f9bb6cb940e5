// A number animation that moves like one of the look's springs: SpringMotion { spring: Studio.springs.snap }.
import QtQuick
import Pellam.Look

NumberAnimation {
    property QtObject spring: Studio.springs.settle

    duration: spring.duration
    easing: spring.easing
}
