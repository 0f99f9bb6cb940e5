// The sort runs on their own, over pages, preferences, lessons, folders and a history the test holds: no model.
#include "Model/SortRuns.h"

#include "Model/LessonsKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "FakeClock.h"
#include "PagesAlone.h"
#include "RecordingCovers.h"
#include "RecordingSounds.h"

#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Cue = SoundPlayer::Cue;

// Sort runs over a "Downloads" folder of a temporary home, with the motion off and a clock the test steps. The
// history is a list; what the runs tell the rest of the model is written to `heard`, in order.
struct Alone
{
    Alone()
    {
        QDir().mkpath(folder.path());
        preferences.setMotion(Motion::off);
        runs = std::make_unique<SortRuns>(
            *pages.pages, preferences,
            SortRuns::Sources{
                .lessonsKeeping = lessonsKeeping,
                .watchedFolders = watched,
                .navigation = navigation,
                .record = [this](const QList<HistoryEntry> &entries) { history.append(entries); },
                .saveHistory = [this] { ++saves; },
                .history = [this]() -> const QList<HistoryEntry> & { return history; },
                .engine = [this] { return test::ScriptedEngine::maker(&pages.script)(pages.settings, pages.lessons); },
                .occasions = [](QList<Proposal>) -> QCoro::Task<QHash<FileUrl, QString>> { co_return {}; },
                .easyGoing = [] { return false; },
                .processors = [] { return 2; },
                .withSpring = pages.withSpring,
                .pause = clock.pause(),
                .sounds = sounds,
                .covers = covers,
                .island = island,
                .testProfile = true,
                .arguments = LaunchArguments(),
            });
        QObject::connect(runs.get(), &SortRuns::sortsChanged, [this] { heard.append(u"sorts"_s); });
        QObject::connect(runs.get(), &SortRuns::pageEmptied,
                         [this](const FileUrl &emptied) { heard.append(u"emptied "_s + emptied.fileName()); });
        QObject::connect(runs.get(), &SortRuns::sortFinished, [this](const FileUrl &sorted, int count) {
            heard.append(u"finished %1 %2"_s.arg(sorted.fileName()).arg(count));
        });
        QObject::connect(runs.get(), &SortRuns::indexOutdated,
                         [this](std::chrono::seconds after) { heard.append(u"index %1"_s.arg(after.count())); });
        QObject::connect(runs.get(), &SortRuns::told, [this](const QString &sentence) { told.append(sentence); });
    }

    FileUrl write(const QString &name) const { return FileUrl::fromPath(home.write(u"Downloads/"_s + name, "x")); }
    FileUrl inFolder(const QString &path) const { return folder.appending(path); }
    // Renamed, and moved into `into` when given.
    static Proposal proposal(const FileUrl &file, const QString &name, const std::optional<FileUrl> &into = {})
    {
        return Proposal(file, name, into, FileCategory::invoice, {}, Proposal::Source::basicRules, std::nullopt);
    }
    FolderState state() const { return pages.pages->state(folder); }
    // Sorts the page's proposals and waits until the page no longer shows the sort.
    void sortAll(const QList<Proposal> &shown)
    {
        pages.show(folder, shown, edited);
        runs->sort(shown, folder);
        ASSERT_TRUE(state().sorting) << "the page shows the sort at once";
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                if (state().sorting)
                    clock.tick();
                return !state().sorting;
            },
            test::patience()));
    }
    QStringList names(const QString &path = {}) const
    {
        return QDir(path.isEmpty() ? folder.path() : inFolder(path).path()).entryList(QDir::Files, QDir::Name);
    }

    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    test::PagesAlone pages{FileUrl::fromPath(home.filePath(u"support"_s))};
    Preferences preferences{defaults, LaunchArguments(), nullptr};
    LessonsKeeping lessonsKeeping{FileUrl::fromPath(home.filePath(u"support"_s)), pages.withSpring};
    WatchedFolders watched{defaults, nullptr};
    Navigation navigation{defaults};
    test::FakeClock clock;
    std::shared_ptr<test::RecordingSounds> sounds = std::make_shared<test::RecordingSounds>();
    std::shared_ptr<test::RecordingCovers> covers = std::make_shared<test::RecordingCovers>();
    std::shared_ptr<RecordingIsland> island = std::make_shared<RecordingIsland>();
    QHash<FileUrl, QString> edited;
    QList<HistoryEntry> history;
    int saves = 0;
    QStringList heard;
    QStringList told;
    std::unique_ptr<SortRuns> runs;
};

} // namespace

