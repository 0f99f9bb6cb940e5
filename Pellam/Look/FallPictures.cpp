// Drawing the falling scenery's particle pictures.
#include "Look/FallPictures.h"

#include "Look/Sakura.h"
#include "Look/ScenePicture.h"

#include <QPainter>
#include <QRadialGradient>

namespace pellam {
namespace {

// Paints small particle pictures in code and hands them to QML by id. Each drawing function works
// in points on a transparent canvas through ScenePicture::render. A request reaches the provider,
// and squared parses its id, picks the drawing function and centres the result in a square.
// Nothing is kept between calls, so a repeated request draws again.
QColor rgb(double red, double green, double blue, double opacity = 1)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(opacity));
}

} // namespace

QImage FallPictures::petal(bool deep)
{
    return ScenePicture::render({26, 30}, scale, [deep](QPainter &painter) {
        painter.fillPath(GinkgoLeaf::path(QRectF(2, 2, 22, 26)),
                         deep ? rgb(0.773, 0.565, 0.212) : rgb(0.902, 0.753, 0.478));
        // A smaller, mostly transparent white copy of the shape lies on top as a highlight.
        painter.fillPath(GinkgoLeaf::path(QRectF(8, 8, 10, 10)), rgb(1, 1, 1, 0.22));
    });
}

QImage FallPictures::leaf(const QColor &colour)
{
    return ScenePicture::render({22, 40}, scale, [colour](QPainter &painter) {
        // Moves the origin to the leaf's base, so the outline grows upward through negative y,
        // from 38 down to a tip at 4.
        painter.translate(11, 38);
        QPainterPath outline(QPointF(0, 0));
        outline.cubicTo(9.3, -6.12, 6.3, -26.52, 0, -34);
        // Mirrors the first curve's control points, which keeps the two halves symmetrical.
        outline.cubicTo(-6.3, -26.52, -9.3, -6.12, 0, 0);
        outline.closeSubpath();
        painter.fillPath(outline, colour);
        // The vein starts just above the base and stops at 30.6 of the leaf's 34 points, short of
        // the tip.
        QPainterPath vein(QPointF(0, -1.36));
        vein.lineTo(0, -30.6);
        painter.strokePath(vein, QPen(rgb(1, 1, 1, 0.3), 0.7));
    });
}

QImage FallPictures::snow(bool dark)
{
    return ScenePicture::render({24, 24}, scale, [dark](QPainter &painter) {
        QPainterPath disc;
        disc.addEllipse(QRectF(4, 4, 16, 16));
        painter.fillPath(disc, Qt::white);
        // In the dark look the rim is still stroked, but with opacity 0, so it leaves no mark.
        painter.strokePath(disc, QPen(rgb(0.55, 0.5, 0.44, dark ? 0 : 0.55), 1.2));
    });
}

QImage FallPictures::firefly(bool dark)
{
    return ScenePicture::render({30, 30}, scale, [dark](QPainter &painter) {
        const QColor colour = dark ? rgb(1.0, 0.88, 0.45) : rgb(0.9, 0.62, 0.12);
        QRadialGradient glow(QPointF(15, 15), 15);
        QColor inner = colour;
        inner.setAlphaF(0.55f);
        QColor outer = colour;
        // The edge keeps the same hue at opacity 0, so the glow fades out without changing colour.
        outer.setAlphaF(0);
        glow.setColorAt(0, inner);
        glow.setColorAt(1, outer);
        QPainterPath halo;
        halo.addEllipse(QRectF(0, 0, 30, 30));
        painter.fillPath(halo, glow);
        QPainterPath core;
        core.addEllipse(QRectF(12.5, 12.5, 5, 5));
        painter.fillPath(core, colour);
    });
}

QImage FallPictures::squared(const QString &id)
{
    const QString kind = id.section(u'/', 0, 0);
    // Takes everything after the first slash, so "petal/deep/x" gives "deep/x" and matches no
    // picture.
    const QString which = id.section(u'/', 1);
    QImage picture;
    if (kind == u"petal" && (which == u"deep" || which == u"pale"))
        picture = petal(which == u"deep");
    else if (kind == u"snow" && (which == u"dark" || which == u"light"))
        picture = snow(which == u"dark");
    else if (kind == u"firefly" && (which == u"dark" || which == u"light"))
        picture = firefly(which == u"dark");
    else if (bool number = false; kind == u"leaf") {
        const int index = which.toInt(&number);
        // Rejects text that isn't a number as well as an index outside the colour list, which
        // would read past its end.
        if (number && index >= 0 && index < Leaf::autumn().size())
            picture = leaf(Leaf::autumn()[index]);
    }
    if (picture.isNull())
        return {};
    // Particles are square: the picture keeps its shape in the middle of one.
    picture.setDevicePixelRatio(1);
    // Sizes are in pixels from here on, with the ratio set to 1. A petal of 26 × 30 points is 52 ×
    // 60 pixels, so the square is 60 wide and the petal is drawn at x 4, y 0.
    const int side = std::max(picture.width(), picture.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage(QPoint((side - picture.width()) / 2, (side - picture.height()) / 2), picture);
    // Painting has to end before the image itself is changed and returned.
    painter.end();
    // Puts the ratio back, so 60 pixels count as 30 points again.
    square.setDevicePixelRatio(scale);
    return square;
}

QString FallPictures::source(const QString &id)
{
    return QStringLiteral("image://%1/%2").arg(QLatin1String(FallPictureProvider::name), id);
}

QImage FallPictureProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    QImage picture = FallPictures::squared(id);
    // Reports pixels, not points, and 0 × 0 for an unknown id. The requested size is ignored.
    if (size)
        *size = picture.size();
    return picture;
}

} // namespace pellam
