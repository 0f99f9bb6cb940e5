// Seeding, moving and drawing the particles of a shower, and its start and end.
#include "Look/PetalShower.h"

#include "Look/EnvironmentValues.h"
#include "Look/FrameTicker.h"
#include "Look/Sakura.h"
#include "Look/SceneryClock.h"
#include "Look/SceneryEnvironment.h"

#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace pellam {
namespace {

constexpr int framesPerSecond = 120;
// Opacity at or below which a particle is not drawn.
constexpr double visible = 0.01;

// Uniform over the closed range, from the generator's raw output, so that a seed gives the same particles with
// every standard library.
double uniform(std::mt19937 &random, double low, double high)
{
    // Dividing by the generator's largest value makes both ends reachable: a raw 0 gives `low`,
    // the maximum gives `high`.
    return low + (high - low) * (double(random()) / double(std::mt19937::max()));
}

int wholeIn(std::mt19937 &random, int low, int high)
{
    // Both ends are included: for -50 and 50 the remainder by 101 runs from 0 to 100. `high` must
    // not be below `low`.
    return low + int(random() % quint32(high - low + 1));
}

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

double rem(double value)
{
    return std::fmod(value, 1.0);
}

QColor rgb(double red, double green, double blue, double opacity = 1)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(opacity));
}

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

// Multipliers place() applies to the motion for the season; `length` counts in lengthOf() for the
// shower style only. A petal of speed 150 has fallen 332 points after 2 seconds at gravity 1, and
// about 139 at winter's 0.42.
struct SeasonFactors
{
    double gravity;
    double sway;
    double drift;
    double length;
};

SeasonFactors factorsOf(Season season)
{
    switch (season) {
    case Season::winter:
        return {0.42, 0.8, 0.4, 1.35};
    case Season::autumn:
        return {0.7, 1.5, 1, 1.15};
    // Summer lands here too; its different motion is chosen in place(), not by these factors.
    default:
        return {1, 1, 1, 1};
    }
}

void fillCircle(QPainter &painter, double radius, const QBrush &brush)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), radius, radius);
    painter.fillPath(disc, brush);
}

QRadialGradient fading(const QColor &colour, double from, double inner, double outer)
{
    QRadialGradient gradient(QPointF(0, 0), outer);
    // Inside the first stop the gradient keeps that stop's colour, so the opacity holds at `from`
    // out to `inner` and then falls to nothing at `outer`.
    gradient.setColorAt(inner / outer, withOpacity(colour, from));
    gradient.setColorAt(1, withOpacity(colour, 0));
    return gradient;
}

void drawPetal(QPainter &painter, const AirbornePetal &petal, double t, const PetalTints &tints)
{
    painter.rotate(qRadiansToDegrees(petal.phase + petal.spin * t));
    // Squeezing the width by a cosine over time looks like the petal turning over. The factor
    // stays between 0.3 and 1, so it never vanishes edge-on.
    painter.scale(std::abs(std::cos(petal.phase + petal.flip * t)) * 0.7 + 0.3, 1);
    const PetalTint &tint = tints[size_t(petal.tint) % tints.size()];
    const double s = petal.size;
    const QRectF body(-0.5 * s, -0.58 * s, s, 1.16 * s);
    painter.fillPath(GinkgoLeaf::path(body), tint.body);
    const QRectF inner = body.adjusted(0.2 * s, 0.28 * s, -0.2 * s, -0.28 * s).translated(0, 0.1 * s);
    painter.fillPath(GinkgoLeaf::path(inner), withOpacity(tint.inner, 0.75));
}

