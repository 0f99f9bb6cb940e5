// Launch kinds, the switch between a regular application and one living in the tray, and the saves at quit.
#include "Shell/AppDelegate.h"

#include "Look/AppLogging.h"
#include "Look/Thumbnails.h"
#include "Model/AppModel.h"
#include "Model/Navigation.h"
#include "Shell/StopSignals.h"

#include "History/HistoryStore.h"
#include "LanguageModel/AnswerBook.h"
#include "Reading/ContentCache.h"
#include "Reading/Pictures/PhotoLooks.h"
#include "Records/QuilloryLink.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace pellam {
namespace {

using namespace std::chrono_literals;

constexpr auto settleDelay = 200ms;

// What the main thread and the saves share; the saves may outlive the wait, so they hold it, not the delegate.
struct QuitRun
{
    bool done = false;
};

// The parameters are taken by value so that they live in the coroutine itself: it may still be
// running after the function that started it has stopped waiting.
QCoro::Task<> runSaves(QList<AppDelegate::Services::Save> saves, std::shared_ptr<HistoryStore> history,
                       std::shared_ptr<QuitRun> run)
{
    for (const auto &save : saves) {
        try {
            // Waiting for each save before starting the next keeps them in order. The catch sits
            // inside the loop, so a failure costs that one save and not the ones after it.
            co_await save();
        } catch (const std::exception &error) {
            qCWarning(logShell) << "A save before quitting failed:" << error.what();
        }
    }
    if (history)
        co_await history->flush();
    // Set last, after the history's flush, because the waiting loop takes it to mean that nothing
    // is being written any more.
    run->done = true;
}

bool opensRenameNow(const QString &link)
{
    const auto request = QuilloryLink::read(link);
    return request && request->action == QuilloryLink::Action::renameNow;
}

} // namespace

QCoro::Task<> AppDelegate::Services::contentSave()
{
    return ContentCache::shared().save();
}

QCoro::Task<> AppDelegate::Services::answersSave()
{
    return AnswerBook::shared().save();
}

QCoro::Task<> AppDelegate::Services::looksSave()
{
    return PhotoLooks::shared().save();
}

