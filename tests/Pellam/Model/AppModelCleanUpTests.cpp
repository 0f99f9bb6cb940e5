// Clean-up through the model: suggestions and similar photos found, files set aside into "Old files" or the Trash as
// one batch and put back by undo, the sets kept, and the sidebar's count.
#include "Look/RowList.h"
#include "Model/AppModel.h"
#include "Model/CleanUp.h"
#include "Model/HistoryKeeping.h"
#include "Model/IndexRefreshing.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Sidebar/SidebarModel.h"
#include "Shell/ScreenParts.h"

#include "../IndexRefreshes.h"

#include "History/HistoryStore.h"
#include "Insights/Cleanup.h"
#include "Platform/UserDefaults.h"
#include "Reading/Pictures/PhotoLooks.h"

#include "Support/AsyncTest.h"
#include "Support/HeldPool.h"
#include "Support/Patience.h"
#include "Support/PhotoSeries.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile watching "Photos" and, inside it, "Photos/Trips" (stored in that order).
struct CleanUpDesk
{
    // Easy-going: the computer runs on its battery, so an index refresh waits for power.
    explicit CleanUpDesk(bool easyGoing = false)
    {
        if (easyGoing) {
            home.write(u"sys/power/BAT0/type"_s, "Battery\n");
            home.write(u"sys/power/BAT0/status"_s, "Discharging\n");
        }
        QDir().mkpath(photos().path());
        QDir().mkpath(trips().path());
        PhotoLooks::shared().use(std::nullopt);
        UserDefaults(home.filePath(u"Quillory.conf"_s)).set(u"folders"_s, QStringList{photos().path(), trips().path()});
        auto services = AppModel::Services::test(home.path());
        services.search = search;
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        search->delays.clear();
        store = model->profile().history;
    }
    ~CleanUpDesk()
    {
        model.reset();
        test::await(store->flush());
    }

    FileUrl photos() const { return FileUrl::fromPath(home.filePath(u"Photos"_s)); }
    FileUrl trips() const { return FileUrl::fromPath(home.filePath(u"Photos/Trips"_s)); }
    FileUrl write(const QString &path, const QByteArray &content = "kept for years") const
    {
        return FileUrl::fromPath(home.write(path, content));
    }
    CleanUp &cleanUp() const { return model->cleanUp(); }
    // Two bursts of one scene each in "Photos", and a shot of a third scene alone.
    void writeBursts() const
    {
        for (const quint32 scene : {11u, 22u}) {
            const QImage view = test::scene(scene);
            const QImage shot = test::framed(view, 0.8, 0.5, 0.5);
            const QString stem = u"Photos/IMG_20240512_10%1"_s.arg(scene);
            for (const auto &[suffix, picture] :
                 {std::pair{u"00"_s, test::blurred(shot, 4)}, std::pair{u"05"_s, shot},
                  std::pair{u"09"_s, test::noised(test::framed(view, 0.78, 0.3, 0.6), 12, scene)}})
                ASSERT_TRUE(picture.save(home.filePath(stem + suffix + u".jpg"_s), nullptr, 92));
        }
        ASSERT_TRUE(test::framed(test::scene(99), 0.8, 0.5, 0.5).save(home.filePath(u"Photos/Alone.jpg"_s)));
    }

    // Runs both searches to their end.
    void find() const
    {
        cleanUp().findCleanup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cleanUp().lookingForCleanup() && !cleanUp().lookingForSimilar(); },
                                    test::patience(60'000)));
    }
    // Sets the items aside and waits for the moves to be recorded.
    void setAside(const QList<CleanupItem> &items, bool toTrash) const
    {
        cleanUp().setAside(items, toTrash);
        waitForSetAside();
    }
    // The moves may end before setAside returns, or later.
    void waitForSetAside() const
    {
        QSignalSpy busy(&cleanUp(), &CleanUp::settingAsideChanged);
        while (cleanUp().settingAside())
            ASSERT_TRUE(busy.wait(test::patience()));
    }
    void undoNewestBatch() const
    {
        bool done = false;
        model->undoing().undo(model->historyKeeping().batches().first(), [&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done && model->undoing().undoing().isEmpty(); }, test::patience()));
    }
    const QList<HistoryEntry> &history() const { return model->historyKeeping().history(); }

    test::TempFolder home;
    std::shared_ptr<test::IndexRefreshes> search = std::make_shared<test::IndexRefreshes>();
    std::unique_ptr<AppModel> model;
    std::shared_ptr<HistoryStore> store;
};

