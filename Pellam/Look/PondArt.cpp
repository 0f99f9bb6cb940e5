// Painting the pond's water, caustics and koi.
#include "Look/PondArt.h"

#include <QHash>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>

namespace pellam::PondArt {
namespace {

// Draws a pond in code: still water with pads and a flower, a repeating light pattern, and the
// frames of a swimming fish. The water, caustics and koi frame functions build a text key from
// their arguments and hand it to keep with a function that draws, while find and store reach the
// one locked table of results. Those pictures start from surface, which sets the pixel size and
// lets the drawing work in points; when it gives a null picture, they return early instead of
// painting on it. The fish's body, tail, fins, spots and eyes all follow koiSpine, so they bend
// together.
constexpr double pi = std::numbers::pi;

// The lock guards the table, so values must not be touched without holding it. Values of different
// types share the table as std::any, so a key must stand for one type.
struct Kept
{
    std::mutex lock;
    QHash<QString, std::any> values;
};

// A local static is built on first use, and C++ makes that first call thread-safe, so the table
// exists whichever caller comes first.
Kept &kept()
{
    static Kept made;
    return made;
}

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// A number as its shortest exact decimal, always with a fractional part ("2.0", "1.5").
QString decimal(double value)
{
    // A whole number such as 2 prints as "2" and gets ".0" added; 1.5 stays as it is, and exponent
    // forms, infinities and NaN are left alone.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u"inf") && !text.contains(u"nan"))
        text += QStringLiteral(".0");
    return text;
}

QColor rgb(int r, int g, int b, double alpha = 1)
{
    QColor made(r, g, b);
    made.setAlphaF(float(alpha));
    return made;
}

// A clear picture of `size` points at `scale`, its pixel sides truncated; null when a side has no pixel.
QImage surface(QSizeF size, qreal scale)
{
    // NaN would slip through the range checks below, since every comparison with it is false.
    if (!std::isfinite(size.width() * scale) || !std::isfinite(size.height() * scale))
        return {};
    const double w = size.width() * scale;
    const double h = size.height() * scale;
    // Sides over 32768 pixels also give a null picture. The check comes before the casts to int,
    // because converting a double that int can't hold is undefined.
    if (w < 1 || h < 1 || w > 32768 || h > 32768)
        return {};
    QImage made(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (made.isNull())
        return {};
    // From here painters work in points: a 54 by 24 surface at scale 2 has 108 by 48 pixels but is
    // still drawn on as 54 by 24.
    made.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything translucent
    // is painted on it.
    made.fill(Qt::transparent);
    return made;
}

void begin(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A soft shadow under `shape`: the shape offset and faded out over `blur` points.
void shadow(QPainter &painter, const QPainterPath &shape, QPointF offset, double blur, const QColor &colour)
{
    painter.save();
    painter.translate(offset);
    QColor layer = colour;
    // Three passes at a third of the alpha add up to nearly the full colour in the middle: 0.12
    // gives three layers of 0.04, together about 0.115.
    layer.setAlphaF(colour.alphaF() / 3);
    for (int step = 3; step >= 1; --step) {
        // A stroke reaches half its width beyond the outline, so a blur of 4 spreads about 4, 2.7
        // and 1.3 points in the three passes, and the edge fades in steps.
        painter.setPen(QPen(layer, blur * step / 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(layer);
        painter.drawPath(shape);
    }
    painter.restore();
}

QImage drawWater(QSizeF size, qreal scale, bool dark)
{
    QImage made = surface(size, scale);
    if (made.isNull())
        return made;
    QPainter painter(&made);
    begin(painter);
    const double w = size.width();
    const double h = size.height();
    const QRectF pond = QRectF(0, 0, w, h).adjusted(0.06 * w, 0.1 * h, -0.06 * w, -0.1 * h);
    const double ew = pond.width();
    const double eh = pond.height();
    const QPointF centre = pond.center();

    painter.save();
    QPainterPath ellipse;
    ellipse.addEllipse(pond);
    // The clip is set before the painter moves, so it stays on the pond's ellipse while the body
    // of water is shifted up; what would rise over the top edge is cut off.
    painter.setClipPath(ellipse);
    const QColor deep = dark ? rgb(24, 21, 17) : rgb(211, 193, 157);
    const QColor rim = dark ? rgb(42, 37, 30) : rgb(233, 224, 204);
    QRadialGradient body(QPointF(0, 0), ew / 2);
    body.setColorAt(0, deep);
    body.setColorAt(0.42, rgb(deep.red(), deep.green(), deep.blue(), 0.95));
    body.setColorAt(0.8, rgb(rim.red(), rim.green(), rim.blue(), 0.85));
    body.setColorAt(1, rgb(rim.red(), rim.green(), rim.blue(), 0));
    painter.translate(centre.x(), centre.y() - 0.06 * eh);
    // The gradient is round, so it is drawn as a circle as wide as the pond and squashed to the
    // pond's height. The restore below must come before the rings and pads, which use unsquashed
    // points.
    painter.scale(1, eh / ew);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(QPointF(0, 0), ew / 2, ew / 2);
    painter.restore();

    const QColor ring = dark ? rgb(214, 161, 94) : rgb(169, 105, 45);
    painter.setBrush(Qt::NoBrush);
    for (const double m : {0.98, 0.8, 0.6}) {
        QColor stroke = ring;
        // Comparing doubles exactly works here because m is copied from the same literal; the
        // outermost ring is the stronger one.
        stroke.setAlphaF(m == 0.98 ? 0.12f : 0.07f);
        painter.setPen(QPen(stroke, 0.8));
        painter.drawEllipse(centre, 0.92 * m * ew / 2, 0.92 * m * eh / 2);
    }

    // Shared by the third pad and the lotus, so the flower moves with its pad. Pad positions
    // follow the pond's size, but their radii are fixed points, and they are no longer clipped, so
    // they may hang over the rim.
    const QPointF third(centre.x() + 0.3 * ew, centre.y() + 0.33 * eh);
    lilyPad(painter, QPointF(centre.x() - 0.4 * ew, centre.y() + 0.2 * eh), 30, 0.6, dark);
    lilyPad(painter, QPointF(centre.x() + 0.38 * ew, centre.y() - 0.28 * eh), 24, 2.4, dark);
    lilyPad(painter, third, 34, 4.1, dark);
    lotus(painter, third + QPointF(4, -6), 16, dark);
    lilyPad(painter, QPointF(centre.x() - 0.3 * ew, centre.y() - 0.31 * eh), 20, 1.2, dark);
    return made;
}

// Per-axis distance on the unit torus.
double around(double a, double b)
{
    // Expects both values in 0 to 1. For 0.05 and 0.95 the direct distance is 0.9, but the way
    // across the edge is 0.1, which is returned.
    const double d = std::abs(a - b);
    return std::min(d, 1 - d);
}

double fraction(double x)
{
    // Also brings negatives into range: -0.2 becomes 0.8, where std::fmod would keep the sign.
    return x - std::floor(x);
}

} // namespace

std::optional<std::any> detail::find(const QString &key)
{
    // Returns a copy made under the lock, so the caller's value stays valid when another thread
    // changes the table.
    Kept &cache = kept();
    const std::scoped_lock hold(cache.lock);
    const auto found = cache.values.constFind(key);
    if (found == cache.values.cend())
        return std::nullopt;
    return *found;
}

void detail::store(const QString &key, std::any value)
{
    Kept &cache = kept();
    const std::scoped_lock hold(cache.lock);
    // Replaces a value already under the key. The lock is free between a find and a store, so two
    // threads can both miss and both draw; the later store then wins.
    cache.values.insert(key, std::move(value));
}

QString waterKey(QSizeF size, qreal scale, bool dark)
{
    // A 300 by 200 pond in light at scale 2 gives "water300x200false2.0". Anything new that
    // changes the drawing must join the key, or different pictures would share an entry.
    return QStringLiteral("water%1x%2%3%4")
        .arg(int(size.width()))
        .arg(int(size.height()))
        .arg(flag(dark), decimal(scale));
}

QImage water(QSizeF size, qreal scale, bool dark)
{
    return keep<QImage>(waterKey(size, scale, dark), [&] { return drawWater(size, scale, dark); });
}

QImage caustics(QSizeF size, bool dark, bool flip)
{
    const QString key =
        QStringLiteral("caustics%1x%2%3%4").arg(int(size.width())).arg(int(size.height())).arg(flag(dark), flag(flip));
    return keep<QImage>(key, [&] {
        // The two seeds give two different patterns, so the flipped layer is not a copy of the
        // other.
        const QImage tile = causticTile(flip ? 11 : 5);
        QImage made = surface(size, 1);
        if (tile.isNull() || made.isNull())
            return QImage();
        QPainter painter(&made);
        begin(painter);
        // The 224 pixel tile is shrunk to 150 and repeated from the top left corner; no seam shows
        // because causticTile wraps at its edges.
        const QImage repeated = tile.scaled(150, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.fillRect(QRectF(QPointF(0, 0), size), QBrush(repeated));
        return made;
    });
}

QString koiKey(KoiLook look, bool dark)
{
    return (look == KoiLook::ogon ? QStringLiteral("koiogon") : QStringLiteral("koiyamabuki")) + flag(dark);
}

QList<QImage> koiFrames(KoiLook look, bool dark, int count)
{
    return keep<QList<QImage>>(koiKey(look, dark), [&] {
        QList<QImage> frames;
        for (int i = 0; i < count; ++i) {
            // Phases divide one full turn evenly and leave out the end, so the last frame leads
            // back into the first; with 16 frames each step is 22.5 degrees. A count of zero gives
            // an empty list.
            const QImage frame = koi(look, 2 * pi * i / count, dark);
            if (!frame.isNull())
                frames.append(frame);
        }
        return frames;
    });
}

QImage koiSheet()
{
    // Lays out four rows of 16 cells, light then dark and ogon before yamabuki in each, on the
    // water's deep colours. Cells are 128 by 56 pixels, so the sheet is 2048 by 224.
    constexpr int frames = 16;
    const QSize cell(2 * 64, 2 * 28);
    QImage sheet(cell.width() * frames, cell.height() * 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sheet);
    int row = 0;
    for (const bool dark : {false, true}) {
        for (const KoiLook look : {KoiLook::ogon, KoiLook::yamabuki}) {
            const QRect line(0, row * cell.height(), sheet.width(), cell.height());
            painter.fillRect(line, dark ? QColor(24, 21, 17) : QColor(211, 193, 157));
            const QList<QImage> swim = koiFrames(look, dark, frames);
            for (int f = 0; f < swim.size(); ++f)
                painter.drawImage(QRectF(f * cell.width() + 10, line.top() + 4, 108, 48), swim[f]);
            ++row;
        }
    }
    return sheet;
}

QPointF koiSpine(double phase, double u)
{
    // u runs from 0 at the nose, x 47, to 1 at the tail root, x 7. The swing grows with u squared,
    // so the nose stays still, the middle moves 1.05 points and the tail 4.2. Subtracting 4.2 u
    // makes the wave travel towards the tail as phase grows.
    return {47 - 40 * u, 12 + 4.2 * u * u * std::sin(phase - 4.2 * u)};
}

QImage koi(KoiLook look, double phase, bool dark)
{
    QImage made = surface(QSizeF(54, 24), 2);
    if (made.isNull())
        return made;
    QPainter painter(&made);
    begin(painter);
    constexpr int points = 28;
    // Here t runs the other way, from the tail at 0 to the nose at 1; the spots below are placed
    // in t as well.
    const auto spine = [&](double t) { return koiSpine(phase, 1 - t); };
    QList<QPointF> sideA;
    QList<QPointF> sideB;
    for (int i = 0; i <= points; ++i) {
        const double t = double(i) / points;
        const double u = 1 - t;
        // Half the body's width: 3.1 at the nose, widest just behind the head, then tapering to
        // 0.9 at the tail. The max keeps rounding from giving pow a negative base, which would be
        // NaN.
        const double w =
            u < 0.12 ? 3.1 + 2.6 * u / 0.12 : 5.7 * std::pow(std::max(1 - (u - 0.12) / 0.88, 0.0), 0.7) + 0.9;
        // The direction of the spine from points on both sides, held within its ends, where it
        // becomes one-sided. The floor on len prevents division by zero, and turning the direction
        // by a right angle gives the two edges.
        const QPointF d = spine(std::min(t + 0.02, 1.0)) - spine(std::max(t - 0.02, 0.0));
        const double len = std::max(std::hypot(d.x(), d.y()), 0.001);
        const QPointF at = spine(t);
        sideA.append({at.x() - w * d.y() / len, at.y() + w * d.x() / len});
        sideB.append({at.x() + w * d.y() / len, at.y() - w * d.x() / len});
    }
    QPainterPath outline;
    outline.moveTo(sideA.first());
    for (qsizetype i = 1; i < sideA.size(); ++i)
        outline.lineTo(sideA[i]);
    // The second edge is walked back from nose to tail, so the outline goes round the body once
    // instead of crossing itself.
    for (qsizetype i = sideB.size() - 1; i >= 0; --i)
        outline.lineTo(sideB[i]);
    outline.closeSubpath();

    const bool ogon = look == KoiLook::ogon;
    const QColor body = ogon ? rgb(244, 230, 196) : rgb(242, 162, 58);
    const QColor spots = ogon ? rgb(214, 161, 94) : rgb(233, 130, 42);
    const QColor fins = ogon ? rgb(255, 246, 224, 0.6) : rgb(247, 194, 122, 0.6);
    painter.setPen(Qt::NoPen);

    const double H = 12 + 4.2 * std::sin(phase - 4.2);
    const double I = 6 * std::sin(phase - 4.2);
    QPainterPath tail;
    tail.moveTo(7, H);
    tail.quadTo(2, H - 1 + I / 2, -2, H - 6 + I);
    tail.quadTo(1, H + I, -2, H + 6 + I);
    tail.quadTo(2, H + 1 + I / 2, 7, H);
    painter.fillPath(tail, fins);

    const double Q = koiSpine(phase, 0.22).y();
    // The fins beat twice per swim cycle, between 0.4 and 1.4 radians; a whole number of beats
    // keeps the frame loop closed.
    const double a = 0.9 + 0.5 * std::sin(2 * phase);
    for (const int side : {-1, 1}) {
        painter.save();
        // 38.2 is the spine's x at u = 0.22, the point whose height is Q. The two must change
        // together, or the fins leave the body.
        painter.translate(38.2, Q + side * 4.5);
        painter.rotate(side * a * 180 / pi);
        painter.setBrush(fins);
        painter.drawEllipse(QRectF(-6, -1.8, 6, 3.6));
        painter.restore();
    }

    painter.save();
    // Tail and fins are already painted, so the body covers their roots. The clip keeps the body
    // colour, spots and sheen inside the outline.
    painter.setClipPath(outline);
    painter.fillRect(QRectF(0, 0, 54, 24), body);
    struct Spot
    {
        double t, dy, r;
    };
    const QList<Spot> marks = ogon ? QList<Spot>{{0.86, 0, 4.6}, {0.55, 1.2, 5.4}, {0.3, -0.8, 3.6}}
                                   : QList<Spot>{{0.7, 0, 3.4}, {0.35, 0.4, 3.0}};
    painter.setBrush(spots);
    for (const Spot &mark : marks) {
        const QPointF at = koiSpine(phase, 1 - mark.t);
        painter.drawEllipse(QRectF(at.x() - 1.3 * mark.r, at.y() + mark.dy - mark.r, 2.6 * mark.r, 2 * mark.r));
    }
    QLinearGradient sheen(0, 6, 0, 14);
    sheen.setColorAt(0, rgb(255, 255, 255, 0.35));
    sheen.setColorAt(1, rgb(255, 255, 255, 0));
    painter.fillRect(QRectF(0, 6, 54, 8), sheen);
    painter.restore();

    // 44.2 is the spine's x at u = 0.07, so the eyes follow the head.
    const double Z = koiSpine(phase, 0.07).y();
    painter.setBrush(rgb(42, 31, 34, 0.85));
    painter.drawEllipse(QPointF(44.2, Z - 2.2), 0.7, 0.7);
    painter.drawEllipse(QPointF(44.2, Z + 2.2), 0.7, 0.7);
    // Darkens the body and eyes by a thin black layer; tail and fins outside the outline keep
    // their colour.
    if (dark)
        painter.fillPath(outline, rgb(0, 0, 0, 0.18));
    return made;
}

QImage causticTile(quint64 seed)
{
    constexpr quint64 multiplier = 6364136223846793005ULL;
    constexpr quint64 increment = 1442695040888963407ULL;
    constexpr int side = 224;
    quint64 state = seed * multiplier + increment;
    const auto draw = [&] {
        state = state * multiplier + increment;
        // Unsigned overflow wraps by definition, so a seed gives the same tile everywhere. The top
        // 53 bits, as many as a double holds exactly, become a number from 0 up to but not
        // including 1.
        return double(state >> 11) * 0x1.0p-53;
    };
    std::array<QPointF, 18> cells;
    for (QPointF &cell : cells) {
        const double x = draw();
        cell = {x, draw()};
    }
    QImage made(side, side, QImage::Format_RGBA8888_Premultiplied);
    if (made.isNull())
        return made;
    for (int y = 0; y < side; ++y) {
        auto *line = made.scanLine(y);
        const double v = double(y) / side;
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side;
            // Bends the cell borders into wavy lines. Each sine runs a whole number of cycles
            // across the tile, so opposite edges still meet; a fractional multiplier would show a
            // seam.
            const double px = fraction(u + 0.045 * std::sin(2 * pi * (2 * v + u)) + 0.02 * std::sin(10 * pi * v));
            const double py = fraction(v + 0.045 * std::sin(2 * pi * (2 * u - v)) + 0.02 * std::sin(8 * pi * u));
            // Any start above the largest wrapped distance, about 0.71, works. The loop keeps the
            // nearest and second nearest cell point.
            double first = 9;
            double second = 9;
            for (const QPointF &cell : cells) {
                const double d = std::hypot(around(px, cell.x()), around(py, cell.y()));
                if (d < first) {
                    second = first;
                    first = d;
                } else if (d < second) {
                    second = d;
                }
            }
            // Bright where two cells are equally near, which is on the border between them. A gap
            // of 0 gives 255, 0.013 gives 55, and 0.026 or more gives 0.
            const double glow = std::pow(std::max(1 - (second - first) / 0.026, 0.0), 2.2);
            const auto value = uchar(std::min(255 * glow, 255.0));
            // One value in all four channels is white at that opacity, as the premultiplied format
            // needs: a colour may not exceed its alpha.
            std::fill_n(line + 4 * x, 4, value);
        }
    }
    return made;
}

void lilyPad(QPainter &painter, QPointF at, double radius, double turn, bool dark)
{
    painter.save();
    painter.translate(at);
    // Set before the rotation, so points are turned first and flattened after: the notch can face
    // any way while the pad still lies flat.
    painter.scale(1, 0.56);
    painter.rotate(turn * 180 / pi);
    QPainterPath shape;
    shape.moveTo(0, 0);
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        // Leaves a notch of 0.56 radians, about 32 degrees, which the path closes through the
        // centre.
        const double angle = 0.28 + (2 * pi - 0.56) * i / steps;
        shape.lineTo(radius * std::cos(angle), radius * std::sin(angle));
    }
    shape.closeSubpath();
    const QColor fill = dark ? rgb(62, 82, 54) : rgb(141, 175, 114);
    shadow(painter, shape, QPointF(0, 2), 4, rgb(0, 0, 0, dark ? 0.4 : 0.12));
    painter.fillPath(shape, fill);
    painter.setClipPath(shape);
    QRadialGradient light(QPointF(0, 0), radius, QPointF(-0.2 * radius, -0.2 * radius), 0);
    light.setColorAt(0, dark ? rgb(88, 112, 73) : rgb(181, 206, 149));
    // Fades to the fill's own colour at zero alpha, so the highlight melts into the pad without a
    // tint of another colour.
    light.setColorAt(1, rgb(fill.red(), fill.green(), fill.blue(), 0));
    painter.fillPath(shape, light);
    QPainterPath veins;
    for (int k = 0; k <= 8; ++k) {
        // Nine veins from 0.5 to 2 pi - 0.5 stay clear of the notch, which ends at 0.28 on either
        // side.
        const double angle = 0.5 + k * (2 * pi - 1) / 8;
        veins.moveTo(0, 0);
        veins.lineTo(0.92 * radius * std::cos(angle), 0.92 * radius * std::sin(angle));
    }
    painter.setPen(QPen(rgb(255, 255, 255, dark ? 0.08 : 0.28), 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(veins);
    painter.restore();
}

void lotus(QPainter &painter, QPointF at, double size, bool dark)
{
    struct Ring
    {
        int petals;
        double length, spread;
        QColor colour;
    };
    // Painted from the longest, widest ring to the shortest, so inner petals cover the outer ones.
    const Ring rings[] = {
        {8, 1.0, 1.0, rgb(241, 224, 188)}, {6, 0.8, 0.7, rgb(247, 236, 211)}, {4, 0.55, 0.4, rgb(252, 246, 234)}};
    painter.save();
    painter.translate(at);
    for (const Ring &ring : rings) {
        QColor fill = ring.colour;
        if (dark)
            fill.setAlphaF(0.85f);
        for (int j = 0; j < ring.petals; ++j) {
            painter.save();
            // Fans the petals evenly about straight up: the outer ring spans 99 degrees to each
            // side, the inner about 40. A ring needs at least two petals, or this divides by zero.
            painter.rotate(ring.spread * 1.1 * pi * (double(j) / (ring.petals - 1) - 0.5) * 180 / pi);
            const double l = ring.length * size;
            QPainterPath petal;
            petal.moveTo(0, 0);
            petal.quadTo(0.32 * l, -l / 2, 0, -l);
            petal.quadTo(-0.32 * l, -l / 2, 0, 0);
            painter.fillPath(petal, fill);
            painter.strokePath(petal, QPen(rgb(169, 105, 46, 0.35), 0.5));
            painter.restore();
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgb(232, 176, 74));
    painter.drawEllipse(QRectF(-2.5, -3.5, 5, 3.5));
    painter.restore();
}

} // namespace pellam::PondArt