// A page sort moves its files, records them as one batch saved once, empties the page, and then tells, in this order,
// that the page is empty and that the sort finished with how many files; the chime and the index follow later.
TEST(SortRunsAlone, APageSortRecordsItsFilesThenTellsWhatFollows)
{
    Alone alone;
    const FileUrl bill = alone.write(u"bill.txt"_s);
    const FileUrl note = alone.write(u"note.txt"_s);
    alone.edited = {{bill, u"Suggested.txt"_s}};

    alone.sortAll(
        {Alone::proposal(bill, u"Bill.txt"_s, alone.inFolder(u"Finance"_s)), Alone::proposal(note, u"Note.txt"_s)});

    EXPECT_EQ(alone.names(), QStringList{u"Note.txt"_s});
    EXPECT_EQ(alone.names(u"Finance"_s), QStringList{u"Bill.txt"_s});
    ASSERT_EQ(alone.history.size(), 2);
    EXPECT_EQ(alone.history[0].batch, alone.history[1].batch);
    EXPECT_EQ(alone.saves, 1);
    EXPECT_TRUE(alone.state().proposals.isEmpty());
    EXPECT_EQ(alone.state().sorted.size(), 2);
    EXPECT_EQ(alone.heard, (QStringList{u"sorts"_s, u"emptied Downloads"_s, u"sorts"_s, u"finished Downloads 2"_s}));
    EXPECT_EQ(alone.runs->sortsFinished(), 1);
    EXPECT_EQ(alone.sounds->played, (QList<std::pair<Cue, int>>{{Cue::brush, 0}}));
    EXPECT_EQ(alone.lessonsKeeping.lessons().styleExamples(FileCategory::invoice).size(), 1)
        << "the name typed over the suggestion is a lesson";
    EXPECT_TRUE(alone.told.isEmpty());

    alone.clock.tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alone.heard.contains(u"index 6"_s); }, test::patience()));
    EXPECT_EQ(alone.sounds->played.last(), std::make_pair(Cue::chime, 0));
}

// A file the sort could not move stays on the page, is told with the attention cue, and counts for nothing.
TEST(SortRunsAlone, WhatCouldNotBeSortedIsToldAndStaysWaiting)
{
    Alone alone;
    // A destination outside the folder being sorted is refused.
    const Proposal refused =
        Alone::proposal(alone.write(u"a.pdf"_s), u"A.pdf"_s, FileUrl::fromPath(alone.home.filePath(u"Elsewhere"_s)));

    alone.sortAll({refused, Alone::proposal(alone.write(u"c.pdf"_s), u"C.pdf"_s, alone.inFolder(u"Finance"_s))});

    ASSERT_EQ(alone.told.size(), 1);
    EXPECT_FALSE(alone.told.constFirst().isEmpty());
    EXPECT_EQ(alone.sounds->played, (QList<std::pair<Cue, int>>{{Cue::brush, 0}, {Cue::attention, 0}}));
    EXPECT_EQ(alone.state().proposals, QList<Proposal>{refused});
    EXPECT_EQ(alone.heard, (QStringList{u"sorts"_s, u"sorts"_s, u"finished Downloads 1"_s}))
        << "a page left with a file waiting is no empty page";
}

// Folders handed in become watched, selected and read, and the window is asked for once; files handed in are sorted
// at once in their own folder, recorded, shown on the island, and the index is refreshed 2 seconds later.
TEST(SortRunsAlone, HandedInFoldersAreShownAndFilesSortedAtOnce)
{
    Alone alone;
    const FileUrl other = FileUrl::fromPath(alone.home.filePath(u"Other"_s));
    QDir().mkpath(other.path());
    const FileUrl memo = alone.write(u"memo.txt"_s);
    QSignalSpy read(alone.pages.pages.get(), &FolderPages::scanStarting);

    alone.runs->receive({other, memo});

    EXPECT_EQ(alone.watched.folders(), QList<FileUrl>{other});
    EXPECT_EQ(alone.navigation.selection(), SidebarItem::folderPage(other));
    EXPECT_EQ(alone.navigation.windowRequests(), 1);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.constFirst().constFirst().value<FileUrl>(), other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alone.heard.contains(u"index 2"_s); }, test::patience()));
    EXPECT_EQ(alone.names(u"Documents"_s), QStringList{u"Named memo.txt"_s});
    ASSERT_EQ(alone.history.size(), 1);
    EXPECT_EQ(alone.history.constFirst().from, memo);
    EXPECT_EQ(alone.saves, 1);
    ASSERT_EQ(alone.island->shown.size(), 1);
    EXPECT_EQ(alone.island->shown.constFirst().constFirst().entry, alone.history.constFirst());
    EXPECT_TRUE(alone.told.isEmpty());
    EXPECT_TRUE(alone.sounds->played.isEmpty()) << "a sort at once makes no sound";
}

// A review opens the first watched folder with proposals waiting; without one it does nothing.
TEST(SortRunsAlone, AReviewOpensTheFirstWatchedFolderWithWaitingChanges)
{
    Alone alone;
    const FileUrl quiet = FileUrl::fromPath(alone.home.filePath(u"Quiet"_s));
    alone.watched.setFolders({quiet, alone.folder});
    QSignalSpy reviewing(alone.runs.get(), &SortRuns::reviewingChanged);

    alone.runs->reviewWaitingChanges();
    EXPECT_EQ(alone.runs->reviewTarget(), std::nullopt);
    EXPECT_EQ(alone.navigation.windowRequests(), 0);
    EXPECT_EQ(reviewing.size(), 0);

    alone.pages.show(alone.folder, {Alone::proposal(alone.write(u"a.pdf"_s), u"A.pdf"_s),
                                    Alone::proposal(alone.write(u"b.pdf"_s), u"B.pdf"_s)});
    EXPECT_EQ(alone.runs->reviewTarget(), alone.folder);
    EXPECT_EQ(alone.runs->reviewCount(), 2);
    alone.runs->reviewWaitingChanges();
    EXPECT_EQ(alone.navigation.selection(), SidebarItem::folderPage(alone.folder));
    EXPECT_EQ(alone.navigation.windowRequests(), 1);
    EXPECT_EQ(alone.runs->reviewing(), alone.folder);
    EXPECT_EQ(reviewing.size(), 1);
}