QByteArray contentOf(const FileUrl &file)
{
    QFile read(file.path());
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// The Clean Up row's count, as the sidebar shows it.
int cleanUpCount(SidebarModel &sidebar)
{
    const auto *activity =
        qobject_cast<RowList *>(sidebar.sections()->rows().last().value(u"rows"_s).value<QObject *>());
    for (const QVariantMap &row : activity->rows())
        if (row.value(u"key"_s) == u"cleanup"_s)
            return row.value(u"count"_s).toInt();
    ADD_FAILURE() << "no Clean Up row";
    return -1;
}

CleanupItem untouched(const FileUrl &file)
{
    return {file, {CleanupReason::Untouched{400}}, 14};
}

TEST(CleanUpModel, OldFilesOfTheFirstWatchedFolderNumberedAndBackByUndo)
{
    CleanUpDesk desk;
    const FileUrl top = desk.write(u"Photos/Notes.txt"_s, "top");
    const FileUrl nested = desk.write(u"Photos/Trips/Notes.txt"_s, "nested");
    const FileUrl outside = desk.write(u"Elsewhere/Old list.txt"_s, "outside");
    const FileUrl gone = FileUrl::fromPath(desk.home.filePath(u"Photos/Gone.txt"_s));

    desk.setAside({untouched(top), untouched(gone), untouched(nested), untouched(outside)}, false);

    const FileUrl oldFiles = desk.photos().appending(u"Old files"_s);
    const struct
    {
        FileUrl from;
        FileUrl to;
        QByteArray content;
    } moved[] = {
        {top, oldFiles.appending(u"Notes.txt"_s), "top"},
        {nested, oldFiles.appending(u"Notes 2.txt"_s), "nested"},
        {outside, FileUrl::fromPath(desk.home.filePath(u"Elsewhere/Old files/Old list.txt"_s)), "outside"},
    };
    ASSERT_EQ(desk.history().size(), 3);
    for (qsizetype index = 0; index < 3; ++index) {
        const HistoryEntry &entry = desk.history()[index];
        EXPECT_EQ(entry.from, moved[index].from);
        EXPECT_EQ(entry.to, moved[index].to);
        EXPECT_EQ(contentOf(entry.to), moved[index].content);
        EXPECT_FALSE(QFileInfo::exists(entry.from.path()));
        EXPECT_EQ(entry.summary, u"Not opened in over a year"_s);
        EXPECT_EQ(entry.batch, desk.history().first().batch);
        EXPECT_FALSE(entry.category);
        EXPECT_FALSE(entry.undone);
    }
    // The file that was gone is one line of the message and no entry.
    EXPECT_EQ(desk.model->userMessage().message().value_or(QString()).count(u'\n'), 0);
    EXPECT_TRUE(desk.model->userMessage().message().value_or(QString()).contains(u"Gone.txt"_s));
    EXPECT_EQ(desk.search->delays, QList<qint64>{2});

    desk.undoNewestBatch();
    for (const auto &one : moved) {
        EXPECT_EQ(contentOf(one.from), one.content);
        EXPECT_FALSE(QFileInfo::exists(one.to.path()));
    }
    EXPECT_TRUE(std::all_of(desk.history().cbegin(), desk.history().cend(),
                            [](const HistoryEntry &entry) { return entry.undone; }));
}

TEST(CleanUpModel, TrashAndBackThroughUndo)
{
    CleanUpDesk desk;
    const FileUrl letter = desk.write(u"Photos/Letter.txt"_s, "dear");
    const FileUrl album = desk.write(u"Photos/Trips/Album/one.txt"_s, "one").parent();

    desk.setAside({untouched(letter), untouched(album)}, true);

    ASSERT_EQ(desk.history().size(), 2);
    QList<QString> records;
    for (const HistoryEntry &entry : desk.history()) {
        EXPECT_FALSE(QFileInfo::exists(entry.from.path()));
        EXPECT_EQ(entry.to.parent().fileName(), u"files"_s);
        EXPECT_TRUE(QFileInfo::exists(entry.to.path()));
        records.append(entry.to.parent().parent().path() + u"/info/"_s + entry.to.fileName() + u".trashinfo"_s);
        EXPECT_TRUE(QFileInfo::exists(records.last()));
    }
    EXPECT_FALSE(desk.model->userMessage().message());

    desk.undoNewestBatch();
    EXPECT_EQ(contentOf(letter), "dear");
    EXPECT_EQ(contentOf(album.appending(u"one.txt"_s)), "one");
    for (const QString &record : records)
        EXPECT_FALSE(QFileInfo::exists(record));
}

// With the support folder out of reach no move can be journalled, so none is made: the files' failures and the failed
// save all reach the message, one per line.
TEST(CleanUpModel, ItemFailuresAndAFailedSaveBothReachTheMessage)
{
    const test::TempFolder folder;
    folder.write(u"blocker"_s, "a file where the support folder should be");
    auto services = AppModel::Services::test(folder.filePath(u"blocker/profile"_s));
    services.watchesAtStart = false;
    AppModel model(std::move(services));
    const FileUrl kept = FileUrl::fromPath(folder.write(u"Desk/Letter.txt"_s, "dear"));
    const FileUrl gone = FileUrl::fromPath(folder.filePath(u"Desk/Gone.txt"_s));

    model.cleanUp().setAside({untouched(gone), untouched(kept)}, true);
    ASSERT_TRUE(QTest::qWaitFor([&model] { return model.userMessage().text().count(u'\n') == 2; }, test::patience()))
        << model.userMessage().text().toStdString();
    const QStringList lines = model.userMessage().text().split(u'\n');
    EXPECT_TRUE(lines[0].startsWith(u"“Gone.txt” couldn't be moved to the Trash: "_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(u"Sorting stopped at “Letter.txt”, which stays where it is: "_s))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u"Quillory couldn’t save its history: "_s)) << lines[2].toStdString();
    EXPECT_TRUE(model.historyKeeping().history().isEmpty());
    EXPECT_EQ(contentOf(kept), "dear");
}

