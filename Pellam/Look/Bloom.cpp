// Painting the mark and driving its opening.
#include "Look/Bloom.h"

#include "Look/EnvironmentValues.h"
#include "Look/PageBloom.h"
#include "Look/Palette.h"
#include "Look/Spring.h"
#include "Look/Studio.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QRadialGradient>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QtQml/qqml.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pellam {
namespace {

// Each petal starts 0.05 s after the one before it; the stamens start at 0.25 s.
constexpr int petalStaggerMs = 50;
constexpr int stamensDelayMs = 250;
// The slot in m_opened after petals 0 to 4.
constexpr int stamensElement = 5;

// Gives an index rather than the spring, because SpringCurve::curve takes one. The table must hold
// an entry named "bloom", since callers use the index unchecked.
int bloomSpring()
{
    const auto springs = Springs::all();
    const auto found = std::find_if(springs.begin(), springs.end(),
                                    [](const NamedSpring &each) { return std::strcmp(each.name, "bloom") == 0; });
    return int(found - springs.begin());
}

QColor faded(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// Scales and turns the painter about the blossom's centre.
void aboutCentre(QPainter &painter, const QRectF &square, qreal scale, qreal degrees)
{
    // The centre lies slightly below the middle: (20, 21.04) in a square of 40. paintPetals
    // centres its gradient on the same point, so the two must change together.
    const QPointF centre = square.topLeft() + QPointF(0.5 * square.width(), 0.526 * square.height());
    painter.translate(centre);
    painter.rotate(degrees);
    painter.scale(scale, scale);
    painter.translate(-centre);
}

} // namespace

Bloom::Bloom(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setImplicitSize(m_size, m_size);
}

void Bloom::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Until this runs m_environment is null, and still() and dark() go by Studio alone.
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    // `open` may be set before the environment is known: a mark that turns out to be still stands at its end.
    const auto settle = [this] {
        // Also runs when either source changes later, so a motion under way is dropped and every
        // element jumps to its end. Without a motion only a repaint is needed, for instance for a
        // new `dark`.
        if (m_motion && still()) {
            delete m_motion;
            m_motion = nullptr;
            m_opened.fill(m_open ? 1 : 0);
        }
        update();
    };
    connect(m_environment, &EnvironmentValues::changed, this, settle);
    connect(Studio::instance(), &Studio::desktopChanged, this, settle);
    settle();
}

bool Bloom::still() const
{
    return Studio::instance()->reduceMotion() || (m_environment && m_environment->animationsOff());
}

bool Bloom::dark() const
{
    return m_environment ? m_environment->dark() : Studio::instance()->systemDark();
}

void Bloom::setBloomSize(qreal size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    update();
    emit sizeChanged();
}

void Bloom::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit openChanged();
    // Deleting the group deletes its child animations too, so the old motion cannot go on writing
    // m_opened beside the new one.
    delete m_motion;
    m_motion = nullptr;
    const qreal target = open ? 1 : 0;
    if (still()) {
        m_opened.fill(target);
        update();
        return;
    }
    const int spring = bloomSpring();
    // The duration is the spring's own settling time, so the curve has come to rest when the
    // animation ends.
    const int duration = int(std::lround(Springs::all()[spring].spring.settlingSeconds() * 1000));
    m_motion = new QParallelAnimationGroup(this);
    for (int element = 0; element < int(m_opened.size()); ++element) {
        auto *delayed = new QSequentialAnimationGroup(m_motion);
        // Petals 0 to 4 wait 0, 50, 100, 150 and 200 ms, the stamens 250 ms.
        delayed->addPause(element == stamensElement ? stamensDelayMs : petalStaggerMs * element);
        auto *move = new QVariantAnimation;
        // Starts from the value reached so far, so reversing a half-open mark does not make it
        // jump.
        move->setStartValue(m_opened[element]);
        move->setEndValue(target);
        move->setDuration(duration);
        move->setEasingCurve(SpringCurve::curve(spring));
        connect(move, &QVariantAnimation::valueChanged, this, [this, element](const QVariant &value) {
            m_opened[element] = value.toReal();
            update();
        });
        // The group takes ownership of `move`, which was made without a parent.
        delayed->addAnimation(move);
    }
    m_motion->start();
}

void Bloom::paintPetals(QPainter &painter, const QRectF &square) const
{
    const bool darkLook = dark();
    const qreal inner = darkLook ? 1 : (m_size < largeFrom ? 0.97 : 0.95);
    const qreal outer = darkLook ? 1 : (m_size < largeFrom ? 0.97 : 0.92);
    const QPointF centre = square.topLeft() + QPointF(0.5 * m_size, 0.526 * m_size);
    // The second radius is the focal one: the base colour holds up to 0.1 of the size from the
    // centre and the tip colour is reached at 0.9, which is 4 and 36 points for a mark of 40.
    QRadialGradient fill(centre, 0.9 * m_size, centre, 0.1 * m_size);
    fill.setColorAt(0, faded(Palette::color(u"petalBase", darkLook), inner));
    fill.setColorAt(1, faded(Palette::color(u"petalTip", darkLook), outer));
    painter.setCompositionMode(darkLook ? QPainter::CompositionMode_Screen : QPainter::CompositionMode_SourceOver);
    painter.setBrush(fill);
    for (int index = 0; index < 5; ++index) {
        const qreal opened = m_opened[index];
        // Besides closed petals this skips values that a spring takes below 0 while closing.
        if (opened <= 0)
            continue;
        painter.save();
        // A petal grows from a fifth of its size while turning through 36 degrees: half open it
        // stands at scale 0.6 and -18 degrees. At 1.1 it overshoots to scale 1.08 and +3.6
        // degrees, while the opacity below is capped at 1.
        aboutCentre(painter, square, 0.2 + 0.8 * opened, -36 * (1 - opened));
        painter.setOpacity(std::min(opened, 1.0));
        painter.drawPath(PlumPetal::path(square, index));
        painter.restore();
    }
    // Screen must not carry over to the stamens, which are painted next with the same painter.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Bloom::paintStamens(QPainter &painter, const QRectF &square) const
{
    const qreal opened = m_opened[stamensElement];
    if (m_size < largeFrom || opened <= 0)
        return;
    painter.save();
    aboutCentre(painter, square, 0.4 + 0.6 * opened, 0);
    painter.setOpacity(std::min(opened, 1.0));
    painter.setBrush(faded(Palette::color(u"ink", dark()), 0.8));
    painter.drawPath(PlumStamens::path(square));
    painter.restore();
}

void Bloom::paint(QPainter *painter)
{
    const QRectF square((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Petals first, so that the stamens lie on top of them.
    paintPetals(*painter, square);
    paintStamens(*painter, square);
}

} // namespace pellam
