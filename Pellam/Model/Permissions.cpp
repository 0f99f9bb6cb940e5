// The onboarding's permission states, read from what stands for them on Linux.
#include "Model/Permissions.h"

#include "Look/AppLogging.h"
#include "Look/Localized.h"
#include "Model/Consent.h"
#include "Model/DiskFacts.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Navigation.h"
#include "Model/Observed.h"
#include "Model/PersonalContext.h"
#include "Model/Preferences.h"

#include "Async/Async.h"
#include "Platform/FileSystem.h"
#include "Platform/UserDefaults.h"

#include <QCoroSignal>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>

#include <thread>

namespace pellam {

namespace {

using namespace Qt::Literals::StringLiterals;
using Answer = Permissions::Answer;

// How long the test profile pauses before it acts as if the user had answered.
constexpr std::chrono::milliseconds pretendedWait(1200);
// Set once the user has asked for the folder check outside the test profile. Until then `refresh`
// leaves the folders unread.
const QString foldersAsked = u"foldersAsked"_s;
// The user's yes to notifications; no desktop asks for one.
const QString notificationsAllowed = u"notificationsAllowed"_s;

// Whether the folder can be listed, on a thread of its own: a listing may wait on a slow or sleeping drive, and it
// must hold neither the window nor the pool. None when nothing is at its path.
QCoro::Task<std::optional<bool>> canRead(FileUrl folder)
{
    QPromise<std::optional<bool>> promise;
    // The future has to be taken before the promise moves into the thread.
    QFuture<std::optional<bool>> answer = promise.future();
    promise.start();
    // Detached, so nothing waits for a listing that hangs. The thread owns its promise and its own
    // copy of the folder and touches no member, so it may outlive the `Permissions` that asked.
    std::thread([promise = std::move(promise), folder]() mutable {
        const FileSystem &disk = FileSystem::real();
        promise.addResult(disk.status(folder, Links::follow)
                              ? std::optional(disk.readFolder(folder, [](const QString &) { return true; }))
                              : std::nullopt);
        // The waiting coroutine needs this: adding the result alone doesn't finish the future.
        promise.finish();
    }).detach();
    co_return co_await finishedLater(answer);
}

Answer answerOf(ModelStatus status)
{
    // A model that isn't enabled counts as unasked, because the user can still turn it on, and one
    // that is preparing shows as asking. `unavailable` leaves the switch and ends as refused.
    switch (status) {
    case ModelStatus::ready:
        return Answer::allowed;
    case ModelStatus::notEnabled:
        return Answer::unasked;
    case ModelStatus::notSupported:
        return Answer::unavailable;
    case ModelStatus::preparing:
        return Answer::asking;
    case ModelStatus::unavailable:
        break;
    }
    return Answer::refused;
}

} // namespace

Permissions::Permissions(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources)) {}

QCoro::Task<> Permissions::refresh(QList<FileUrl> folders)
{
    QPointer<Permissions> self(this);
    // Folders are looked at only after the user asked once, or in the test profile, so a first
    // start doesn't read them unbidden.
    if (m_sources.profile.isTest || m_sources.profile.defaults->boolean(foldersAsked).value_or(false))
        co_await look(std::move(folders));
    // This object may be destroyed during each wait, so `self` is checked before members are used
    // again. The last three refreshes don't wait and need no check between them.
    if (!self)
        co_return;
    co_await refreshNotifications();
    if (!self)
        co_return;
    refreshFinder();
    refreshCalendar();
    refreshIntelligence();
}

QCoro::Task<> Permissions::look(QList<FileUrl> folders)
{
    QPointer<Permissions> self(this);
    QStringList refused;
    QList<FileUrl> refusedUrls;
    int readable = 0;
    // Folders are read one after another, and the results stay in locals until all are in, so
    // observers don't see a half-finished answer.
    for (const FileUrl &folder : std::as_const(folders)) {
        const std::optional<bool> read = co_await canRead(folder);
        if (!self)
            co_return;
        // A folder that doesn't exist counts neither as readable nor as refused.
        if (!read)
            continue;
        if (*read) {
            ++readable;
        } else {
            refused.append(DiskFacts::displayName(QUrl::fromLocalFile(folder.path())));
            refusedUrls.append(folder);
        }
    }
    // The URLs are stored before any signal goes out, so a slot that runs on the change of names
    // finds the URLs that belong to them.
    m_refusedUrls = refusedUrls;
    assignObserved(*this, m_refusedFolders, refused, &Permissions::refusedFoldersChanged);
    // One readable, one refused and one missing folder give `some`; a single refused one gives
    // `refused`. With nothing refused the answer is `allowed`, also for an empty list.
    const Answer answer = refused.isEmpty() ? Answer::allowed : readable == 0 ? Answer::refused : Answer::some;
    assignObserved(*this, m_folders, answer, &Permissions::foldersChanged);
}

