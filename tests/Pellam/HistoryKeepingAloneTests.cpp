// The history keeping on its own, over a test profile, watched folders, preferences, a clock and an island the test
// holds: saving and loading, entries made elsewhere, the housekeeping pass and milestones. No application model.
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "FakeClock.h"

#include "History/HistoryStore.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/HistoryEntries.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString cannotSave = u"Quillory couldn’t save its history: "_s;

// History keeping over the test profile of `folder`; the test sets the clock, auto-sort and the arguments.
struct Alone
{
    explicit Alone(const QString &folder) : profile(Profile::test(folder)) {}

    std::unique_ptr<HistoryKeeping> make(const LaunchArguments &arguments = LaunchArguments())
    {
        return std::make_unique<HistoryKeeping>(HistoryKeeping::Sources{
            .profile = profile,
            .arguments = arguments,
            .noticeBus = std::nullopt,
            .preferences = preferences,
            .watchedFolders = watched,
            .automaticSince = [this] { return since; },
            .withSpring =
                [this](const char *spring, const std::function<void()> &change) {
                    springs.append(QString::fromLatin1(spring));
                    change();
                },
            .pause = clock.pause(),
            .now = [this] { return now; },
            .timeZone = u"Europe/Berlin"_s,
            .island = island,
        });
    }
    Profile profile;
    WatchedFolders watched{profile.defaults, nullptr};
    Preferences preferences{profile.defaults, LaunchArguments(), nullptr};
    test::FakeClock clock;
    QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    std::optional<QDateTime> since;
    QStringList springs;
    std::shared_ptr<RecordingIsland> island = std::make_shared<RecordingIsland>();
};

} // namespace

// What one part saved, the next part made over the profile loads; a save that fails is told after the lines of what
// failed before it.
TEST(HistoryKeepingAlone, WhatIsSavedIsLoadedAgainAndAFailedSaveIsTold)
{
    const test::TempFolder home;
    Alone alone(home.path());
    const QList<HistoryEntry> entries = test::makeEntries(3);
    auto keeping = alone.make();
    keeping->setHistory(entries);
    QSignalSpy failed(keeping.get(), &HistoryKeeping::failed);
    QSignalSpy saved(alone.profile.history.get(), &HistoryStore::saved);
    keeping->saveHistory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty(); }, test::patience()));
    keeping.reset();
    EXPECT_EQ(alone.make()->history(), entries);
    EXPECT_TRUE(failed.isEmpty());

    home.write(u"blocker"_s, "a file where the support folder should be");
    Alone blocked(home.filePath(u"blocker/profile"_s));
    auto unsaved = blocked.make();
    QSignalSpy told(unsaved.get(), &HistoryKeeping::failed);
    unsaved->setHistory(entries);
    unsaved->saveHistory({u"bill.pdf couldn’t be moved."_s});
    // A store that can't open fails at once, one that opened fails later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, test::patience()));
    const QStringList lines = told.constFirst().constFirst().toString().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"bill.pdf couldn’t be moved."_s);
    EXPECT_TRUE(lines[1].startsWith(cannotSave)) << lines[1].toStdString();
}

// Entries made elsewhere join the history once, are saved and go out by `recorded`; none changes nothing.
TEST(HistoryKeepingAlone, EntriesMadeElsewhereAreSavedAndAnnounced)
{
    const test::TempFolder home;
    Alone alone(home.path());
    auto keeping = alone.make();
    const QList<HistoryEntry> before = test::makeEntries(2);
    keeping->setHistory(before);
    QSignalSpy changed(keeping.get(), &HistoryKeeping::historyChanged);
    QSignalSpy recorded(keeping.get(), &HistoryKeeping::recorded);
    QSignalSpy saved(alone.profile.history.get(), &HistoryStore::saved);

    EXPECT_EQ(test::await(keeping->recordSaved({})), std::nullopt);
    EXPECT_TRUE(recorded.isEmpty());
    const QList<HistoryEntry> made = test::makeEntries(2);
    keeping->record(made);

    EXPECT_EQ(changed.size(), 1);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded.constFirst().constFirst().value<QList<HistoryEntry>>(), made);
    EXPECT_EQ(keeping->history(), before + made);
    ASSERT_TRUE(saved.wait(test::patience()));
    EXPECT_EQ(saved.constFirst().constFirst().value<QList<HistoryEntry>>(), before + made);
}

// Each pass announces itself after the scheduled sort it found due, whose date is stored first; a pass before the
// next hour only announces itself. Every pass waits a minute for the next.
TEST(HistoryKeepingAlone, EveryPassIsAnnouncedAfterTheScheduledSortItStarts)
{
    const test::TempFolder home;
    Alone alone(home.path());
    PellamSettings settings = alone.preferences.settings();
    settings.automatic = true;
    settings.timing = PellamSettings::Timing::hourly;
    alone.preferences.setSettings(settings);
    alone.since = alone.now.addSecs(-3700);
    auto keeping = alone.make();
    QStringList heard;
    QObject::connect(keeping.get(), &HistoryKeeping::scheduledSortDue, [&] {
        heard.append(u"sort"_s);
        EXPECT_EQ(alone.profile.defaults->date(u"lastScheduledRun"_s), alone.now);
    });
    QObject::connect(keeping.get(), &HistoryKeeping::housekeepingPass, [&] { heard.append(u"pass"_s); });

    keeping->startHousekeeping();
    EXPECT_EQ(heard, (QStringList{u"sort"_s, u"pass"_s}));
    const QDateTime sorted = alone.now;
    alone.now = alone.now.addSecs(60);
    alone.clock.tick();
    EXPECT_EQ(heard, (QStringList{u"sort"_s, u"pass"_s, u"pass"_s}));
    EXPECT_EQ(alone.profile.defaults->date(u"lastScheduledRun"_s), sorted);
    EXPECT_EQ(alone.clock.waits, (QList<qint64>{60000, 60000}));
}

// Crossing a round number shows it with the settling spring, and after a moment it goes with the gentle one; a test
// profile counts only when its arguments ask for it.
TEST(HistoryKeepingAlone, ACrossedMilestoneShowsForAMoment)
{
    const test::TempFolder home;
    Alone alone(home.path());
    auto keeping = alone.make(LaunchArguments({{u"milestones"_s, u"yes"_s}, {u"sortedEver"_s, u"98"_s}}));
    QSignalSpy shown(keeping.get(), &HistoryKeeping::milestoneChanged);

    keeping->countTowardMilestones(3);
    EXPECT_EQ(keeping->milestone(), 100);
    EXPECT_EQ(alone.profile.defaults->number(u"sortedEver"_s), 101);
    alone.clock.tick();
    EXPECT_EQ(keeping->milestone(), std::nullopt);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(alone.springs, (QStringList{u"settle"_s, u"gentle"_s}));

    keeping.reset();
    auto uncounted = alone.make();
    uncounted->countTowardMilestones(1000);
    EXPECT_EQ(uncounted->milestone(), std::nullopt);
    EXPECT_EQ(alone.profile.defaults->number(u"sortedEver"_s), 101);
}
