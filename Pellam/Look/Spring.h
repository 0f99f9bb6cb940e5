// The named springs of the look, as Qt Quick animations: a duration and an easing curve per spring.
#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantMap>

#include <span>

namespace pellam {

// A critically or under-damped spring from rest at 0 to 1, given as the time of one undamped swing (`response`,
// seconds) and the share of critical damping (`dampingFraction`, 0 < ζ ≤ 1).
struct Spring
{
    double response = 0.5;
    double dampingFraction = 1.0;

    // The spring's position t seconds after release: the closed form of the damped oscillator.
    double position(double seconds) const;
    // How long the animation runs: until the swing stays within 0.1 % of the target.
    double settlingSeconds() const;
    // Progress 0…1 of an animation of settlingSeconds() mapped to the spring's position.
    double easedProgress(double progress) const;
};

struct NamedSpring
{
    const char *name; // "settle", "snap", …
    Spring spring;
};

namespace Springs {
// The seven springs, in a fixed order. Immutable; any thread.
std::span<const NamedSpring> all();
} // namespace Springs

// One spring for QML: `NumberAnimation { duration: spring.duration; easing: spring.easing }`, which SpringMotion
// does. Made once per spring and owned by Studio.
class SpringCurve : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)

public:
    SpringCurve(int index, QObject *parent);
    int duration() const { return m_duration; }
    QEasingCurve easing() const { return m_easing; }

    // The easing curve of spring number `index` of Springs::all().
    static QEasingCurve curve(int index);

private:
    int m_duration;
    QEasingCurve m_easing;
};

} // namespace pellam
