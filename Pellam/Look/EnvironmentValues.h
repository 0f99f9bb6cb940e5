// Values set on an item or window and inherited by everything inside it: motion switches, the canvas flag, the
// season and the appearance with its resolved palette.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantHash>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Attached to any item or window as `EnvironmentValues`. A value set on an object holds for it and for every item
// below it that does not set its own; `undefined` (reset) returns to inheriting. Each attached object follows its
// parent's: a change above, or moving the item to another parent, re-resolves the values below. Main thread only;
// owned by the object it is attached to.
class EnvironmentValues : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("EnvironmentValues is an attached property")
    QML_ATTACHED(EnvironmentValues)
    // Decorative motion is switched off (the motion setting "off").
    Q_PROPERTY(bool animationsOff READ animationsOff WRITE setAnimationsOff RESET resetAnimationsOff NOTIFY changed)
    // Decorative motion is shortened (the motion setting "quick").
    Q_PROPERTY(
        bool quickAnimations READ quickAnimations WRITE setQuickAnimations RESET resetQuickAnimations NOTIFY changed)
    // Counts change in place, without rolling.
    Q_PROPERTY(bool quietNumbers READ quietNumbers WRITE setQuietNumbers RESET resetQuietNumbers NOTIFY changed)
    // A paper canvas is already drawn behind: StudioCanvas draws nothing.
    Q_PROPERTY(bool canvasDrawnBehind READ canvasDrawnBehind WRITE setCanvasDrawnBehind RESET resetCanvasDrawnBehind
                   NOTIFY changed)
    // The resolved season of the scenery ("spring", "summer", "autumn", "winter"); "spring" where nothing sets it.
    Q_PROPERTY(QString season READ season WRITE setSeason RESET resetSeason NOTIFY changed)
    // "system" (follow the desktop), "light" or "dark"; "system" where nothing sets it.
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance RESET resetAppearance NOTIFY changed)
    // The appearance resolved: forced, or the desktop's scheme for "system".
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    // Name → colour of the palette for `dark`: `EnvironmentValues.palette.ink`.
    Q_PROPERTY(QVariantMap palette READ palette NOTIFY changed)

public:
    explicit EnvironmentValues(QObject *attachee);
    static EnvironmentValues *qmlAttachedProperties(QObject *object);

    bool animationsOff() const { return value(u"animationsOff").toBool(); }
    bool quickAnimations() const { return value(u"quickAnimations").toBool(); }
    bool quietNumbers() const { return value(u"quietNumbers").toBool(); }
    bool canvasDrawnBehind() const { return value(u"canvasDrawnBehind").toBool(); }
    QString season() const { return value(u"season").toString(); }
    QString appearance() const { return value(u"appearance").toString(); }
    bool dark() const;
    QVariantMap palette() const;

    void setAnimationsOff(bool on) { set(QStringLiteral("animationsOff"), on); }
    void setQuickAnimations(bool on) { set(QStringLiteral("quickAnimations"), on); }
    void setQuietNumbers(bool on) { set(QStringLiteral("quietNumbers"), on); }
    void setCanvasDrawnBehind(bool on) { set(QStringLiteral("canvasDrawnBehind"), on); }
    void setSeason(const QString &season) { set(QStringLiteral("season"), season); }
    void setAppearance(const QString &appearance) { set(QStringLiteral("appearance"), appearance); }
    void resetAnimationsOff() { reset(QStringLiteral("animationsOff")); }
    void resetQuickAnimations() { reset(QStringLiteral("quickAnimations")); }
    void resetQuietNumbers() { reset(QStringLiteral("quietNumbers")); }
    void resetCanvasDrawnBehind() { reset(QStringLiteral("canvasDrawnBehind")); }
    void resetSeason() { reset(QStringLiteral("season")); }
    void resetAppearance() { reset(QStringLiteral("appearance")); }

signals:
    void changed();

private:
    QVariant value(QStringView name) const;
    void set(const QString &name, const QVariant &value);
    void reset(const QString &name);
    // Finds the nearest object above the attachee and follows its values.
    void attachToParent();

    QObject *m_attachee;
    QVariantHash m_own;
    QPointer<EnvironmentValues> m_parent;
    QMetaObject::Connection m_parentChanged;
};

} // namespace pellam