void drawFirefly(QPainter &painter, const AirbornePetal &petal, double t, double opacity, bool dark)
{
    // setOpacity() replaces the value draw() has set instead of multiplying it, which is why the
    // placed opacity is passed in. The pulse runs between 0.45 and 1 of it: for 0.8, from 0.36 to
    // 0.8.
    painter.setOpacity(opacity * (0.45 + 0.55 * (0.5 + 0.5 * std::sin(petal.phase + 3.2 * petal.swaySpeed * t))));
    const QColor colour = dark ? rgb(1.0, 0.88, 0.45) : rgb(0.9, 0.62, 0.12);
    fillCircle(painter, 1.1 * petal.size, fading(colour, dark ? 0.5 : 0.35, 0, 1.1 * petal.size));
    fillCircle(painter, 0.17 * petal.size, colour);
}

void drawLeaf(QPainter &painter, const AirbornePetal &petal, double t)
{
    painter.rotate(qRadiansToDegrees(petal.phase + 0.6 * petal.spin * t));
    painter.scale(std::abs(std::cos(petal.phase + 0.8 * petal.flip * t)) * 0.75 + 0.25, 1);
    const QColor colour = Leaf::autumn()[petal.tint % Leaf::autumn().size()];
    const double p = 1.45 * petal.size;
    const double q = 0.42 * p;
    // The outline runs from 0 up to -p, so this shift puts its middle on the particle's point,
    // about which the leaf turns. At size 10 it is 14.5 long and reaches 7.25 to either side.
    painter.translate(0, p / 2);
    QPainterPath leaf(QPointF(0, 0));
    leaf.cubicTo(0.62 * q, -0.18 * p, 0.42 * q, -0.78 * p, 0, -p);
    leaf.cubicTo(-0.42 * q, -0.78 * p, -0.62 * q, -0.18 * p, 0, 0);
    leaf.closeSubpath();
    painter.fillPath(leaf, colour);
    QPainterPath vein(QPointF(0, -0.04 * p));
    vein.lineTo(0, -0.9 * p);
    painter.strokePath(vein, QPen(withOpacity(Qt::white, 0.3), 0.5));
}

void drawFlake(QPainter &painter, const AirbornePetal &petal, double t, bool dark)
{
    const QColor main = dark ? QColor(Qt::white) : rgb(1.0, 0.995, 0.985);
    const QColor shade = rgb(0.55, 0.5, 0.44, dark ? 0 : 0.7);
    // petal() gives tints 0 to 3, so about three flakes in four are discs and the rest crystals.
    if (petal.tint != 0) {
        const double r = 0.3 * petal.size;
        fillCircle(painter, 1.8 * r, fading(shade, shade.alphaF() * 0.35, 0.8 * r, 1.8 * r));
        fillCircle(painter, r, main);
        QPainterPath outline;
        outline.addEllipse(QPointF(0, 0), r, r);
        painter.strokePath(outline, QPen(shade, 0.9));
        return;
    }
    painter.rotate(qRadiansToDegrees(petal.phase + 0.25 * petal.spin * t));
    const QPainterPath crystal = SnowCrystal::path(0.62 * petal.size);
    // The wide shade goes first and the narrower main stroke covers its middle, leaving a rim of
    // 0.7 on each side. In the dark the shade has alpha 0 and no rim shows.
    for (const auto &[colour, width] : {std::pair{shade, 2.8}, std::pair{main, 1.4}}) {
        QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(crystal, pen);
    }
}

} // namespace

PetalShower::PetalShower(QQuickItem *parent)
    : QQuickPaintedItem(parent), m_random(std::random_device{}()), m_clock(&SceneryClock::steady()),
      m_ticker(new FrameTicker(
          framesPerSecond, [this] { step(); }, this))
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

PetalShower::~PetalShower() = default;

void PetalShower::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    // Until this is set, setTrigger() only stores its value, so the value an item is created with
    // starts no shower.
    m_shown = true;
}

void PetalShower::setTrigger(int trigger)
{
    if (trigger == m_trigger)
        return;
    m_trigger = trigger;
    emit triggerChanged();
    if (m_shown)
        begin();
}

QString PetalShower::styleName() const
{
    switch (m_style) {
    case Style::burst:
        return QStringLiteral("burst");
    case Style::spill:
        return QStringLiteral("spill");
    default:
        return QStringLiteral("shower");
    }
}

