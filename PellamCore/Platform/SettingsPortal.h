// The desktop's settings as the settings portal (org.freedesktop.portal.Settings) gives them, read once and followed.
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

namespace pellam {

// Each followed setting is read once, without waiting, and then reported again on every SettingChanged of the portal
// (which names any setting: the receiver picks its own). Nothing is reported when the bus, the portal or the setting
// is missing; a failed read leaves one debug line. Main thread; the owner is the QObject parent.
class SettingsPortal : public QObject
{
    Q_OBJECT

public:
    SettingsPortal(QDBusConnection bus, QObject *parent);

    // Reads the setting now; its answer comes as `setting`.
    void follow(const QString &group, const QString &key);

    // The value inside the D-Bus variants older portals wrap it in, once or twice.
    static QVariant unwrapped(QVariant value);

    // Where the desktop's colour scheme is: "color-scheme" of "org.freedesktop.appearance".
    static inline const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
    static inline const QString colorSchemeKey = QStringLiteral("color-scheme");
    // The colour scheme's value (maybe wrapped): 1 is dark; 0 (no preference), 2 (light) or anything else is not.
    static bool isDarkScheme(const QVariant &value);

signals:
    void setting(const QString &group, const QString &key, const QVariant &value);

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    QDBusConnection m_bus;
};

} // namespace pellam
