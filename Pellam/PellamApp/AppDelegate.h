// The application's life with the desktop: the launch kind, a regular application or one living in the tray, the
// thumbnails let go when the last window closes, and the saves before the process ends.
#pragma once

#include <QObject>
#include <QStringList>

#include <chrono>

namespace pellam {

class AppModel;

// One per process, made by main() after the model and kept until the process ends. Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool regular READ isRegular NOTIFY activationPolicyChanged)

public:
    // Regular: the main window may show. Accessory: no window, the tray icon only.
    enum class ActivationPolicy { regular, accessory };

    explicit AppDelegate(AppModel &model, QObject *parent = nullptr);

    // Decides the launch kind before anything shows: a launch at login when `atLogin` is set or when one of `links`
    // is a "rename-now" link.
    void willFinishLaunching(bool atLogin, const QStringList &links);
    // Once the model is made: listens for notification clicks and window closes, then either closes the titled
    // windows of a login launch on the next turn of the event loop (tray only), or becomes regular.
    void didFinishLaunching();

    bool launchedAtLogin() const { return m_launchedAtLogin; }
    ActivationPolicy activationPolicy() const { return m_policy; }
    bool isRegular() const { return m_policy == ActivationPolicy::regular; }
    void setActivationPolicy(ActivationPolicy policy);

signals:
    void activationPolicyChanged();

private:
    AppModel &m_model;
    bool m_launchedAtLogin = false;
    ActivationPolicy m_policy = ActivationPolicy::regular;
};

} // namespace pellam