QCoro::Task<> Permissions::askFolders(QList<FileUrl> folders)
{
    QPointer<Permissions> self(this);
    assignObserved(*this, m_folders, Answer::asking, &Permissions::foldersChanged);
    if (m_sources.profile.isTest) {
        // The pause only delays the answer: even in the test profile the folders are really read.
        if (co_await pretendToAsk())
            co_await look(std::move(folders));
        co_return;
    }
    co_await look(std::move(folders));
    // Stored only after the look has ended, so a look cut short by the end of this object doesn't
    // count as asked.
    if (self)
        m_sources.profile.defaults->set(foldersAsked, true);
}

QCoro::Task<> Permissions::refreshNotifications()
{
    // Returns early so that a refresh doesn't overwrite an answer given in pretence.
    if (m_sources.profile.isTest)
        co_return;
    QPointer<Permissions> self(this);
    // Two switches must both be on: the yes given in `askNotifications` and the preference for
    // sending. Turning either off brings the state back to `unasked`.
    const bool yes = m_sources.profile.defaults->boolean(notificationsAllowed).value_or(false) &&
                     m_sources.preferences.sendsNotifications();
    if (!yes) {
        assignObserved(*this, m_notifications, Answer::unasked, &Permissions::notificationsChanged);
        co_return;
    }
    bool shown = false;
    // Without a connected session bus `shown` stays false, and the state becomes `unavailable`.
    if (m_sources.bus && m_sources.bus->isConnected() && m_sources.bus->interface()) {
        QDBusPendingCallWatcher call(
            m_sources.bus->interface()->asyncCall(u"NameHasOwner"_s, u"org.freedesktop.Notifications"_s));
        // The reply is read only once the call has finished. After this wait only locals are used
        // until `self` has been checked.
        if (!call.isFinished())
            co_await qCoro(&call, &QDBusPendingCallWatcher::finished);
        const QDBusPendingReply<bool> reply = call;
        // An error reply isn't valid and so counts as no notification service running.
        shown = reply.isValid() && reply.value();
    }
    if (self)
        assignObserved(*this, m_notifications, shown ? Answer::allowed : Answer::unavailable,
                       &Permissions::notificationsChanged);
}

QCoro::Task<> Permissions::askNotifications()
{
    // Outside the test profile this only sets the field to `asking` and returns false;
    // `refreshNotifications` then replaces that with the real answer.
    if (co_await askedInPretence(&Permissions::m_notifications, &Permissions::notificationsChanged))
        co_return;
    // Both switches are set before the refresh, which reads them.
    m_sources.profile.defaults->set(notificationsAllowed, true);
    m_sources.preferences.setSendsNotifications(true);
    co_await refreshNotifications();
}

void Permissions::refreshFinder()
{
    assignObserved(*this, m_finder, finderOn() ? Answer::allowed : Answer::unasked, &Permissions::finderChanged);
}

QStringList Permissions::finderSteps()
{
    return {localized(u"Press Turn On\u2026, and Quillory adds its commands to your file manager."_s),
            localized(u"Close every window of your file manager, so that it finds them."_s),
            localized(u"Open a new window, then right-click files and choose Rename with Quillory."_s)};
}

QStringList Permissions::intelligenceSteps()
{
    return {localized(u"Press Turn On\u2026, and Settings opens Naming."_s),
            localized(u"Start a local model server on this computer, such as llama.cpp or Ollama."_s),
            localized(u"Enter its address there: only an address on this computer is taken."_s)};
}

bool Permissions::finderOn() const
{
    // In the test profile the file manager isn't asked; the answer is the flag that
    // `openFinderSettings` sets after its pause.
    return m_sources.profile.isTest ? m_pretendedOn : m_sources.fileManager->enabled();
}

void Permissions::openFinderSettings()
{
    assignObserved(*this, m_finderOpened, true, &Permissions::finderOpenedChanged);
    if (!m_sources.profile.isTest) {
        m_sources.fileManager->turnOn();
        return;
    }
    // Switched on in pretence a moment later, as if the user had done it.
    [](QPointer<Permissions> self) -> QCoro::Task<> {
        // The pointer comes in as a parameter and not as a capture: the lambda object is gone once
        // the coroutine is suspended, while its parameters live on in its frame. The result tells
        // whether `self` still exists, which must be known before the write.
        if (co_await self->pretendToAsk())
            self->m_pretendedOn = true;
    }(this);
}