void AppDelegate::Services::endNow()
{
    // _exit() doesn't empty the C library's buffers, so the last lines printed would be lost
    // without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

AppDelegate::AppDelegate(AppModel &model, QObject *parent) : AppDelegate(model, Services(), parent) {}

AppDelegate::AppDelegate(AppModel &model, Services services, QObject *parent)
    : QObject(parent), m_model(model), m_services(std::move(services)), m_settling(this)
{
    m_settling.setSingleShot(true);
    m_settling.setTimerType(Qt::PreciseTimer);
    m_settling.setInterval(settleDelay);
    connect(&m_settling, &QTimer::timeout, this, &AppDelegate::settle);
    // Any request for a window makes the application regular again, which is the way back from
    // living in the tray.
    connect(&m_model.navigation(), &Navigation::windowRequestsChanged, this,
            [this] { setActivationPolicy(ActivationPolicy::regular); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppDelegate::saveBeforeQuit);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::willFinishLaunching(bool atLogin, const QStringList &links)
{
    // One such link among several is enough. didFinishLaunching() reads the result, so this has to
    // be called first.
    m_launchedAtLogin = atLogin || std::any_of(links.cbegin(), links.cend(), opensRenameNow);
}

void AppDelegate::didFinishLaunching()
{
    if (!m_model.profile().isTest) {
        connect(&m_services.notifier(), &Notifier::clicked, this,
                [this] { m_model.navigation().showWindow(SidebarItem::page(SidebarItem::Page::history)); });
    }
    // Installed on the application object, the filter sees the events of every object on the main
    // thread, windows made later included.
    QCoreApplication::instance()->installEventFilter(this);
    m_stopSignals = std::make_unique<StopSignals>();
    connect(m_stopSignals.get(), &StopSignals::stopRequested, this, [] { QCoreApplication::quit(); });
    // The zero timer fires once the event loop turns, by when windows made during the rest of the
    // launch exist and can be closed too.
    if (m_launchedAtLogin)
        QTimer::singleShot(0, this, &AppDelegate::closeTitledWindows);
    else
        setActivationPolicy(ActivationPolicy::regular);
}

// The bus library tells its own connection of the loss with this local signal.
void AppDelegate::followSession(QDBusConnection bus)
{
    // The service name is left empty because the signal comes from the library itself and not from
    // a peer on the bus.
    if (!bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                     QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                     SLOT(sessionEnded())))
        qCWarning(logShell) << "The session's end can't be followed:" << bus.lastError().message();
}

void AppDelegate::sessionEnded()
{
    qCInfo(logShell) << "The session bus went away: quitting";
    QCoreApplication::quit();
}

void AppDelegate::setActivationPolicy(ActivationPolicy policy)
{
    if (policy == m_policy)
        return;
    m_policy = policy;
    emit activationPolicyChanged();
}

bool AppDelegate::isTitled(const QWindow &window)
{
    if (!window.isTopLevel() || window.flags().testFlag(Qt::FramelessWindowHint))
        return false;
    return window.type() == Qt::Window || window.type() == Qt::Dialog;
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The cheap test of the event's type comes first, as every event passes here. isWindowType()
    // must hold before the cast. start() begins the wait anew, so two windows closed 100 ms apart
    // lead to one settle(), 200 ms after the second.
    if ((event->type() == QEvent::Close || event->type() == QEvent::Hide) && watched->isWindowType() &&
        isTitled(*static_cast<QWindow *>(watched)))
        m_settling.start();
    // The event is only watched: returning true would keep the window from ever getting its close.
    return false;
}

// Hidden windows too: one shown later would bring a window back to a tray-only start.
void AppDelegate::closeTitledWindows()
{
    // Closing one window may destroy another in the list, so guarded pointers are kept and each is
    // tested before its turn.
    QList<QPointer<QWindow>> titled;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (isTitled(*window))
            titled.append(window);
    }
    for (const auto &window : titled) {
        if (window)
            window->close();
    }
    // Set at once, without waiting for settle(), which is also the path when there was no window
    // to close.
    setActivationPolicy(ActivationPolicy::accessory);
}

void AppDelegate::settle()
{
    const auto windows = QGuiApplication::topLevelWindows();
    // Looked up after the delay and not at the event: a close arrives while its window is still
    // visible and may yet be refused, and another window may have opened meanwhile.
    if (std::any_of(windows.cbegin(), windows.cend(), [](QWindow *w) { return isTitled(*w) && w->isVisible(); }))
        return;
    setActivationPolicy(ActivationPolicy::accessory);
    Thumbnails::shared().release();
}

// Runs while QCoreApplication::exec() returns; further stop signals are ignored. The loop turns event by event rather
// than by exec(): a quit asked for meanwhile, from anywhere, would end an exec() at once.
void AppDelegate::saveBeforeQuit()
{
    if (m_stopSignals)
        m_stopSignals->disconnect(this);
    // The loop below still delivers timers, and a pending settle() would change the policy in the
    // middle of quitting.
    m_settling.stop();
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    // The timer does two jobs: it marks the limit, and its timeout wakes the loop below, which
    // otherwise sleeps until some event comes.
    limit.start(m_services.quitLimit);
    const auto run = std::make_shared<QuitRun>();
    // Runs at once up to the first real wait. If every save finishes without one, `done` is
    // already set and the loop never turns.
    runSaves(m_services.saves, m_model.profile().history, run);
    QEventLoop loop;
    while (!run->done && limit.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    // Asks for the saves and not for the timer, so saves that finish just as the limit passes
    // still count as done.
    if (run->done)
        return;
    qCWarning(logShell) << "Quitting with saves still running after" << m_services.quitLimit.count() << "ms";
    m_services.endProcess();
}

} // namespace pellam
