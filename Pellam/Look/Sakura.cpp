// The cherry branch's tables and drawing, and the scenery's small outlines.
#include "Look/Sakura.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace pellam {
namespace {

// Keeps the branch's shapes as constant tables in its own space and turns them into filled and
// stroked paths. A limb's few points go through smooth, which threads a curve through them, then
// stroke, which gives the curve a tapering width, and drawLimb fills the result; limb searches the
// same curves to find the one nearest a point. Blossoms and buds are drawn around the painter's
// origin, so the caller moves the painter to their place first.
QColor rgb(qreal red, qreal green, qreal blue, qreal opacity = 1)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(opacity));
}

QColor white(qreal level, qreal opacity = 1)
{
    return rgb(level, level, level, opacity);
}

qreal distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The first of the points nearest to `point`, searching from the start.
QPointF nearestOf(const QList<QPointF> &points, QPointF point)
{
    return *std::min_element(points.begin(), points.end(),
                             [point](QPointF a, QPointF b) { return distance(a, point) < distance(b, point); });
}

QPen linePen(const QColor &colour, qreal width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Points given as fractions of `rect`.
struct Fitted
{
    QRectF rect;
    QPointF operator()(qreal a, qreal b) const { return {rect.x() + a * rect.width(), rect.y() + b * rect.height()}; }
};

void drawStalk(QPainter &painter, QPointF from, QPointF to, const QColor &colour)
{
    QPainterPath stalk(from);
    // The control point is the middle of the stalk shifted at right angles by a fifth of its
    // length, which bows it. From (0, 0) to (0, 10) it is (2, 5), and the curve passes through (1,
    // 5).
    const QPointF control((from.x() + to.x()) / 2 + (to.y() - from.y()) * 0.2,
                          (from.y() + to.y()) / 2 - (to.x() - from.x()) * 0.2);
    stalk.quadTo(control, to);
    painter.strokePath(stalk, linePen(colour, 0.9));
}

void drawSnow(QPainter &painter, const SakuraLimb &limb, bool dark)
{
    // The last point is left out, so the snow stops short of the tip, and a limb needs three
    // points to leave stroke its two. At the root of limb 0, 10 wide, the snow's line is raised by
    // 3 and is 6.2 wide, so it stands just above the bark and leaves the lower half bare.
    QList<QPointF> top;
    for (qsizetype i = 0; i + 1 < limb.points.size(); ++i)
        top.append(limb.points[i] - QPointF(0, 0.3 * limb.width));
    const QPainterPath cap = Sakura::stroke(top, 0.62 * limb.width, std::max(1.4 * limb.tip, 1.2));
    painter.fillPath(cap, Sakura::snow(dark));
    painter.strokePath(cap, QPen(rgb(0.6, 0.56, 0.5, dark ? 0.2 : 0.35), 0.7));
}

} // namespace

const QList<QColor> &Leaf::autumn()
{
    static const QList<QColor> colours{rgb(0.773, 0.565, 0.212), rgb(0.851, 0.682, 0.341), rgb(0.698, 0.478, 0.173),
                                       rgb(0.902, 0.753, 0.478)};
    return colours;
}

const QList<QColor> &Leaf::summer()
{
    static const QList<QColor> colours{rgb(0.42, 0.62, 0.3), rgb(0.52, 0.7, 0.34), rgb(0.34, 0.53, 0.27)};
    return colours;
}

QPainterPath SnowCrystal::path(qreal radius)
{
    QPainterPath path;
    for (int k = 0; k < 6; ++k) {
        const qreal a = k * M_PI / 3;
        path.moveTo(0, 0);
        path.lineTo(radius * std::cos(a), radius * std::sin(a));
        // Side strokes leave the arm at 0.55 of its length and reach 0.55 + 0.32 × cos 45° ≈ 0.78
        // along it, short of the arm's tip.
        const QPointF branch(0.55 * radius * std::cos(a), 0.55 * radius * std::sin(a));
        for (const qreal side : {a - M_PI / 4, a + M_PI / 4}) {
            path.moveTo(branch);
            path.lineTo(branch + 0.32 * radius * QPointF(std::cos(side), std::sin(side)));
        }
    }
    return path;
}

QPainterPath SakuraPetal::path(const QRectF &rect)
{
    const Fitted at{rect};
    // The outline climbs the left side, dips to the notch and comes down the right as a mirror
    // image, each x becoming 1 − x, so a change to one side needs its match on the other.
    QPainterPath path(at(0.5, 1));
    path.cubicTo(at(0.16, 0.88), at(-0.06, 0.55), at(0.06, 0.3));
    path.quadTo(at(0.16, 0), at(0.4, 0.02));
    path.lineTo(at(0.5, 0.15));
    path.lineTo(at(0.6, 0.02));
    path.quadTo(at(0.84, 0), at(0.94, 0.3));
    path.cubicTo(at(1.06, 0.55), at(0.84, 0.88), at(0.5, 1));
    path.closeSubpath();
    return path;
}

