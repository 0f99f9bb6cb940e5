// The still water under the pond: a soft glow with three faint rings. Takes no clicks; hidden from accessibility.
import QtQuick
import Pellam.Look

Canvas {
    id: root

    readonly property var colors: EnvironmentValues.palette

    renderStrategy: Canvas.Immediate
    Accessible.ignored: true
    onColorsChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function tinted(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, colour.a * alpha)
    }
    function ellipse(context, fraction) {
        const w = width * fraction, h = height * fraction
        context.beginPath()
        context.ellipse((width - w) / 2, (height - h) / 2, w, h)
    }

    onPaint: {
        const context = getContext("2d")
        context.reset()
        // The glow is round; the canvas squashes it into the ellipse.
        context.save()
        context.scale(1, height / width)
        const glow = context.createRadialGradient(width / 2, width / 2, 0, width / 2, width / 2, width / 2)
        glow.addColorStop(0, colors.glow)
        glow.addColorStop(0.5, tinted(colors.glow, 0.55))
        glow.addColorStop(1, tinted(colors.glow, 0))
        context.fillStyle = glow
        context.beginPath()
        context.ellipse(0, 0, width, width)
        context.fill()
        context.restore()
        context.lineWidth = 0.8
        for (const ring of [[0.98, 0.16], [0.78, 0.11], [0.56, 0.08]]) {
            context.strokeStyle = tinted(colors.accent, ring[1])
            ellipse(context, ring[0])
            context.stroke()
        }
    }
}
