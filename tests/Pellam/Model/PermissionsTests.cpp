// The onboarding's permission states over real models: folders listed for real, the calendar from the user's answers
// and the naming setting, the language model's status, notifications on a bus of the test's own, the file manager's
// commands, and a test profile's pretended asks.
#include "Model/AppModel.h"
#include "Model/Consent.h"
#include "Model/DiskFacts.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Navigation.h"
#include "Model/Permissions.h"
#include "Model/Preferences.h"

#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Answer = Permissions::Answer;

// A model over a test profile whose language model reads `status`, and permissions over its parts as a normal run
// has them (no pretence), with what they would show or start recorded.
struct Desk
{
    Desk()
    {
        AppModel::Services services = AppModel::Services::test(home.path());
        // Asked anew at each read, so a test changes what the model reports by setting `status`.
        // The lambdas here hold `this`, so a desk must stay where it was made.
        services.modelStatus = [this] { return status; };
        services.fileManager = fileManager;
        model = std::make_unique<AppModel>(std::move(services));
        // A copy of the profile with only the test mark cleared. The defaults are still the
        // model's own, so defaults() sees what the permissions write.
        Profile normal = model->profile();
        normal.isTest = false;
        // Built by hand beside model->permissions(), which runs over the test profile and
        // pretends. With no bus given, nothing counts as able to show notifications.
        permissions = std::make_unique<Permissions>(Permissions::Sources{
            .profile = normal,
            .preferences = model->preferences(),
            .consent = model->consent(),
            .modelStatus = model->modelStatus(),
            .navigation = model->navigation(),
            .fileManager = fileManager,
            .bus = std::nullopt,
            .showItem = [this](const QUrl &url) { shown.append(url); },
            .pause = model->services().pause,
            .start = {},
        });
    }

    FileUrl folder(const QString &name) const { return FileUrl::fromPath(home.filePath(name)); }
    FileUrl madeFolder(const QString &name) const
    {
        QDir().mkpath(home.filePath(name));
        return folder(name);
    }
    // Something at the folder's path that can't be listed, whoever runs the test.
    FileUrl unlistable(const QString &name) const { return FileUrl::fromPath(home.write(name, "not a folder")); }
    UserDefaults &defaults() const { return *model->profile().defaults; }

    test::TempFolder home;
    ModelStatus status = ModelStatus::notEnabled;
    std::shared_ptr<RecordingFileManager> fileManager = std::make_shared<RecordingFileManager>();
    // The permissions below work on parts of this model, so it's declared before them and
    // destroyed after them.
    std::unique_ptr<AppModel> model;
    std::unique_ptr<Permissions> permissions;
    QList<QUrl> shown;
};

// Names of refused folders are expected as DiskFacts gives them, not spelled out, since a system
// may show a folder under another name.
QString displayName(const FileUrl &folder)
{
    return DiskFacts::displayName(QUrl::fromLocalFile(folder.path()));
}

} // namespace

