// What the onboarding asks for, as far as Linux has it: the folders, notifications, the file manager's commands, the
// calendar and contacts, and the local language model; each one's state, the ask and the settings to change it.
#pragma once

#include "Model/FileManagerReach.h"
#include "Model/Profile.h"
#include "Model/SearchParts.h"

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class Consent;
class LanguageModelStatus;
class Navigation;
class Preferences;

// Made and owned by the application model over what `Sources` names, which outlives it; main thread only, and every
// coroutine here resumes there. Each field tells of a change only. Nothing fails: every failure ends as a state.
//
// Linux grants no application a permission of its own, so each state is read from what stands for it: a folder is
// allowed when it can be listed (on a thread of its own, as a listing may block); notifications when the user said
// yes here and something shows them on the session bus; the file manager when it offers this application's commands;
// the calendar and contacts by the user's answers to Quillory's own question with naming from them switched on; the
// language model by its status as last read. A test profile asks nothing of the user and shows nothing outside:
// every ask waits 1.2 seconds, notifications and calendar then count as allowed, and the file manager is switched on
// only in pretence.
class Permissions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Answer folders READ folders NOTIFY foldersChanged)
    Q_PROPERTY(QStringList refusedFolders READ refusedFolders NOTIFY refusedFoldersChanged)
    Q_PROPERTY(Answer notifications READ notifications NOTIFY notificationsChanged)
    Q_PROPERTY(Answer finder READ finder NOTIFY finderChanged)
    Q_PROPERTY(bool finderOpened READ finderOpened NOTIFY finderOpenedChanged)
    Q_PROPERTY(Answer calendar READ calendar NOTIFY calendarChanged)
    Q_PROPERTY(Answer intelligence READ intelligence NOTIFY intelligenceChanged)

public:
    // `some` is for folders only, `unavailable` for what this computer can't have; `asking` is also the language
    // model being prepared.
    enum class Answer : quint8 { unasked, asking, allowed, some, refused, unavailable };
    Q_ENUM(Answer)

    struct Sources
    {
        Profile profile;
        Preferences &preferences;
        Consent &consent;
        LanguageModelStatus &modelStatus;
        Navigation &navigation;
        std::shared_ptr<FileManagerReach> fileManager;
        // The session bus notifications are shown on; none: nothing can show them here.
        std::optional<QDBusConnection> bus;
        // Shows a folder in the desktop's file manager; none shows nothing.
        std::function<void(const QUrl &)> showItem;
        Pause pause;
        // Starts a program with its arguments, detached; none starts nothing.
        std::function<bool(const QString &program, const QStringList &arguments)> start;
    };

    explicit Permissions(Sources sources, QObject *parent = nullptr);

    Answer folders() const { return m_folders; }
    // The display names of the folders found unreadable at the last look.
    const QStringList &refusedFolders() const { return m_refusedFolders; }
    Answer notifications() const { return m_notifications; }
    Answer finder() const { return m_finder; }
    // The user went to switch the file manager's commands on at least once.
    bool finderOpened() const { return m_finderOpened; }
    Answer calendar() const { return m_calendar; }
    Answer intelligence() const { return m_intelligence; }

    // Reads every state again. The folders are looked at only once they were asked for ("foldersAsked"), or in a test
    // profile, so a new user meets no surprise before pressing the button.
    QCoro::Task<> refresh(QList<FileUrl> folders);
    // Lists each folder that exists, one at a time, and records which could be read; then "foldersAsked" is set.
    QCoro::Task<> askFolders(QList<FileUrl> folders);
    // Records the user's yes (and notifications switched on in the preferences), then reads the state back.
    QCoro::Task<> askNotifications();
    // Asks for the calendar, then contacts, unless one is allowed already, and switches naming from them on when one
    // is; then reads the state back.
    QCoro::Task<> askCalendar();
    // Remembers the user went to switch the file manager's commands on, and switches them on (in pretence, 1.2
    // seconds later, in a test profile); the state follows at the next refreshFinder().
    void openFinderSettings();
    void refreshFinder();
    void refreshIntelligence();
    // Whether the file manager offers this application's commands, read as everywhere: the pretence in a test profile.
    bool finderOn() const;

    // The places to change a state: the first refused folder in the file manager; the desktop's notification
    // settings; the Privacy pane for the calendar; the naming pane for the language model (none in a test profile).
    void openFolderSettings();
    void openNotificationSettings();
    void openCalendarSettings();
    void openIntelligenceSettings();

    // What to do to switch on the file manager's commands, and the local language model; looked up.
    static QStringList finderSteps();
    static QStringList intelligenceSteps();

    // The desktop's notification settings among the programs `find` locates (its path, or empty): GNOME's, else
    // KDE's, as the program and its arguments; none when neither is installed. Pure.
    static std::optional<QStringList> notificationSettings(const std::function<QString(const QString &)> &find);

signals:
    void foldersChanged();
    void refusedFoldersChanged();
    void notificationsChanged();
    void finderChanged();
    void finderOpenedChanged();
    void calendarChanged();
    void intelligenceChanged();

private:
    QCoro::Task<> look(QList<FileUrl> folders);
    QCoro::Task<> refreshNotifications();
    void refreshCalendar();
    // A test profile's wait before its answer; true unless the part went meanwhile.
    QCoro::Task<bool> pretendToAsk();
    // Marks the ask under way in `field`; a test profile then waits and answers allowed. True when that ended it.
    QCoro::Task<bool> askedInPretence(Answer Permissions::*field, void (Permissions::*changed)());
    void switchNamesFromCalendarOn();

    Sources m_sources;
    Answer m_folders = Answer::unasked;
    QStringList m_refusedFolders;
    // The unreadable folders behind the names, for opening the first.
    QList<FileUrl> m_refusedUrls;
    Answer m_notifications = Answer::unasked;
    Answer m_finder = Answer::unasked;
    bool m_finderOpened = false;
    Answer m_calendar = Answer::unasked;
    Answer m_intelligence = Answer::unasked;
    // A test profile's file manager: switched on in pretence only.
    bool m_pretendedOn = false;
};

} // namespace pellam