QPainterPath GinkgoLeaf::path(const QRectF &rect)
{
    const Fitted at{rect};
    QPainterPath path(at(0.5, 0.66));
    path.quadTo(at(0.08, 0.52), at(0.02, 0.2));
    path.quadTo(at(0.16, 0), at(0.45, 0.06));
    path.lineTo(at(0.5, 0.24));
    path.lineTo(at(0.55, 0.06));
    path.quadTo(at(0.84, 0), at(0.98, 0.2));
    path.quadTo(at(0.92, 0.52), at(0.5, 0.66));
    path.closeSubpath();
    const qreal corner = 0.025 * rect.width();
    path.addRoundedRect(QRectF(at(0.475, 0.62), QSizeF(0.05 * rect.width(), 0.38 * rect.height())), corner, corner);
    return path;
}

const std::array<SakuraLimb, 5> &Sakura::limbs()
{
    // Limb 0 must stay first: the others start on or close to its curve, and drawLimb picks knots
    // and snow by index. Its root at x 590 lies beyond the right edge of the space, so the branch
    // comes in from outside the picture.
    static const std::array<SakuraLimb, 5> table{{
        {{{590, -10}, {510, 20}, {410, 38}, {300, 44}, {200, 60}, {112, 70}, {34, 92}}, 10, 1.2},
        {{{436, 35}, {396, 16}, {356, 6}}, 3.4, 0.9},
        {{{252, 52}, {234, 78}, {216, 102}}, 3.0, 0.8},
        {{{180, 63}, {156, 44}, {130, 32}}, 2.6, 0.8},
        {{{112, 70}, {100, 94}, {92, 114}}, 2.2, 0.7},
    }};
    return table;
}

const std::array<SakuraBlossom, 12> &Sakura::blossoms()
{
    static constexpr std::array<SakuraBlossom, 12> table{{
        {{356, 7}, 13, 0.3},
        {{380, 26}, 10, 1.4},
        {{480, 46}, 12, 1.2},
        {{410, 56}, 14, 2.4},
        {{216, 104}, 14, 2.1},
        {{238, 86}, 10, 0.9},
        {{130, 32}, 12, 1.7},
        {{152, 52}, 9, 0.2},
        {{92, 115}, 11, 0.6},
        {{36, 92}, 13, 2.6},
        {{60, 76}, 9, 1.0},
        {{300, 60}, 11, 2.9},
    }};
    return table;
}

const std::array<SakuraBud, 6> &Sakura::buds()
{
    static constexpr std::array<SakuraBud, 6> table{{
        {{330, 2}, -0.5},
        {{268, 40}, 0.3},
        {{446, 56}, 0.4},
        {{190, 46}, -0.3},
        {{16, 102}, 0.6},
        {{112, 100}, 0.2},
    }};
    return table;
}

QColor Sakura::bark(bool dark)
{
    return dark ? rgb(0.62, 0.53, 0.4, 0.75) : rgb(0.17, 0.15, 0.12, 0.86);
}

QColor Sakura::snow(bool dark)
{
    return white(dark ? 0.94 : 1);
}

QList<QPointF> Sakura::smooth(const QList<QPointF> &points)
{
    const qsizetype n = points.size();
    QList<QPointF> smoothed;
    smoothed.reserve(10 * (n - 1) + 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF p0 = points[std::max<qsizetype>(i - 1, 0)];
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        const QPointF p3 = points[std::min(i + 2, n - 1)];
        for (int step = 0; step < 10; ++step) {
            // At t = 0 the formula gives p1 itself, so the curve passes through the given points.
            // t stops at 0.9 because the next segment starts with p2; the final point has no next
            // segment and is appended after the loop. Seven points give 61 samples.
            const qreal t = step / 10.0;
            smoothed.append(0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                                   (3 * p1 - p0 - 3 * p2 + p3) * t * t * t));
        }
    }
    smoothed.append(points.last());
    return smoothed;
}

QPainterPath Sakura::stroke(const QList<QPointF> &through, qreal from, qreal to)
{
    const QList<QPointF> q = smooth(through);
    const qsizetype m = q.size();
    QList<QPointF> left, right;
    for (qsizetype i = 0; i < m; ++i) {
        // From 0 at the root to 1 at the tip. A single sample would make this 0 / 0, hence the
        // need for two points.
        const qreal u = qreal(i) / qreal(m - 1);
        const QPointF d = q[std::min(i + 1, m - 1)] - q[std::max<qsizetype>(i - 1, 0)];
        // Neighbours that coincide would give a length of 0; the floor keeps the divisions below
        // finite.
        const qreal length = std::max(std::hypot(d.x(), d.y()), 0.001);
        // The ripple is at most 12% and fades towards the tip; it is 0 at both ends, which get
        // exactly the widths asked for. Limb 0 at u = 0.5: 10 − 8.8 × 0.574 ≈ 4.95, times a ripple
        // of about 0.95, is 4.7 wide, or 2.35 each side.
        const qreal half = (1 + (1 - u) * 0.12 * std::sin(23 * u)) * 0.5 * (from + (to - from) * std::pow(u, 0.8));
        const QPointF normal(-d.y() / length, d.x() / length);
        left.append(q[i] + half * normal);
        right.append(q[i] - half * normal);
    }
    QPainterPath path(left.first());
    for (qsizetype i = 1; i < m; ++i)
        path.lineTo(left[i]);
    // Back along the other side from tip to root, so the outline runs round the limb instead of
    // cutting across it.
    for (qsizetype i = m - 1; i >= 0; --i)
        path.lineTo(right[i]);
    path.closeSubpath();
    return path;
}

