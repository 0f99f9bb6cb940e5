// Whether the desktop's Do Not Disturb is on: the one reader the island, the sound cues and Settings share.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

namespace pellam {

// Do Not Disturb is on when GNOME's "show-banners" (org.gnome.desktop.notifications, read through the settings
// portal) is false, or when the notification server's "Inhibited" property is true; both are asked once at
// construction, without waiting, and followed on change. Until an answer comes, or when nothing answers (no session
// bus, no portal, a server without the property), the desktop counts as not focused. Main thread.
class FocusStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool focused READ isFocused NOTIFY changed)

public:
    explicit FocusStatus(QDBusConnection bus, QObject *parent = nullptr);
    // The session bus's, made on first use and owned by the application object.
    static FocusStatus &shared();

    bool isFocused() const { return !m_bannersShown || m_inhibited; }
    // Whether the desktop answered either reading: only then does `isFocused()` tell Do Not Disturb.
    bool answers() const { return m_answers; }

signals:
    // A change of either reading; `isFocused()` may be the same as before.
    void changed();

private slots:
    void propertiesChanged(const QString &interface, const QVariantMap &values, const QStringList &invalidated);

private:
    void banners(const QString &group, const QString &key, const QVariant &value);
    void readInhibited();

    QDBusConnection m_bus;
    bool m_bannersShown = true;
    bool m_inhibited = false;
    bool m_answers = false;
};

} // namespace pellam