// Also with nothing to set aside the history is saved and the index refreshed, or the refresh owed on battery.
TEST(CleanUpModel, TheIndexRefreshFollowsPower)
{
    for (const bool easyGoing : {false, true}) {
        SCOPED_TRACE(easyGoing ? "easy-going" : "on mains");
        CleanUpDesk desk(easyGoing);
        QSignalSpy saved(desk.store.get(), &HistoryStore::saved);
        desk.setAside({}, false);
        EXPECT_TRUE(desk.history().isEmpty());
        EXPECT_EQ(desk.model->indexRefreshing().waitsForPower(), easyGoing);
        EXPECT_EQ(desk.search->delays, easyGoing ? QList<qint64>() : QList<qint64>{2});
        EXPECT_FALSE(desk.model->userMessage().message());
        EXPECT_TRUE(!saved.isEmpty() || saved.wait(test::patience()));
    }
}

TEST(CleanUpModel, SuggestionsFoundOnceLeaveWhenSetAsideAndTheSidebarFollows)
{
    CleanUpDesk desk;
    const FileUrl large = desk.write(u"Photos/Trips/Film.mkv"_s);
    ASSERT_EQ(truncate(large.nativePath().constData(), Cleanup::largeBytes), 0);
    QSignalSpy looking(&desk.cleanUp(), &CleanUp::lookingForCleanupChanged);
    // The sidebar coming on screen starts the search; asking again while it runs changes nothing.
    auto held = std::make_unique<test::HeldPool>();
    SidebarModel sidebar(ScreenParts::sidebar(*desk.model), {});
    EXPECT_TRUE(desk.cleanUp().lookingForCleanup());
    desk.cleanUp().findCleanup();
    desk.cleanUp().findCleanup();
    EXPECT_EQ(looking.size(), 1);
    held.reset();
    desk.find();
    EXPECT_EQ(looking.size(), 2);
    ASSERT_EQ(desk.cleanUp().cleanup().size(), 1);
    EXPECT_EQ(desk.cleanUp().cleanup().first(), (CleanupItem{large, {CleanupReason::Large{}}, Cleanup::largeBytes}));
    // The Clean Up row counts what its page offers.
    EXPECT_EQ(cleanUpCount(sidebar), 1);

    desk.cleanUp().setAside(desk.cleanUp().cleanup(), false);
    // The suggestions leave at once, before the moves end.
    EXPECT_TRUE(desk.cleanUp().cleanup().isEmpty());
    EXPECT_EQ(cleanUpCount(sidebar), 0);
    desk.waitForSetAside();
    EXPECT_TRUE(QFileInfo::exists(desk.photos().path() + u"/Old files/Film.mkv"_s));
}