// A new user sees the folders unasked, readable or not; once asked, the look decides, a missing folder left out.
TEST(Permissions, FoldersAreLookedAtOnceAsked)
{
    Desk desk;
    Permissions &permissions = *desk.permissions;
    const FileUrl downloads = desk.madeFolder(u"Downloads"_s);
    // Downloads could be listed, yet the answer has to stay unasked: a refresh alone must not look
    // before the user was asked.
    test::await(permissions.refresh({downloads}));
    EXPECT_EQ(permissions.folders(), Answer::unasked) << "not looked at before the first ask";

    const FileUrl desktop = desk.unlistable(u"Desktop"_s);
    const FileUrl documents = desk.unlistable(u"Documents"_s);
    const FileUrl missing = desk.folder(u"Missing"_s);
    // Answer and names go together: allowed means that no folder there was refused, which also
    // holds when there is none to look at.
    const struct
    {
        const char *what;
        QList<FileUrl> folders;
        Answer answer;
        QStringList refused;
    } cases[] = {
        {"one refused", {downloads, desktop}, Answer::some, {displayName(desktop)}},
        {"all refused", {desktop, documents}, Answer::refused, {displayName(desktop), displayName(documents)}},
        {"missing and readable", {missing, downloads}, Answer::allowed, {}},
        {"only missing", {missing}, Answer::allowed, {}},
        {"none", {}, Answer::allowed, {}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        QSignalSpy changed(&permissions, &Permissions::foldersChanged);
        // The task runs as far as its first wait when called, so the state in between can be read
        // before awaiting it.
        auto asked = permissions.askFolders(each.folders);
        // With no folders there is nothing to wait for, so the state in between may be gone
        // already.
        if (!each.folders.isEmpty())
            EXPECT_EQ(permissions.folders(), Answer::asking) << "while the folders are listed";
        test::await(std::move(asked));
        EXPECT_EQ(permissions.folders(), each.answer);
        EXPECT_EQ(permissions.refusedFolders(), each.refused);
        // One change into asking and one to the answer. It's two even where the answer was allowed
        // before too, as in the last two rows.
        EXPECT_EQ(changed.size(), 2);
        // Asked once, a refresh looks again.
        test::await(permissions.refresh(each.folders));
        EXPECT_EQ(permissions.folders(), each.answer);
    }
    EXPECT_EQ(desk.defaults().boolean(u"foldersAsked"_s), true);

    // Downloads can be read and desktop is the first that can't, so the place in the list doesn't
    // decide, the refusal does.
    test::await(permissions.askFolders({downloads, desktop, documents}));
    permissions.openFolderSettings();
    EXPECT_EQ(desk.shown, QList<QUrl>{QUrl::fromLocalFile(desktop.path())}) << "the first refused folder";
}

// Calendar and contacts count when the user allowed one and naming from them is on; asking again without a question
// switches the setting on, as the user's choice.
TEST(Permissions, CalendarFollowsTheAnswersAndTheSetting)
{
    Desk desk;
    Permissions &permissions = *desk.permissions;
    Consent &consent = desk.model->consent();
    // One line is enough for a calendar here, since no event is looked up.
    desk.defaults().set(u"calendarFiles"_s, QStringList{desk.home.write(u"personal.ics"_s, "BEGIN:VCALENDAR")});
    const struct
    {
        const char *what;
        std::optional<bool> calendar;
        std::optional<bool> contacts;
        bool namesFromCalendar;
        Answer answer;
    } cases[] = {
        {"never asked", std::nullopt, std::nullopt, false, Answer::unasked},
        {"calendar granted, setting off", true, std::nullopt, false, Answer::unasked},
        {"calendar granted, setting on", true, std::nullopt, true, Answer::allowed},
        {"calendar unasked, contacts refused", std::nullopt, false, false, Answer::unasked},
        {"both refused", false, false, true, Answer::refused},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        // All rows share one desk, so both stores are set each time; one left out would keep the
        // answer of the row before.
        for (const auto &[store, allowed] :
             {std::pair{Consent::Store::calendar, each.calendar}, std::pair{Consent::Store::contacts, each.contacts}}) {
            // An unanswered store has no stored answer, so the key is removed. The two names have
            // to be the ones Consent saves under.
            if (allowed)
                consent.setAllowed(store, *allowed);
            else
                desk.defaults().remove(store == Consent::Store::calendar ? u"calendarAccess"_s : u"contactsAccess"_s);
        }
        PellamSettings settings = desk.model->preferences().settings();
        // The setting counts as much as consent: a granted calendar with it off still reads as
        // unasked.
        settings.namesFromCalendar = each.namesFromCalendar;
        desk.model->preferences().setSettings(settings);
        test::await(permissions.refresh({}));
        EXPECT_EQ(permissions.calendar(), each.answer);
    }

    // The state of the second row again: allowed, but not used. Asking then has only the setting
    // to switch on.
    consent.setAllowed(Consent::Store::calendar, true);
    PellamSettings off = desk.model->preferences().settings();
    off.namesFromCalendar = false;
    desk.model->preferences().setSettings(off);
    test::await(permissions.askCalendar());
    EXPECT_TRUE(consent.asking().isEmpty()) << "no question when one was allowed before";
    EXPECT_TRUE(desk.model->preferences().settings().namesFromCalendar);
    EXPECT_TRUE(desk.model->preferences().chosenSettings().contains(u"namesFromCalendar"_s));
    EXPECT_EQ(permissions.calendar(), Answer::allowed);
}

// Not determined yet: the question is Quillory's own; the user's yes switches the setting on.
TEST(Permissions, AskingTheCalendarWaitsForTheAnswer)
{
    Desk desk;
    Permissions &permissions = *desk.permissions;
    Consent &consent = desk.model->consent();
    desk.defaults().set(u"calendarFiles"_s, QStringList{desk.home.write(u"personal.ics"_s, "BEGIN:VCALENDAR")});
    // Kept and not awaited: the task can't end before both questions below are answered, so
    // waiting here would last forever.
    auto asked = permissions.askCalendar();
    EXPECT_EQ(permissions.calendar(), Answer::asking);
    ASSERT_EQ(consent.asking(), u"calendar"_s);
    consent.answer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return consent.asking() == u"contacts"_s; }, test::patience()));
    // One yes is enough: refused contacts don't take back the allowed calendar.
    consent.answer(false);
    test::await(std::move(asked));
    EXPECT_EQ(permissions.calendar(), Answer::allowed);
    EXPECT_TRUE(desk.model->preferences().settings().namesFromCalendar);
}

