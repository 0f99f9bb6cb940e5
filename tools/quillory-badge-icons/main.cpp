// quillory-badge-icons OUTPUT: draws the file manager's blossom emblem and menu icon into OUTPUT, laid out as the
// hicolor icon theme's folders. Run at build time; its pictures are installed, the program is not.
#include "WidgetBlossom.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The blossom of side `size` centred at `centre`: each petal filled with one radial gradient, amber near the
// blossom's heart turning to gold at its rim, carried on past both radii.
void drawBloom(QPainter &painter, qreal size, QPointF centre)
{
    const QPointF heart(centre.x(), centre.y() - size / 2 + 0.526 * size);
    QRadialGradient fill(heart, 0.5 * size, heart, 0.1 * size);
    fill.setColorAt(0, QColor::fromRgbF(0.66f, 0.41f, 0.18f));
    fill.setColorAt(1, QColor::fromRgbF(0.85f, 0.65f, 0.36f));
    fill.setSpread(QGradient::PadSpread);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (const QPainterPath &petal : pellam::plumPetals(size, centre - QPointF(size / 2, size / 2)))
        painter.drawPath(petal);
}

// A transparent square of `points` a side at `scale` pixels a point, with `draw` drawing in points, origin top left.
template <typename Draw> QImage drawn(int points, int scale, Draw draw)
{
    QImage image(points * scale, points * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    draw(painter);
    return image;
}

// The emblem on sorted files: 32 points, a paper-white disc under a blossom of 27.
QImage emblem(int scale)
{
    return drawn(32, scale, [](QPainter &painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0.98f, 0.97f, 0.94f, 0.95f));
        painter.drawEllipse(QRectF(1, 1, 30, 30));
        drawBloom(painter, 27, QPointF(16, 16));
    });
}

// The menu icon: 16 points, the blossom alone at 15.5.
QImage menuIcon(int scale)
{
    return drawn(16, scale, [](QPainter &painter) { drawBloom(painter, 15.5, QPointF(8, 8)); });
}

bool save(const QImage &image, const QString &path)
{
    if (QDir().mkpath(path.section(u'/', 0, -2)) && image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "quillory-badge-icons: can't write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillory-badge-icons OUTPUT\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // hicolor has no folders for three times the size: the menu icon's third scale is the 48-pixel one.
    const bool saved = save(emblem(1), out + u"/32x32/emblems/emblem-quillory-sorted.png"_s) &&
                       save(emblem(2), out + u"/32x32@2/emblems/emblem-quillory-sorted.png"_s) &&
                       save(menuIcon(1), out + u"/16x16/actions/quillory-blossom.png"_s) &&
                       save(menuIcon(2), out + u"/16x16@2/actions/quillory-blossom.png"_s) &&
                       save(menuIcon(3), out + u"/48x48/actions/quillory-blossom.png"_s);
    return saved ? 0 : 1;
}