// A search that walked the folders before a set-aside moved its files doesn't offer them again when it ends; once both
// are over, the next search offers what undo put back.
TEST(CleanUpModel, ASearchUnderWayLeavesOutWhatWasSetAsideMeanwhile)
{
    CleanUpDesk desk;
    const FileUrl film = desk.write(u"Photos/Film.mkv"_s);
    const FileUrl concert = desk.write(u"Photos/Trips/Concert.mkv"_s);
    for (const FileUrl &file : {film, concert})
        ASSERT_EQ(truncate(file.nativePath().constData(), Cleanup::largeBytes), 0);
    const auto offered = [&desk] {
        QSet<FileUrl> files;
        for (const CleanupItem &item : desk.cleanUp().cleanup())
            files.insert(item.url);
        return files;
    };

    // The pool held as the search is asked for, so that it can't end at once; then its walk waited for without the
    // main thread's events, so that its findings are on their way but not yet taken in.
    {
        test::HeldPool held;
        desk.cleanUp().findCleanup();
    }
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(desk.cleanUp().lookingForCleanup());
    desk.cleanUp().setAside({{film, {CleanupReason::Large{}}, Cleanup::largeBytes}}, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.cleanUp().lookingForCleanup(); }, test::patience(60'000)));
    EXPECT_EQ(offered(), QSet<FileUrl>{concert});
    desk.waitForSetAside();
    EXPECT_EQ(offered(), QSet<FileUrl>{concert});
    EXPECT_TRUE(QFileInfo::exists(desk.photos().path() + u"/Old files/Film.mkv"_s));

    desk.undoNewestBatch();
    desk.find();
    EXPECT_EQ(offered(), (QSet<FileUrl>{film, concert}));
}

// A search started while a set-aside runs leaves its files out too, also when they could not be moved; the next search
// offers them again.
TEST(CleanUpModel, ASearchStartedWhileSettingAsideLeavesItsFilesOut)
{
    CleanUpDesk desk;
    const FileUrl film = desk.write(u"Photos/Film.mkv"_s);
    ASSERT_EQ(truncate(film.nativePath().constData(), Cleanup::largeBytes), 0);
    // A file where "Old files" would go: the film stays where the search finds it.
    desk.write(u"Photos/Old files"_s, "in the way");
    const CleanupItem large{film, {CleanupReason::Large{}}, Cleanup::largeBytes};

    {
        test::HeldPool held;
        desk.cleanUp().setAside({large}, false);
        ASSERT_TRUE(desk.cleanUp().settingAside());
        desk.cleanUp().findCleanup();
    }
    desk.waitForSetAside();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.cleanUp().lookingForCleanup(); }, test::patience(60'000)));
    EXPECT_TRUE(desk.cleanUp().cleanup().isEmpty());
    EXPECT_TRUE(desk.model->userMessage().message());

    desk.find();
    EXPECT_EQ(desk.cleanUp().cleanup(), QList<CleanupItem>{large});
}

TEST(CleanUpModel, SimilarPhotosKeptBestOrKeptWhole)
{
    CleanUpDesk desk;
    ASSERT_NO_FATAL_FAILURE(desk.writeBursts());
    SidebarModel sidebar(ScreenParts::sidebar(*desk.model), {});

    desk.find();
    ASSERT_EQ(desk.cleanUp().similar().size(), 2);
    const SimilarPhotos first = desk.cleanUp().similar()[0];
    const SimilarPhotos second = desk.cleanUp().similar()[1];
    EXPECT_EQ(first.all().size(), 3);
    EXPECT_EQ(second.all().size(), 3);
    EXPECT_EQ(cleanUpCount(sidebar), 2) << "a count for each set";

    desk.cleanUp().keepAll(first);
    EXPECT_EQ(desk.cleanUp().similar(), QList<SimilarPhotos>{second});

    desk.cleanUp().keepBest(second);
    EXPECT_TRUE(desk.cleanUp().similar().isEmpty());
    desk.waitForSetAside();
    ASSERT_EQ(desk.history().size(), 2);
    for (qsizetype index = 0; index < 2; ++index) {
        const HistoryEntry &entry = desk.history()[index];
        EXPECT_EQ(entry.from, second.others[index]);
        EXPECT_EQ(entry.to, desk.photos().appending(u"Old files"_s).appending(second.others[index].fileName()));
        EXPECT_EQ(entry.summary, u"Nearly the same as “"_s + second.best.fileName() + u"”, which is the better shot"_s);
    }
    EXPECT_TRUE(QFileInfo::exists(second.best.path()));

    // The set kept whole is not offered again; the other's photos are set aside.
    desk.find();
    EXPECT_TRUE(desk.cleanUp().similar().isEmpty());
}

// The same for a search for similar photos under way as the best shot of a set is kept: that set is not offered again,
// also when its other photos could not be moved; the other set still is.
TEST(CleanUpModel, ASimilarSearchUnderWayLeavesOutPhotosSetAsideMeanwhile)
{
    CleanUpDesk desk;
    ASSERT_NO_FATAL_FAILURE(desk.writeBursts());
    desk.find();
    ASSERT_EQ(desk.cleanUp().similar().size(), 2);
    const SimilarPhotos first = desk.cleanUp().similar()[0];
    const SimilarPhotos second = desk.cleanUp().similar()[1];
    // A file where "Old files" would go: the photos stay where the search finds them.
    desk.write(u"Photos/Old files"_s, "in the way");

    // The pool held from the moment the suggestions are in, so that the photo search that follows can't end at once;
    // then its listing waited for without the main thread's events.
    std::unique_ptr<test::HeldPool> held;
    const auto holding = QObject::connect(&desk.cleanUp(), &CleanUp::lookingForCleanupChanged, [&] {
        if (!desk.cleanUp().lookingForCleanup())
            held = std::make_unique<test::HeldPool>();
    });
    desk.cleanUp().findCleanup();
    ASSERT_TRUE(QTest::qWaitFor([&held] { return held != nullptr; }, test::patience(60'000)));
    QObject::disconnect(holding);
    held.reset();
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(desk.cleanUp().lookingForSimilar());
    desk.cleanUp().keepBest(second);
    ASSERT_TRUE(QTest::qWaitFor([&desk] { return !desk.cleanUp().lookingForSimilar(); }, test::patience(60'000)));
    EXPECT_EQ(desk.cleanUp().similar(), QList<SimilarPhotos>{first});
    desk.waitForSetAside();
    EXPECT_TRUE(desk.history().isEmpty());
    EXPECT_TRUE(desk.model->userMessage().message());
    EXPECT_EQ(desk.cleanUp().similar(), QList<SimilarPhotos>{first});
}

// Set-asides asked while one runs wait their turn, each its own batch; the model counts as moving meanwhile.
TEST(CleanUpModel, SetAsidesAskedWhileOneRunsFollowInTurn)
{
    CleanUpDesk desk;
    const struct
    {
        QString path;
        bool toTrash;
    } asked[] = {
        {u"Photos/First.txt"_s, false},
        {u"Photos/Trips/Second.txt"_s, true},
        {u"Elsewhere/Third.txt"_s, false},
    };
    // Each change of the flag, with whether the model then counted as moving.
    QList<std::pair<bool, bool>> flags;
    QObject::connect(&desk.cleanUp(), &CleanUp::settingAsideChanged, [&] {
        flags.append({desk.cleanUp().settingAside(), desk.model->busyMoving()});
    });
    for (const auto &one : asked)
        desk.cleanUp().setAside({untouched(desk.write(one.path, one.path.toUtf8()))}, one.toTrash);
    desk.waitForSetAside();
    ASSERT_FALSE(flags.isEmpty());
    for (qsizetype index = 0; index < flags.size(); ++index)
        EXPECT_EQ(flags[index], std::pair(index % 2 == 0, index % 2 == 0)) << index;
    EXPECT_EQ(flags.size() % 2, 0);

    ASSERT_EQ(desk.history().size(), 3);
    QSet<QUuid> batches;
    for (qsizetype index = 0; index < 3; ++index) {
        const HistoryEntry &entry = desk.history()[index];
        SCOPED_TRACE(asked[index].path.toStdString());
        EXPECT_EQ(entry.from.path(), desk.home.filePath(asked[index].path));
        EXPECT_EQ(entry.to.parent().fileName(), asked[index].toTrash ? u"files"_s : u"Old files"_s);
        EXPECT_EQ(contentOf(entry.to), asked[index].path.toUtf8());
        batches.insert(entry.batch);
    }
    EXPECT_EQ(batches.size(), 3);
    EXPECT_FALSE(desk.model->userMessage().message());
}

// A model closed while a long set-aside runs loses no file: each is in its place or in "Old files", whole.
TEST(CleanUpModel, ClosingWhileSettingAsideLosesNoFile)
{
    CleanUpDesk desk;
    QList<CleanupItem> items;
    for (int index = 0; index < 600; ++index)
        items.append(untouched(desk.write(u"Photos/Note %1.txt"_s.arg(index), QByteArray::number(index))));
    desk.cleanUp().setAside(items, false);
    desk.model.reset();
    QThreadPool::globalInstance()->waitForDone();
    for (int index = 0; index < 600; ++index) {
        const FileUrl at = items[index].url;
        const FileUrl aside = desk.photos().appending(u"Old files"_s).appending(at.fileName());
        const bool stayed = QFileInfo::exists(at.path());
        EXPECT_NE(stayed, QFileInfo::exists(aside.path())) << index;
        EXPECT_EQ(contentOf(stayed ? at : aside), QByteArray::number(index)) << index;
    }
}

} // namespace