void PetalShower::setStyleName(const QString &name)
{
    const Style style = name == u"burst" ? Style::burst : name == u"spill" ? Style::spill : Style::shower;
    if (style == m_style)
        return;
    m_style = style;
    emit styleChanged();
}

void PetalShower::setCount(int count)
{
    count = std::max(count, 0);
    if (count == m_count)
        return;
    m_count = count;
    emit countChanged();
}

void PetalShower::begin()
{
    if (SceneryEnvironment::still(m_environment))
        return;
    const bool quick = SceneryEnvironment::quick(m_environment);
    // Read before the list is replaced: a shower started over a running one is no change of state
    // and emits no runningChanged.
    const bool wasRunning = running();
    m_petals.clear();
    for (int i = particles(m_count, quick); i > 0; --i)
        m_petals.append(petal(m_style, quick, m_random));
    m_length = lengthOf(m_style, SceneryEnvironment::season(m_environment), quick);
    m_started = m_clock->now();
    // Until the first tick the shower is painted as at elapsed 0, however long that tick takes.
    m_frameAt = m_started;
    // The old shower's area can be forgotten, because the update() at the end repaints the whole
    // item.
    m_reach = {};
    const quint64 shower = ++m_shower;
    if (running()) {
        m_clock->after(m_length, this, [this, shower] { end(shower); });
        m_ticker->start();
    } else {
        m_ticker->stop();
    }
    if (running() != wasRunning)
        emit runningChanged();
    update();
}

void PetalShower::end(quint64 shower)
{
    // The delayed call of a replaced shower arrives here too. If shower 1 of 4.6 seconds is
    // replaced after 2 seconds, its call at 4.6 carries 1 while `m_shower` is 2 and is ignored;
    // shower 2 ends at 6.6.
    if (shower != m_shower)
        return;
    m_petals.clear();
    m_ticker->stop();
    emit runningChanged();
    update();
}

void PetalShower::step()
{
    m_frameAt = m_clock->now();
    const QRectF reach = PetalShower::reach(m_petals, m_frameAt - m_started, m_length, m_style,
                                            SceneryEnvironment::season(m_environment), size());
    // The area includes the last frame's rectangle, or particles would leave their old picture
    // behind where they moved away or faded out.
    const QRect changed = (m_reach | reach).toAlignedRect();
    m_reach = reach;
    if (!changed.isEmpty())
        update(changed);
}

void PetalShower::paint(QPainter *painter)
{
    if (m_petals.isEmpty())
        return;
    const bool dark = SceneryEnvironment::dark(m_environment);
    // Drawn at the time step() took, not at the clock's present time, so the particles lie inside
    // the rectangle step() asked to repaint.
    draw(m_petals, m_frameAt - m_started, m_length, m_style, SceneryEnvironment::season(m_environment),
         dark ? nightTints() : dayTints(), dark, *painter, size());
}

const PetalTints &PetalShower::dayTints()
{
    static const PetalTints tints{{
        {rgb(0.773, 0.565, 0.212), rgb(0.941, 0.843, 0.624)},
        {rgb(0.698, 0.478, 0.173), rgb(0.914, 0.784, 0.529)},
        {rgb(0.831, 0.643, 0.322), rgb(0.961, 0.886, 0.714)},
        {rgb(0.663, 0.412, 0.18), rgb(0.902, 0.745, 0.471)},
    }};
    return tints;
}

const PetalTints &PetalShower::nightTints()
{
    static const PetalTints tints{{
        {rgb(0.914, 0.761, 0.478), rgb(0.969, 0.898, 0.745)},
        {rgb(0.839, 0.631, 0.369), rgb(0.941, 0.839, 0.651)},
        {rgb(0.941, 0.816, 0.557), rgb(0.98, 0.929, 0.812)},
        {rgb(0.788, 0.565, 0.314), rgb(0.922, 0.784, 0.573)},
    }};
    return tints;
}

