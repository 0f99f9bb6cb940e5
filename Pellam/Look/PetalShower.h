// A short fall of seasonal particles laid over a view to celebrate a finished action.
#pragma once

#include "Look/Seasons.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <random>

namespace pellam {

class EnvironmentValues;
class FrameTicker;
class SceneryClock;

// One particle of a shower; positions and speeds in points, angles in radians, times in seconds.
struct AirbornePetal
{
    double x = 0; // fraction of the width
    double y = 0; // points from the top
    double size = 0;
    double speed = 0;
    QPointF push;
    double sway = 0;
    double swaySpeed = 0;
    double phase = 0;
    double spin = 0;
    double flip = 0;
    double delay = 0;
    int tint = 0;
};

struct PetalTint
{
    QColor body;
    QColor inner;
};
using PetalTints = std::array<PetalTint, 4>;

// Each change of `trigger` after the first value starts one shower of `count` particles in `style` ("shower",
// "burst" or "spill"; anything else falls as a shower) in the season and appearance of its EnvironmentValues; nothing
// starts while motion is still. The item redraws on the display's frames, at most 120 a second, only while particles
// exist and only where they were or now are, and empties them `length` seconds after the shower's start on its clock; a
// newer shower replaces them, and the older shower's wait then leaves the newer's alone. Takes no clicks, hidden from
// accessibility. Main thread.
class PetalShower : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QString style READ styleName WRITE setStyleName NOTIFY styleChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    // Particles are in the air.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    enum class Style { shower, burst, spill };

    explicit PetalShower(QQuickItem *parent = nullptr);
    ~PetalShower() override;

    int trigger() const { return m_trigger; }
    void setTrigger(int trigger);
    QString styleName() const;
    void setStyleName(const QString &name);
    int count() const { return m_count; }
    void setCount(int count);
    bool running() const { return !m_petals.isEmpty(); }

    const QList<AirbornePetal> &petals() const { return m_petals; }
    double length() const { return m_length; }
    // For tests: a clock of their own (kept by the caller, outliving the item) and a fixed seed.
    void setClock(SceneryClock &clock) { m_clock = &clock; }
    void setSeed(quint32 seed) { m_random.seed(seed); }

    void paint(QPainter *painter) override;

    static const PetalTints &dayTints();
    static const PetalTints &nightTints();
    // Particles per shower for `count` (not negative) and the quick flag.
    static int particles(int count, bool quick);
    // Seconds a shower lasts.
    static double lengthOf(Style style, Season season, bool quick);
    static AirbornePetal petal(Style style, bool quick, std::mt19937 &random);
    // Where a particle is drawn `elapsed` s into a shower of `length` s in an area `size`, and its opacity (0 when
    // not drawn yet).
    struct Placed
    {
        QPointF at;
        double opacity = 0;
    };
    static Placed place(const AirbornePetal &petal, double elapsed, double length, Style style, Season season,
                        QSizeF size);
    // The area the particles drawn `elapsed` s into the shower cover (empty when none is drawn).
    static QRectF reach(const QList<AirbornePetal> &petals, double elapsed, double length, Style style, Season season,
                        QSizeF size);
    // Draws `petals` as they are `elapsed` s into the shower. Pure drawing; keeps no state.
    static void draw(const QList<AirbornePetal> &petals, double elapsed, double length, Style style, Season season,
                     const PetalTints &tints, bool dark, QPainter &painter, QSizeF size);

signals:
    void triggerChanged();
    void styleChanged();
    void countChanged();
    void runningChanged();

protected:
    void componentComplete() override;

private:
    void begin();
    void end(quint64 shower);
    void step();

    int m_trigger = 0;
    Style m_style = Style::shower;
    int m_count = 0;
    bool m_shown = false;
    QList<AirbornePetal> m_petals;
    double m_started = -1e9;
    double m_length = 0;
    // The clock's time of the frame to draw, and the area its particles cover: a frame repaints only where
    // particles were or now are.
    double m_frameAt = -1e9;
    QRectF m_reach;
    // Counts showers, so that an older shower's end leaves a newer one alone.
    quint64 m_shower = 0;
    std::mt19937 m_random;
    SceneryClock *m_clock;
    FrameTicker *m_ticker;
    EnvironmentValues *m_environment = nullptr;
};

} // namespace pellam
