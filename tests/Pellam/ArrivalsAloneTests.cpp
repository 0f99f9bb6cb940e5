// Arrivals on their own, over watched folders, preferences and folder pages of their own and a history the test
// holds: no application model.
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/LaunchArguments.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "FakeClock.h"
#include "ScriptedEngine.h"

#include "Naming/Lessons.h"
#include "Platform/UserDefaults.h"
#include "Records/PellamSettings.h"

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

// Arrivals over a watched "Downloads" folder with auto-sort on as files arrive, switched on an hour ago, so that every
// file the test writes is an arrival; the history takes in what the runs file, as the model's does.
struct Alone
{
    Alone()
    {
        QDir().mkpath(folder.path());
        watched.setFolders({folder});
        PellamSettings settings = preferences.settings();
        settings.automatic = true;
        settings.timing = PellamSettings::Timing::arrival;
        preferences.setSettings(settings);
        QObject::connect(arrivals.get(), &Arrivals::filed,
                         [this](const QList<HistoryEntry> &entries) { history.append(entries); });
    }
    ~Alone() { script.release(); }

    // A file written a minute ago: one written just now counts as still being written.
    FileUrl write(const QString &name) const
    {
        QFile written(home.write(u"Downloads/"_s + name, "Invoice 117 from the garden shop\n"));
        EXPECT_TRUE(written.open(QIODevice::ReadWrite));
        EXPECT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        return FileUrl::fromPath(written.fileName());
    }
    FileUrl sortedPlace(const FileUrl &file) const
    {
        return folder.appending(u"Documents"_s).appending(u"Named "_s + file.fileName());
    }
    bool wasMoved(const FileUrl &file) const
    {
        return !QFile::exists(file.path()) && QFile::exists(sortedPlace(file).path());
    }
    void waitForRuns() const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !arrivals->sortingArrivals(folder); }, test::patience()));
    }
    void setSorting(bool sorting)
    {
        FolderState state;
        state.sorting = sorting;
        pages->setStates({{folder, state}});
    }
    std::unique_ptr<FolderPages> makePages()
    {
        FolderPages::Sources sources;
        sources.settings = [this]() -> const PellamSettings & { return preferences.settings(); };
        sources.lessons = [this]() -> const Lessons & { return lessons; };
        sources.ignored = [this]() -> const QSet<QString> & { return ignored; };
        sources.automaticSince = [this] { return std::optional(since); };
        sources.tidied = [this] { return tidied; };
        sources.handledArrivals = [this] { return arrivals->handledArrivals(); };
        sources.easyGoing = [] { return false; };
        sources.engine = [this] { return test::ScriptedEngine::maker(&script)(preferences.settings(), lessons); };
        sources.occasions = [](QList<Proposal>) -> QCoro::Task<QHash<FileUrl, QString>> { co_return {}; };
        sources.withSpring = [](const char *, const std::function<void()> &change) { change(); };
        sources.pause = clock.pause();
        sources.makeDeck = [] { return std::make_unique<RecordingDeck>(); };
        sources.processors = [] { return 2; };
        sources.supportFolder = FileUrl::fromPath(home.path());
        return std::make_unique<FolderPages>(std::move(sources));
    }

    test::TempFolder home;
    const FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-3600);
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    test::Script script;
    test::FakeClock clock;
    Lessons lessons;
    QSet<QString> ignored;
    QSet<FileUrl> tidied;
    QList<HistoryEntry> history;
    WatchedFolders watched{defaults, nullptr};
    Preferences preferences{defaults, LaunchArguments(), nullptr};
    std::shared_ptr<RecordingIsland> island = std::make_shared<RecordingIsland>();
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    std::unique_ptr<FolderPages> pages = makePages();
    std::unique_ptr<Arrivals> arrivals = std::make_unique<Arrivals>(Arrivals::Sources{
        .watchedFolders = watched,
        .folderPages = *pages,
        .preferences = preferences,
        .automaticSince = [this] { return std::optional(since); },
        .ignored = [this]() -> const QSet<QString> & { return ignored; },
        .history = [this]() -> const QList<HistoryEntry> & { return history; },
        .tidied = [this] { return tidied; },
        .engine = [this] { return test::ScriptedEngine::maker(&script)(preferences.settings(), lessons); },
        .pause = clock.pause(),
        .island = island,
        .notices = notices,
    });
};

} // namespace