int PetalShower::particles(int count, bool quick)
{
    if (!quick)
        return count;
    // Above five the count is halved and rounded down: 6 gives 3, 41 gives 20.
    return count <= 5 ? 3 : count / 2;
}

double PetalShower::lengthOf(Style style, Season season, bool quick)
{
    // The fixed lengths cover the latest particle: a burst's waits up to 0.08 and fades within 0.9
    // seconds, a spill's up to 0.5 and 1.3. Longer delays in petal() or fades in place() need
    // longer values here, or end() cuts them off. A winter shower lasts 6.21 seconds, a quick one
    // 3.78.
    switch (style) {
    case Style::burst:
        return 1.0;
    case Style::spill:
        return 1.8;
    default:
        return factorsOf(season).length * (quick ? 2.8 : 4.6);
    }
}

AirbornePetal PetalShower::petal(Style style, bool quick, std::mt19937 &random)
{
    AirbornePetal petal;
    const auto in = [&random](double low, double high) { return uniform(random, low, high); };
    switch (style) {
    case Style::shower: {
        // `x` is a share of the width and `y` is in points. About 65 in 100 start inside the item
        // towards the right, the others above its top edge.
        if (in(0, 1) < 0.65) {
            petal.x = in(0.6, 0.98);
            petal.y = in(8, 105);
        } else {
            // The power pushes the starts to the right, as place() drifts the particles left. The
            // range is 1.08 down to -0.12; a draw of 0.5 gives about 0.59 instead of 0.48.
            petal.x = 1.08 - 1.2 * std::pow(in(0, 1), 1.3);
            petal.y = in(-80, -10);
        }
        petal.size = in(9, 17);
        petal.speed = in(110, 190) * (quick ? 1.5 : 1);
        petal.sway = in(14, 38);
        petal.swaySpeed = in(1.1, 2.2);
        petal.phase = in(0, 2 * M_PI);
        petal.spin = in(-2.4, 2.4);
        petal.flip = in(2, 4.5);
        petal.delay = quick ? in(0, 0.6) : in(0, 1.1);
        break;
    }
    case Style::burst: {
        petal.x = 0.5;
        petal.size = in(8, 13);
        // With y pointing down, these angles have a negative sine, so each petal is thrown
        // upwards, at most nearly level to either side.
        const double angle = in(-0.95 * M_PI, -0.05 * M_PI);
        const double strength = in(60, 130);
        petal.push = strength * QPointF(std::cos(angle), std::sin(angle));
        petal.sway = in(3, 8);
        petal.swaySpeed = in(2, 4);
        petal.phase = in(0, 2 * M_PI);
        petal.spin = in(-6, 6);
        petal.flip = in(3, 6);
        petal.delay = in(0, 0.08);
        break;
    }
    case Style::spill: {
        petal.x = 0.5 + in(-0.12, 0.12);
        petal.size = in(7, 12);
        petal.speed = in(40, 80);
        petal.push = QPointF(wholeIn(random, -50, 50), wholeIn(random, 10, 40));
        petal.sway = in(6, 14);
        petal.swaySpeed = in(1.5, 3);
        petal.phase = in(0, 2 * M_PI);
        petal.spin = in(-3, 3);
        petal.flip = in(2.5, 5);
        petal.delay = in(0, 0.5);
        break;
    }
    }
    // The range has to fit the four rows of dayTints() and nightTints(), and drawFlake() picks the
    // flake's shape by it.
    petal.tint = wholeIn(random, 0, 3);
    return petal;
}

