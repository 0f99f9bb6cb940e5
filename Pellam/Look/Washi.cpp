// Drawing the paper tiles. Both are drawn in a y-up space (origin at the bottom-left corner), so the painter is
// flipped once; shapes that cross the edge are cut off there.
#include "Look/Washi.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace pellam {
namespace {

constexpr int fibreSide = 320;
// One column step and two row steps of `Seigaiha::tile` make these 104 and 52 pixels, so the
// pattern meets itself at the edges; change them together.
constexpr int waveWidth = 104;
constexpr int waveHeight = 52;

// A transparent tile drawn by `draw` with y growing upwards; null when the image cannot be made.
template <typename Draw> QImage drawnUpwards(int width, int height, Draw draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds uninitialised pixels, so it is cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Together the two calls send y to `height - y`: in a tile 52 high, y = 0 lands on the bottom
    // edge and y = 52 on the top.
    painter.translate(0, height);
    painter.scale(1, -1);
    draw(painter);
    return image;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

double WashiRandom::next()
{
    // The unsigned product wraps modulo 2^64, which the generator relies on. The upper 53 bits fit
    // a double exactly, so the largest result is 1 - 2^-53.
    m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
    return double(m_state >> 11) / double(1ull << 53);
}

WashiSpeck WashiSpeck::draw(WashiRandom &random)
{
    // The order of these four draws is part of the picture: swapping two changes this speck and
    // what is drawn after it.
    const double x = fibreSide * random.next();
    const double y = fibreSide * random.next();
    const double alpha = 0.025 + 0.05 * random.next();
    const double diameter = 0.4 + 0.9 * random.next();
    return {QRectF(x, y, diameter, diameter), alpha};
}

namespace WashiPaper {

QImage tile(const QColor &fibre)
{
    return drawnUpwards(fibreSide, fibreSide, [&fibre](QPainter &painter) {
        // Each tile starts a fresh generator; the specks use its first 10400 numbers and each
        // thread the next eight.
        WashiRandom random;
        painter.setPen(Qt::NoPen);
        for (int index = 0; index < 2600; ++index) {
            const WashiSpeck speck = WashiSpeck::draw(random);
            painter.setBrush(withAlpha(fibre, speck.alpha));
            painter.drawEllipse(speck.ellipse);
        }
        painter.setBrush(Qt::NoBrush);
        for (int index = 0; index < 150; ++index) {
            const double x = fibreSide * random.next();
            const double y = fibreSide * random.next();
            const double a = random.next();
            const double b = random.next();
            const double length = 10 + 46 * random.next();
            const double bend = 14 * (random.next() - 0.5);
            const double alpha = 0.05 + 0.07 * random.next();
            const double width = 0.35 + 0.6 * random.next();
            // `a` tilts the thread by up to 0.8 radians either way, and about three in ten get a
            // quarter turn: a = 0.75, b = 0.8 gives 0.4 + 1.571 = 1.971.
            const double angle = 1.6 * (a - 0.5) + (b >= 0.7 ? std::numbers::pi / 2 : 0);
            const QPointF end(x + length * std::cos(angle), y + length * std::sin(angle));
            QPainterPath fibrePath(QPointF(x, y));
            // The control point is the chord's middle moved sideways by `bend`, so the curve
            // itself leaves the chord by half of that, at most 3.5 pixels.
            fibrePath.quadTo(
                QPointF((x + end.x()) / 2 - bend * std::sin(angle), (y + end.y()) / 2 + bend * std::cos(angle)), end);
            painter.setPen(QPen(withAlpha(fibre, alpha), width, Qt::SolidLine, Qt::RoundCap));
            painter.drawPath(fibrePath);
        }
    });
}

const QImage &forAppearance(bool dark)
{
    if (dark) {
        static const QImage night = tile(Qt::white);
        return night;
    }
    static const QImage day = tile(QColor::fromRgbF(0.35f, 0.35f, 0.35f));
    return day;
}

} // namespace WashiPaper

namespace Seigaiha {

QImage tile(const QColor &ring)
{
    return drawnUpwards(waveWidth, waveHeight, [&ring](QPainter &painter) {
        constexpr double radius = 52;
        // Upper rows come first, so each lower row covers the feet of the one above.
        for (int row = 4; row >= -2; --row) {
            for (int column = -1; column <= 2; ++column) {
                // In C++ -1 % 2 is -1, so the test against 0 also shifts the odd rows below zero.
                const QPointF centre(104.0 * column + (row % 2 != 0 ? 52 : 0), 26.0 * row);
                // Clearing the whole disc first keeps the rings of the scales behind from showing
                // through.
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::black);
                painter.drawEllipse(centre, radius, radius);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter.setPen(QPen(ring, 1.6));
                painter.setBrush(Qt::NoBrush);
                for (double share : {0.94, 0.72, 0.5, 0.28})
                    painter.drawEllipse(centre, radius * share, radius * share);
            }
        }
    });
}

const QImage &forAppearance(bool dark)
{
    if (dark) {
        static const QImage night = tile(QColor::fromRgbF(0.9f, 0.76f, 0.5f));
        return night;
    }
    static const QImage day = tile(QColor::fromRgbF(0.6f, 0.42f, 0.2f));
    return day;
}

} // namespace Seigaiha

} // namespace pellam