int Sakura::limb(QPointF nearest)
{
    int best = 0;
    qreal bestDistance = qInf();
    for (int index = 0; index < int(limbs().size()); ++index) {
        const qreal closest = distance(nearestOf(smooth(limbs()[index].points), nearest), nearest);
        // Strictly closer, so a tie stays with the earlier limb: (112, 70) is both a point of limb
        // 0 and the root of limb 4, and gives 0.
        if (closest < bestDistance) {
            best = index;
            bestDistance = closest;
        }
    }
    return best;
}

void Sakura::drawLimb(int index, QPainter &painter, bool dark, Season season, const QList<QPointF> &stalks)
{
    const SakuraLimb &limb = limbs()[index];
    const QColor bark = Sakura::bark(dark);
    QColor stalkColour = bark;
    stalkColour.setAlphaF(bark.alphaF() * 0.75f);
    const QList<QPointF> smoothed = smooth(limb.points);
    for (const QPointF stalk : stalks) {
        const QPointF origin = nearestOf(smoothed, stalk);
        if (distance(origin, stalk) > 3)
            drawStalk(painter, origin, stalk, stalkColour);
    }
    painter.fillPath(stroke(limb.points, limb.width, limb.tip), bark);
    if (index == 0) {
        // The knots sit on the roots of limbs 1, 2 and 3: 433 + 3 and 32.6 + 2.4 make (436, 35).
        // They show although they have the bark's own colour because it is translucent: two coats
        // at 0.86 cover 1 − 0.14² ≈ 0.98. An opaque bark would hide them.
        for (const QRectF knot : {QRectF(433, 32.6, 6, 4.8), QRectF(249, 49.6, 6, 4.8), QRectF(177, 60.6, 6, 4.8)}) {
            QPainterPath ellipse;
            ellipse.addEllipse(knot);
            painter.fillPath(ellipse, bark);
        }
    }
    if (season == Season::winter && index <= 2)
        drawSnow(painter, limb, dark);
}

void Sakura::drawBlossom(qreal radius, qreal turn, QPainter &painter, bool dark)
{
    const qreal r = radius;
    const QPen edge(rgb(0.722, 0.541, 0.29, dark ? 0.35 : 0.45), 0.55);
    QLinearGradient fill(0, -r, 0, 0);
    fill.setColorAt(0, rgb(1, 0.992, 0.973));
    fill.setColorAt(0.5, rgb(0.965, 0.922, 0.839));
    fill.setColorAt(1, rgb(0.914, 0.827, 0.659));
    const QPainterPath petal = SakuraPetal::path(QRectF(-0.48 * r, -r, 0.96 * r, 1.02 * r));
    for (int k = 0; k < 5; ++k) {
        // Each petal turns from the painter's original state; without the restore the angles would
        // add up.
        painter.save();
        painter.rotate(qRadiansToDegrees(turn + k * 2 * M_PI / 5));
        painter.fillPath(petal, fill);
        painter.strokePath(petal, edge);
        painter.restore();
    }
    QPainterPath heart;
    heart.addEllipse(QPointF(0, 0), 0.2 * r, 0.2 * r);
    painter.fillPath(heart, rgb(0.698, 0.478, 0.173));
    const QPen stamen(rgb(0.612, 0.416, 0.165, 0.8), 0.5);
    for (int j = 0; j < 8; ++j) {
        const qreal a = turn + j * M_PI / 4;
        const QPointF end = 0.36 * r * QPointF(std::cos(a), std::sin(a));
        QPainterPath line(QPointF(0, 0));
        line.lineTo(end);
        painter.strokePath(line, stamen);
        QPainterPath anther;
        anther.addEllipse(end, 0.8, 0.8);
        painter.fillPath(anther, rgb(0.93, 0.7, 0.3));
    }
}

void Sakura::drawBud(qreal turn, QPainter &painter, bool dark, Season season)
{
    // The turn stays on the painter, so a caller with more to draw saves and restores around this
    // call.
    painter.rotate(qRadiansToDegrees(turn));
    const auto ellipse = [&painter](const QRectF &rect, const QColor &colour) {
        QPainterPath path;
        path.addEllipse(rect);
        painter.fillPath(path, colour);
    };
    if (season == Season::winter) {
        ellipse(QRectF(-2.4, -5, 4.8, 7), rgb(0.42, 0.325, 0.251, dark ? 0.8 : 0.9));
        ellipse(QRectF(-2.6, -6.4, 5.2, 3), snow(dark));
        return;
    }
    ellipse(QRectF(-2.2, 0, 4.4, 4), rgb(0.42, 0.5, 0.32, dark ? 0.7 : 0.8));
    ellipse(QRectF(-3.2, -6.5, 6.4, 9), rgb(0.788, 0.604, 0.353));
}

} // namespace pellam