PetalShower::Placed PetalShower::place(const AirbornePetal &petal, double elapsed, double length, Style style,
                                       Season season, QSizeF size)
{
    // Each particle runs on its own time, counted from the end of its delay; the fade-in below
    // takes its first quarter second.
    const double t = elapsed - petal.delay;
    if (t <= 0)
        return {};
    const SeasonFactors factors = factorsOf(season);
    const double w = size.width();
    const double h = size.height();
    const double fadeIn = std::min(4 * t, 1.0);
    const double sway = factors.sway * petal.sway * std::sin(petal.phase + petal.swaySpeed * t);
    // The distance covered by a push that air slows down: it starts at full speed and levels off
    // at 1/2.6 of the push, so a strength of 130 carries a burst petal no further than 50 points.
    const double k = (1 - std::exp(-2.6 * t)) / 2.6;
    switch (style) {
    case Style::shower: {
        if (season == Season::summer) {
            // Fireflies don't fall. The remainders scatter them over the width and over heights
            // from 0.4 to 0.95 of the item, from where they rise 24 points a second while swaying
            // both ways.
            const QPointF at(w * rem(3.1 * petal.x + 1.7 * petal.phase) +
                                 petal.sway * std::cos(petal.phase + 0.7 * petal.swaySpeed * t),
                             h * (0.4 + 0.55 * rem(2.3 * petal.phase)) - 24 * t + 0.6 * sway);
            return {at, fadeIn * clamp01((length - elapsed) / 0.8)};
        }
        const QPointF at(w * petal.x + sway - 30 * t * factors.drift,
                         petal.y + factors.gravity * (petal.speed * t + 8 * t * t));
        // Three fades multiply: over the shower's last half second, over the particle's first
        // quarter second, and over the bottom 18 % of the height. In an item 500 high, a petal at
        // y = 455 has the last one at 0.5.
        return {at, clamp01(2 * (length - elapsed)) * fadeIn * clamp01((h - at.y()) / (0.18 * h))};
    }
    case Style::burst: {
        // Summer's burst floats up at an even 18 points a second, where the other seasons pull it
        // down ever faster.
        const double fall = season == Season::summer ? -18 * t : 70 * factors.gravity * t * t;
        const QPointF at(w / 2 + sway + petal.push.x() * k, h / 2 + petal.push.y() * k + fall);
        return {at, fadeIn * std::max(0.0, 1 - t / 0.9)};
    }
    case Style::spill: {
        const QPointF at(w * petal.x + petal.push.x() * t + sway,
                         factors.gravity * ((petal.push.y() + petal.speed) * t + 20 * t * t));
        return {at, fadeIn * std::max(0.0, 1 - t / 1.3)};
    }
    }
    return {};
}

QRectF PetalShower::reach(const QList<AirbornePetal> &petals, double elapsed, double length, Style style, Season season,
                          QSizeF size)
{
    // Starts null, which a union ignores, and stays null when no particle is visible.
    QRectF covered;
    for (const AirbornePetal &petal : petals) {
        const Placed placed = place(petal, elapsed, length, style, season, size);
        // The same place() and the same limit as in draw(). If the two differed, a particle could
        // be drawn outside the area that gets repainted.
        if (placed.opacity <= visible)
            continue;
        // The longest drawing, an autumn leaf, reaches 1.45 sizes from its point; a stroke adds a little.
        const double radius = 1.5 * petal.size + 2;
        covered |= QRectF(placed.at - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    }
    return covered;
}

void PetalShower::draw(const QList<AirbornePetal> &petals, double elapsed, double length, Style style, Season season,
                       const PetalTints &tints, bool dark, QPainter &painter, QSizeF size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (const AirbornePetal &petal : petals) {
        const Placed placed = place(petal, elapsed, length, style, season, size);
        if (placed.opacity <= visible)
            continue;
        const double t = elapsed - petal.delay;
        // Shift, turn, squeeze and opacity belong to one particle; without the restore() below
        // they would carry over to the next.
        painter.save();
        painter.setOpacity(placed.opacity);
        painter.translate(placed.at);
        if (season == Season::summer)
            drawFirefly(painter, petal, t, placed.opacity, dark);
        else if (season == Season::autumn)
            drawLeaf(painter, petal, t);
        else if (season == Season::winter)
            drawFlake(painter, petal, t, dark);
        else
            drawPetal(painter, petal, t, tints);
        painter.restore();
    }
}

} // namespace pellam