// A run files the sure arrivals that change something and announces them, then its end; files the history placed or
// put back and files left alone are never taken, and a file looked at is not looked at again.
TEST(ArrivalsAlone, ARunFilesTheSureArrivalsAndAnnouncesThem)
{
    Alone alone;
    const FileUrl bill = alone.write(u"bill.txt"_s);
    const FileUrl kept = alone.write(u"kept.txt"_s);
    const FileUrl placed = alone.write(u"placed.txt"_s);
    const FileUrl left = alone.write(u"left.txt"_s);
    const FileUrl putBack = alone.write(u"put back.txt"_s);
    alone.script.unchanged.insert(kept);
    alone.tidied.insert(placed);
    alone.ignored.insert(left.path());
    HistoryEntry undone{QUuid::createUuid(), QUuid::createUuid(), QDateTime::currentDateTimeUtc(), putBack,
                        alone.sortedPlace(putBack)};
    undone.undone = true;
    alone.history = {undone};
    QSignalSpy ended(alone.arrivals.get(), &Arrivals::filingEnded);
    QSignalSpy told(alone.arrivals.get(), &Arrivals::told);

    alone.arrivals->pellamArrivals(alone.folder, std::nullopt);
    EXPECT_TRUE(alone.arrivals->sortingArrivals(alone.folder));
    alone.waitForRuns();

    EXPECT_TRUE(alone.wasMoved(bill));
    for (const FileUrl &file : {kept, placed, left, putBack})
        EXPECT_TRUE(QFile::exists(file.path())) << file.fileName().toStdString();
    ASSERT_EQ(alone.history.size(), 2);
    const HistoryEntry &entry = alone.history.last();
    EXPECT_EQ(entry.from, bill);
    EXPECT_EQ(entry.to, alone.sortedPlace(bill));
    EXPECT_EQ(ended.size(), 1);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(alone.arrivals->handledArrivals(), (QSet<FileUrl>{bill, kept}));
    EXPECT_EQ(alone.island->workingOn, (QList<int>{2, 0}));
    EXPECT_EQ(alone.island->shown, (QList<QList<Island::Sorted>>{{{entry, FileCategory::other}}}));
    EXPECT_EQ(alone.notices->told, QList<QList<HistoryEntry>>{{entry}});

    alone.arrivals->pellamArrivals(alone.folder, std::nullopt);
    alone.waitForRuns();
    EXPECT_EQ(alone.history.size(), 2);
    EXPECT_EQ(ended.size(), 1);
}

// A move that fails is told and the run goes on; nothing filed, nothing announced as filed.
TEST(ArrivalsAlone, AFailedMoveIsToldAndNothingIsFiled)
{
    Alone alone;
    const FileUrl bill = alone.write(u"bill.txt"_s);
    // A file where the folder the moves go to should be, left out so that it is no arrival itself.
    alone.ignored.insert(alone.write(u"Documents"_s).path());
    QSignalSpy filed(alone.arrivals.get(), &Arrivals::filed);
    QSignalSpy ended(alone.arrivals.get(), &Arrivals::filingEnded);
    QSignalSpy told(alone.arrivals.get(), &Arrivals::told);

    alone.arrivals->pellamArrivals(alone.folder, std::nullopt);
    alone.waitForRuns();

    EXPECT_TRUE(QFile::exists(bill.path()));
    EXPECT_EQ(alone.arrivals->handledArrivals(), QSet<FileUrl>{bill});
    EXPECT_TRUE(filed.isEmpty());
    EXPECT_TRUE(ended.isEmpty());
    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told.constFirst().constFirst().toString().isEmpty());
    EXPECT_TRUE(alone.island->shown.isEmpty());
}

// A request during a sort of the folder waits for the sort's end and then takes the whole folder; reports are acted
// on once the folder has been quiet and its sort has ended. A folder not watched gets nothing.
TEST(ArrivalsAlone, RunsAndChangesWaitForTheSortOfTheFolder)
{
    Alone alone;
    const FileUrl bill = alone.write(u"bill.txt"_s);
    const FileUrl note = alone.write(u"note.txt"_s);
    const FileUrl elsewhere = FileUrl::fromPath(alone.home.filePath(u"Elsewhere"_s));
    QSignalSpy again(alone.arrivals.get(), &Arrivals::arrivalsAgainChanged);
    alone.setSorting(true);

    alone.arrivals->folderChanged({elsewhere, std::nullopt});
    alone.arrivals->pellamArrivals(elsewhere, std::nullopt);
    EXPECT_TRUE(alone.clock.waits.isEmpty());
    EXPECT_FALSE(alone.arrivals->sortingArrivals(elsewhere));

    alone.arrivals->pellamArrivals(alone.folder, QSet<FileUrl>{bill});
    EXPECT_EQ(alone.arrivals->arrivalsAgain(), QSet<FileUrl>{alone.folder});
    EXPECT_EQ(again.size(), 1);
    EXPECT_FALSE(alone.arrivals->sortingArrivals(alone.folder));
    alone.arrivals->folderChanged({alone.folder, QSet<FileUrl>{bill}});
    alone.clock.tick();
    EXPECT_EQ(alone.clock.waits, (QList<qint64>{2000, 1000}));

    alone.setSorting(false);
    EXPECT_TRUE(alone.arrivals->startQueuedArrivals(alone.folder));
    EXPECT_TRUE(alone.arrivals->arrivalsAgain().isEmpty());
    EXPECT_TRUE(alone.arrivals->sortingArrivals(alone.folder));
    alone.clock.tick();
    alone.waitForRuns();
    EXPECT_TRUE(alone.wasMoved(bill));
    EXPECT_TRUE(alone.wasMoved(note));
    EXPECT_EQ(alone.history.size(), 2);
    EXPECT_TRUE(alone.arrivals->arrivalsAgain().isEmpty());
}
