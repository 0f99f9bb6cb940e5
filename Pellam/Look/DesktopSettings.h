// The desktop's colour scheme and animation switch, read from the settings portal and followed on change.
#pragma once

#include <QObject>
#include <QVariant>

namespace pellam {

// Asks org.freedesktop.portal.Settings once at construction (without waiting) and follows its SettingChanged
// signal. Until an answer comes, or when nothing answers (no session bus, no portal), the scheme is light and
// animations are on. Main thread; owned by Studio.
class DesktopSettings : public QObject
{
    Q_OBJECT

public:
    explicit DesktopSettings(QObject *parent = nullptr);

    bool prefersDark() const { return m_prefersDark; }
    bool animationsEnabled() const { return m_animationsEnabled; }

    // Takes one setting as the portal reports it (values may come wrapped in D-Bus variants); other settings are
    // ignored. Public so that a fake portal can feed it.
    void apply(const QString &group, const QString &key, const QVariant &value);

signals:
    void changed();

private:
    bool m_prefersDark = false;
    bool m_animationsEnabled = true;
};

} // namespace pellam