void Permissions::refreshCalendar()
{
    if (m_sources.profile.isTest)
        return;
    const Consent::State calendar = m_sources.consent.state(Consent::Store::calendar);
    const Consent::State contacts = m_sources.consent.state(Consent::Store::contacts);
    Answer answer = Answer::unasked;
    // One granted store is enough, and then the setting decides between `allowed` and `unasked`.
    // With none granted, `refused` needs a decision on both: calendar denied and contacts not yet
    // determined is still `unasked`.
    if (calendar == Consent::State::authorised || contacts == Consent::State::authorised)
        answer = m_sources.preferences.settings().namesFromCalendar ? Answer::allowed : Answer::unasked;
    else if (calendar != Consent::State::notDetermined && contacts != Consent::State::notDetermined)
        answer = Answer::refused;
    assignObserved(*this, m_calendar, answer, &Permissions::calendarChanged);
}

QCoro::Task<> Permissions::askCalendar()
{
    if (co_await askedInPretence(&Permissions::m_calendar, &Permissions::calendarChanged))
        co_return;
    QPointer<Permissions> self(this);
    Consent &consent = m_sources.consent;
    bool granted = consent.state(Consent::Store::calendar) == Consent::State::authorised ||
                   consent.state(Consent::Store::contacts) == Consent::State::authorised;
    // The user is asked only when neither store is granted yet; otherwise only the setting has to
    // be switched on.
    if (!granted)
        granted = co_await PersonalContext::requestAccess(consent);
    if (!self)
        co_return;
    // The setting must be on before `refreshCalendar` reads it, or granted access would still show
    // as `unasked`. When access wasn't granted, the refresh still runs and replaces `asking`.
    if (granted)
        switchNamesFromCalendarOn();
    refreshCalendar();
}

// Through the settings, so the change is saved and counted as the user's choice.
void Permissions::switchNamesFromCalendarOn()
{
    // Changes one field in a copy of the current settings, so the others are handed back as they
    // were.
    PellamSettings settings = m_sources.preferences.settings();
    settings.namesFromCalendar = true;
    m_sources.preferences.setSettings(settings);
}

void Permissions::refreshIntelligence()
{
    m_sources.modelStatus.refresh();
    assignObserved(*this, m_intelligence, answerOf(m_sources.modelStatus.status()), &Permissions::intelligenceChanged);
}

void Permissions::openFolderSettings()
{
    // Shows only the first refused folder of the last `look`, and does nothing when none was
    // refused or no `showItem` was given.
    if (!m_refusedUrls.isEmpty() && m_sources.showItem)
        m_sources.showItem(QUrl::fromLocalFile(m_refusedUrls.constFirst().path()));
}

void Permissions::openNotificationSettings()
{
    if (!m_sources.start)
        return;
    const std::optional<QStringList> command =
        notificationSettings([](const QString &program) { return QStandardPaths::findExecutable(program); });
    if (!command) {
        qCInfo(logModel) << "No notification settings to open: neither GNOME's nor KDE's settings are installed";
        return;
    }
    // The command's first item is the program's path and the rest are its arguments.
    if (!m_sources.start(command->constFirst(), command->mid(1)))
        qCWarning(logModel) << "The notification settings didn't open:" << command->constFirst();
}

std::optional<QStringList> Permissions::notificationSettings(const std::function<QString(const QString &)> &find)
{
    // `find` gives a program's path, or empty text when it isn't installed. GNOME's settings win
    // when both are there; with only KDE's at /usr/bin/systemsettings the result is that path
    // followed by "kcm_notifications".
    if (const QString gnome = find(u"gnome-control-center"_s); !gnome.isEmpty())
        return QStringList{gnome, u"notifications"_s};
    if (const QString kde = find(u"systemsettings"_s); !kde.isEmpty())
        return QStringList{kde, u"kcm_notifications"_s};
    return std::nullopt;
}

void Permissions::openCalendarSettings()
{
    m_sources.navigation.showSettings(u"privacy"_s);
}

void Permissions::openIntelligenceSettings()
{
    if (!m_sources.profile.isTest)
        m_sources.navigation.showSettings(u"naming"_s);
}

QCoro::Task<bool> Permissions::askedInPretence(Answer Permissions::*field, void (Permissions::*changed)())
{
    // When this returns false the field is left at `asking`, so the caller must go on and set a
    // real answer.
    assignObserved(*this, this->*field, Answer::asking, changed);
    if (!m_sources.profile.isTest)
        co_return false;
    if (co_await pretendToAsk())
        assignObserved(*this, this->*field, Answer::allowed, changed);
    // True tells the caller to stop. It is also returned when the object was destroyed during the
    // pause, so the caller returns without touching a member.
    co_return true;
}

QCoro::Task<bool> Permissions::pretendToAsk()
{
    QPointer<Permissions> self(this);
    co_await m_sources.pause(pretendedWait, CancelToken());
    // False when the object was destroyed during the pause; callers must check it before they use
    // a member.
    co_return self != nullptr;
}

} // namespace pellam
