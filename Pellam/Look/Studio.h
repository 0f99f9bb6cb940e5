// The look kit as QML sees it: the singleton `Studio` with the palette, springs, text scale, typefaces, symbols and
// the rules of the building blocks.
#pragma once

#include "Look/DesktopSettings.h"

#include <QFont>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pellam {

// One per process, made on first use and never destroyed; every QML engine shares it. Main thread only. Colours are
// not held here but resolved per window: see EnvironmentValues.palette.
class Studio : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The desktop prefers dark (settings portal); false when nothing answers.
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY desktopChanged)
    // The desktop asks for less motion (GNOME's enable-animations switched off); false when unknown.
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY desktopChanged)
    // Multiplies running-text sizes: 0.92, 1.0 or 1.12; written by the application model only.
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    // Name → SpringCurve: `Studio.springs.snap`.
    Q_PROPERTY(QVariantMap springs READ springs CONSTANT)
    Q_PROPERTY(QString symbolFamily READ symbolFamily CONSTANT)

public:
    static Studio *instance();
    static Studio *create(QQmlEngine *, QJSEngine *);

    bool systemDark() const { return m_desktop.prefersDark(); }
    bool reduceMotion() const { return !m_desktop.animationsEnabled(); }
    DesktopSettings &desktop() { return m_desktop; }
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);
    QVariantMap springs() const { return m_springs; }
    QString symbolFamily() const;

    // The text scale of a stored text size: "small" 0.92, "large" 1.12, anything else 1.0.
    static qreal textScaleFor(QStringView textSize);

    Q_INVOKABLE QVariantMap palette(bool dark) const;
    Q_INVOKABLE QFont font(const QString &postScriptName, qreal pointSize, qreal tracking = 0) const;
    // The season to draw for the user's choice ("automatic", "spring", …): resolved for today and the system
    // locale's region; an unknown choice counts as automatic.
    Q_INVOKABLE QString resolvedSeason(const QString &choice) const;
    Q_INVOKABLE QString localized(const QString &text) const;
    Q_INVOKABLE QString glyph(const QString &symbolName) const;
    Q_INVOKABLE QString categorySymbol(const QString &categoryRawValue) const;

    // The rules of the building blocks, each a map of named numbers and texts for one state (see StudioBlocks.h).
    Q_INVOKABLE QVariantMap title(const QString &before, const QString &accent, const QString &after,
                                  bool localizesAccent, bool translated) const;
    Q_INVOKABLE QVariantMap titleAround(const QString &templateText, const QString &accent) const;
    Q_INVOKABLE QString caps(const QString &text) const;
    Q_INVOKABLE QVariantMap card(bool highlighted, bool dark, bool shadowDrawn) const;
    Q_INVOKABLE QVariantMap pill(bool prominent, bool large, bool hovering, bool pressed, bool enabled, bool dark,
                                 bool shadowDrawn) const;
    Q_INVOKABLE QVariantMap seal(const QString &text, qreal size, bool landed, bool dark) const;
    Q_INVOKABLE QString number(int value) const;
    // The column chart's value axis (see ChartScale.h), in the default locale.
    Q_INVOKABLE QList<double> chartTicks(double top) const;
    Q_INVOKABLE QString compactNumber(double value) const;

signals:
    void desktopChanged();
    void textScaleChanged();

private:
    Studio();

    DesktopSettings m_desktop;
    qreal m_textScale = 1.0;
    QVariantMap m_springs;
};

} // namespace pellam