// The language model's five states, from its status as last read.
TEST(Permissions, TheLanguageModelsStatusMapped)
{
    Desk desk;
    const struct
    {
        ModelStatus status;
        Answer answer;
    } cases[] = {{ModelStatus::ready, Answer::allowed},
                 {ModelStatus::notEnabled, Answer::unasked},
                 {ModelStatus::notSupported, Answer::unavailable},
                 {ModelStatus::preparing, Answer::asking},
                 {ModelStatus::unavailable, Answer::refused}};
    for (const auto &each : cases) {
        desk.status = each.status;
        desk.permissions->refreshIntelligence();
        EXPECT_EQ(desk.permissions->intelligence(), each.answer) << int(each.status);
    }
    desk.permissions->openIntelligenceSettings();
    EXPECT_EQ(desk.model->navigation().settingsPane(), u"naming"_s);
    desk.permissions->openCalendarSettings();
    EXPECT_EQ(desk.model->navigation().settingsPane(), u"privacy"_s);
    EXPECT_EQ(desk.model->navigation().settingsRequests(), 2);
}

// No desktop asks for leave: the user's yes, then whether anything shows notifications on the session bus.
TEST(Permissions, NotificationsNeedTheYesAndSomethingToShowThem)
{
    Desk desk;
    Permissions &permissions = *desk.permissions;
    test::await(permissions.refresh({}));
    EXPECT_EQ(permissions.notifications(), Answer::unasked);
    // Set to off first, so that the check below proves the ask switched it on.
    desk.model->preferences().setSendsNotifications(false);
    test::await(permissions.askNotifications());
    EXPECT_EQ(permissions.notifications(), Answer::unavailable) << "no bus: not on this computer";
    EXPECT_TRUE(desk.model->preferences().sendsNotifications());

    // A bus of its own keeps the result free of the desktop the test runs on.
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // Owning the name is enough, no notification is sent. The name lasts as long as this
    // connection is open, so it has to live to the end of the test.
    QDBusConnection shower = bus.connect(u"shower"_s);
    ASSERT_TRUE(shower.registerService(u"org.freedesktop.Notifications"_s));
    // A second set of permissions is needed for the bus, which is handed over when they're made.
    // It shares the preferences, so the yes given above holds here without another ask.
    Permissions onBus(Permissions::Sources{
        .profile =
            [&] {
                Profile normal = desk.model->profile();
                normal.isTest = false;
                return normal;
            }(),
        .preferences = desk.model->preferences(),
        .consent = desk.model->consent(),
        .modelStatus = desk.model->modelStatus(),
        .navigation = desk.model->navigation(),
        .fileManager = desk.fileManager,
        .bus = bus.connect(u"quillory"_s),
        .showItem = {},
        .pause = desk.model->services().pause,
        .start = {},
    });
    test::await(onBus.refresh({}));
    EXPECT_EQ(onBus.notifications(), Answer::allowed);
    // The bus still has something to show notifications, so only the missing yes can change the
    // answer.
    desk.model->preferences().setSendsNotifications(false);
    test::await(onBus.refresh({}));
    EXPECT_EQ(onBus.notifications(), Answer::unasked) << "switched off in the settings since";
}

