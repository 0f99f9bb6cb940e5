// The application's life with the desktop: the launch kind, a regular application or one living in the tray, the
// thumbnails let go when the last window closes, and the saves before the process ends.
#pragma once

#include "Outside/Notifier.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QWindow;

namespace pellam {

class AppModel;
class StopSignals;

// One per process, made by main() after the model and kept until the process ends. Main thread only.
//
// Windows that count are titled ones: top-level, not frameless, of the plain window or dialog type; tool windows,
// popups, tooltips and splash screens are panels and count for nothing. 0.2 s after such a window closes or hides,
// when none is left visible, the application becomes an accessory and the thumbnail cache lets its pictures go.
//
// Quit, however the event loop ends (QCoreApplication::quit, the session's end, SIGTERM or SIGINT): the saves run one
// after the other, their file work off the main thread, and then the history store's pending writes are waited for,
// while the main thread turns a local event loop for at most `quitLimit`. Saves still running then are abandoned
// with the process, which ends at once (`endProcess`): returning to main() would destroy the caches and the history
// store under the threads still writing them. A save that throws is logged and the next one runs.
class AppDelegate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool regular READ isRegular NOTIFY activationPolicyChanged)

public:
    // Regular: the main window may show. Accessory: no window, the tray icon only.
    enum class ActivationPolicy { regular, accessory };

    // What the delegate stands on; tests give their own.
    struct Services
    {
        using Save = std::function<QCoro::Task<>()>;

        // The caches' saves at quit, in order; the history store's flush follows them.
        QList<Save> saves = {contentSave, answersSave, looksSave};
        std::chrono::milliseconds quitLimit{2000};
        // Ends the process when saves outlast the limit.
        std::function<void()> endProcess = &endNow;
        // The notifier whose clicks show the history; not asked for in a test profile.
        std::function<Notifier &()> notifier = &Notifier::shared;

        static QCoro::Task<> contentSave();
        static QCoro::Task<> answersSave();
        static QCoro::Task<> looksSave();
        // Standard output and error flushed, then the process ends with status 0, no destructor run.
        [[noreturn]] static void endNow();
    };

    explicit AppDelegate(AppModel &model, QObject *parent = nullptr);
    AppDelegate(AppModel &model, Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Decides the launch kind before anything shows: a launch at login when `atLogin` is set or when one of `links`
    // is a "rename-now" link.
    void willFinishLaunching(bool atLogin, const QStringList &links);
    // Once the model is made: listens for notification clicks (not in a test profile), window closes and SIGTERM and
    // SIGINT, then either closes the titled windows of a login launch on the next turn of the event loop (tray
    // only), or becomes regular.
    void didFinishLaunching();

    // From now on the application quits, its saves first, when `bus` (the session's) goes away: the session has
    // ended and nothing could reach the application any more.
    void followSession(QDBusConnection bus);

    bool launchedAtLogin() const { return m_launchedAtLogin; }
    ActivationPolicy activationPolicy() const { return m_policy; }
    bool isRegular() const { return m_policy == ActivationPolicy::regular; }
    void setActivationPolicy(ActivationPolicy policy);

    // A window that counts (see above).
    static bool isTitled(const QWindow &window);

signals:
    void activationPolicyChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void sessionEnded();

private:
    void closeTitledWindows();
    // 0.2 s after a titled window closed.
    void settle();
    void saveBeforeQuit();

    AppModel &m_model;
    const Services m_services;
    bool m_launchedAtLogin = false;
    ActivationPolicy m_policy = ActivationPolicy::regular;
    QTimer m_settling;
    std::unique_ptr<StopSignals> m_stopSignals;
};

} // namespace pellam