TEST(Permissions, TheDesktopsNotificationSettings)
{
    // GNOME's settings win when both are installed, and with neither there is no command.
    const struct
    {
        QStringList installed;
        std::optional<QStringList> command;
    } cases[] = {
        {{u"gnome-control-center"_s, u"systemsettings"_s},
         QStringList{u"/bin/gnome-control-center"_s, u"notifications"_s}},
        {{u"systemsettings"_s}, QStringList{u"/bin/systemsettings"_s, u"kcm_notifications"_s}},
        {{}, std::nullopt},
    };
    for (const auto &each : cases) {
        // Stands in for a search of the computer, so the result doesn't hang on what is installed
        // there. A null string means not found.
        const auto find = [&](const QString &program) {
            return each.installed.contains(program) ? u"/bin/"_s + program : QString();
        };
        EXPECT_EQ(Permissions::notificationSettings(find), each.command) << each.installed.join(u' ').toStdString();
    }
}

// The file manager's commands: switched on through the model's reach, and the state follows at the next read.
TEST(Permissions, TheFileManagersCommands)
{
    Desk desk;
    Permissions &permissions = *desk.permissions;
    permissions.refreshFinder();
    EXPECT_EQ(permissions.finder(), Answer::unasked);
    // Two things are told apart: the command is carried out at once, but the state is only what
    // the last refresh read.
    permissions.openFinderSettings();
    EXPECT_TRUE(permissions.finderOpened());
    EXPECT_EQ(desk.fileManager->turnedOn, 1);
    EXPECT_EQ(permissions.finder(), Answer::unasked) << "read at the next refresh";
    permissions.refreshFinder();
    EXPECT_EQ(permissions.finder(), Answer::allowed);
    EXPECT_TRUE(permissions.finderOn());
}

// A test profile shows nothing outside: each ask waits 1.2 seconds, then notifications and calendar count as allowed,
// the folders are looked at for real, and the file manager is on in pretence only.
TEST(Permissions, ATestProfilePretendsAfterAMoment)
{
    Desk desk;
    // The model's own permissions, over the test profile, not the desk's, which were built as for
    // a normal run.
    Permissions &permissions = desk.model->permissions();
    const FileUrl downloads = desk.madeFolder(u"Downloads"_s);
    const FileUrl desktop = desk.unlistable(u"Desktop"_s);
    test::await(permissions.refresh({downloads, desktop}));
    EXPECT_EQ(permissions.folders(), Answer::some) << "looked at without an ask";
    EXPECT_EQ(permissions.notifications(), Answer::unasked);
    EXPECT_EQ(permissions.calendar(), Answer::unasked);

    // Functions rather than results: each ask must start inside the loop after its clock, and the
    // answer is read twice, during the wait and after it.
    const struct
    {
        const char *what;
        std::function<QCoro::Task<>()> ask;
        std::function<Answer()> answer;
        Answer after;
    } cases[] = {
        {"folders", [&] { return permissions.askFolders({downloads}); }, [&] { return permissions.folders(); },
         Answer::allowed},
        {"notifications", [&] { return permissions.askNotifications(); }, [&] { return permissions.notifications(); },
         Answer::allowed},
        {"calendar", [&] { return permissions.askCalendar(); }, [&] { return permissions.calendar(); },
         Answer::allowed},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        QElapsedTimer clock;
        clock.start();
        auto asked = each.ask();
        EXPECT_EQ(each.answer(), Answer::asking);
        test::await(std::move(asked));
        // Fifty milliseconds short of the full 1.2 seconds leaves room for a timer that fires
        // early. No upper limit is checked, as a slow computer may take longer.
        EXPECT_GE(clock.elapsed(), 1150);
        EXPECT_EQ(each.answer(), each.after);
    }
    // No value at all, not just false: the pretended ask must leave no trace that a later normal
    // run would take for a real one.
    EXPECT_FALSE(desk.defaults().boolean(u"foldersAsked"_s).has_value()) << "not written in a test profile";
    EXPECT_FALSE(desk.model->preferences().settings().namesFromCalendar) << "the setting isn't touched";

    QElapsedTimer clock;
    clock.start();
    permissions.openFinderSettings();
    permissions.refreshFinder();
    // Still the state before the moment has passed; a refresh must not see the pretended switch
    // too early.
    EXPECT_EQ(permissions.finder(), Answer::unasked);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The state changes only when read, so the wait has to refresh on each try.
            permissions.refreshFinder();
            return permissions.finder() == Answer::allowed;
        },
        test::patience()));
    EXPECT_GE(clock.elapsed(), 1150);
    EXPECT_EQ(desk.fileManager->turnedOn, 0) << "nothing switched on for real";
    EXPECT_FALSE(desk.fileManager->enabled());
}
