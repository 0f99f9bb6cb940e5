/*
 * Checks that sorted files are found again after the user moves them, and that lessons are drawn
 * from where they went. The tests move real files in temporary folders, because a history entry
 * carries the file's inode, device and size, which a plain rename leaves alone. They build on one
 * another: which paths lie in a Trash, which entries are worth checking, where a file is now, and
 * then the whole way through an AppModel, from an entry and a move to the updated entry and its
 * lessons. The last test covers the model's busy flag.
 */
#include "Model/AppModel.h"
#include "Model/ChangeLearning.h"
#include "Model/FolderPages.h"
#include "Model/FoundMove.h"
#include "Model/HistoryKeeping.h"
#include "Model/LessonsKeeping.h"
#include "Model/WatchedFolders.h"

#include "FakeClock.h"

#include "History/HistoryStore.h"
#include "Platform/FileIdentity.h"
#include "Platform/TrashFolders.h"

#include "Support/Patience.h"
#include "Support/ScopedVariable.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

FileUrl url(const test::TempFolder &folder, const QString &relative)
{
    return FileUrl::fromPath(folder.filePath(relative));
}

// The history entry of a file sorted from `from` to `to` just now; the file is written at `to`.
HistoryEntry sortedFile(const test::TempFolder &folder, const QString &from, const QString &to,
                        std::optional<FileCategory> category = FileCategory::receipt)
{
    // The file has to be on disk first, since its identity is read from there and dereferenced for
    // the entry below.
    folder.write(to, "Northwind Traders\nReceipt\nTotal 12.40 EUR\n");
    const auto identity = FileIdentity::of(url(folder, to));
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = QDateTime::currentDateTimeUtc(),
                        .from = url(folder, from),
                        .to = url(folder, to),
                        .category = category,
                        .fileID = identity->inode,
                        .device = qint32(identity->device),
                        .size = identity->size};
}

// Moves the file at `from` to `to` (folders made as needed), as the user would.
void userMoves(const test::TempFolder &folder, const QString &from, const QString &to)
{
    // QFile::rename makes no folders and doesn't overwrite, so the target's folder is made first
    // and the target name must be free. A failed assertion here leaves only this helper; the
    // calling test runs on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.filePath(to)).path()));
    ASSERT_TRUE(QFile::rename(folder.filePath(from), folder.filePath(to))) << to.toStdString();
}

} // namespace

TEST(TrashFolders, TheHomeTrashAndADrivesTrashOfThisUser)
{
    test::TempFolder home;
    const QString user = QString::number(getuid());
    const test::ScopedVariable data("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    struct Case
    {
        QString path;
        bool inTrash;
    };
    // Only what lies below a Trash counts, not the Trash folder itself, and names must match
    // whole: "Trashcan" is no Trash, and for user 1000 a folder ".Trash-10000" belongs to somebody
    // else.
    const Case cases[] = {
        {home.filePath(u"data/Trash/files/a.pdf"_s), true},
        {home.filePath(u"data/Trash/files/Old/a.pdf"_s), true},
        {home.filePath(u"data/Trash"_s), false},
        {home.filePath(u"data/Trashcan/a.pdf"_s), false},
        {home.filePath(u"Trash/a.pdf"_s), false},
        {u"/media/u/Stick/.Trash-"_s + user + u"/files/a.pdf"_s, true},
        {u"/media/u/Stick/.Trash/"_s + user + u"/files/a.pdf"_s, true},
        {u"/media/u/Stick/.Trash-"_s + user, false},
        {u"/media/u/Stick/.Trash/a.pdf"_s, false},
        {u"/media/u/Stick/.Trash-"_s + user + u"0/a.pdf"_s, false},
        {u"/media/u/Stick/Receipts/a.pdf"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrashFolders::holds(FileUrl::fromPath(c.path)), c.inTrash) << c.path.toStdString();

    // Without the variable the Trash is in the home folder's data folder.
    const test::ScopedVariable noData("XDG_DATA_HOME", std::nullopt);
    // HOME is redirected as well, so that the fallback is looked for in the temporary folder and
    // not in the home of whoever runs the test.
    const test::ScopedVariable inHome("HOME", home.path().toUtf8());
    EXPECT_TRUE(TrashFolders::holds(url(home, u".local/share/Trash/files/a.pdf"_s)));
    EXPECT_FALSE(TrashFolders::holds(url(home, u"data/Trash/files/a.pdf"_s)));
}

TEST(FoundMove, OnlyRecentEntriesNotUndoneWithAFileNumberAreChecked)
{
    // A fixed time keeps the ages exact, so the entries of 29 and 30 days fall clearly on either
    // side of the limit.
    const QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const auto entry = [&now](qint64 daysAgo, bool undone = false, std::optional<quint64> fileID = 7) {
        return HistoryEntry{.id = QUuid::createUuid(),
                            .date = now.addDays(-daysAgo),
                            .from = FileUrl::fromPath(u"/d/a.pdf"_s),
                            .to = FileUrl::fromPath(u"/d/F/a.pdf"_s),
                            .undone = undone,
                            .fileID = fileID};
    };
    const HistoryEntry recent = entry(1);
    const HistoryEntry older = entry(29);
    // Two of the six stay. The entries of 31 and 30 days are too old, so an age of exactly 30 days
    // is already out; the one of 2 days is undone, and the next has no file number. The order of
    // the history is kept.
    const QList<HistoryEntry> history{entry(31), older, entry(30), entry(2, true), entry(1, false, std::nullopt),
                                      recent};
    EXPECT_EQ(FoundMove::candidates(history, now), (QList<HistoryEntry>{older, recent}));

    // One entry more than the limit: newestChecked recent ones with the older one in front. By age
    // all would qualify, so it is the limit that drops the oldest.
    QList<HistoryEntry> many(FoundMove::newestChecked, recent);
    many.prepend(older);
    const QList<HistoryEntry> chosen = FoundMove::candidates(many, now);
    EXPECT_EQ(chosen.size(), FoundMove::newestChecked);
    EXPECT_FALSE(chosen.contains(older));
}

TEST(FoundMove, FilesMovedAwayAreFoundUnlessInATrashOrGone)
{
    test::TempFolder home;
    const test::ScopedVariable data("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    const QString user = QString::number(getuid());
    struct Case
    {
        const char *what;
        std::optional<QString> movedTo; // none: deleted
        bool found;
    };
    const Case cases[] = {
        {"left where it was sorted", u"W/Finance/a.pdf"_s, false},
        {"moved within the watched folder", u"W/Money/b.pdf"_s, true},
        {"moved into the Trash", u"data/Trash/files/a.pdf"_s, false},
        {"moved into a drive's Trash", u"W/.Trash-"_s + user + u"/files/a.pdf"_s, false},
        {"deleted", std::nullopt, false},
    };
    for (const Case &c : cases) {
        // Each round sorts a new file, so its inode and the entry belong together even after the
        // round before has deleted or moved its own.
        const HistoryEntry entry = sortedFile(home, u"W/a.pdf"_s, u"W/Finance/a.pdf"_s);
        if (!c.movedTo)
            QFile::remove(entry.to.path());
        else if (*c.movedTo != u"W/Finance/a.pdf"_s)
            userMoves(home, u"W/Finance/a.pdf"_s, *c.movedTo);
        // The data folder is passed along with "W", so the file in data/Trash is left out because
        // it lies in a Trash and not because its folder wasn't named.
        const QList<FoundMove> found = FoundMove::find({entry}, {url(home, u"W"_s), url(home, u"data"_s)});
        const QList<FoundMove> expected =
            c.found ? QList<FoundMove>{{entry.id, url(home, *c.movedTo)}} : QList<FoundMove>{};
        EXPECT_EQ(found, expected) << c.what;
        // Both folders are emptied so that a file moved in one round can't be found, or block a
        // rename, in the next.
        QDir(home.filePath(u"W"_s)).removeRecursively();
        QDir(home.filePath(u"data"_s)).removeRecursively();
    }
}

// Each case: a file sorted into `to` (from "Inbox", outside the watched folder "W"), then moved by the user to `now`;
// the next check follows it and learns what the case says.
TEST(LearningFromYourChanges, FollowsTheUsersMovesAndLearnsFromThem)
{
    struct Case
    {
        const char *what;
        FileCategory category;
        QString to;
        QString now;
        bool undone;
        // The number of renaming lessons added. `taught` is the kind learned and `placed` the
        // folder learned, relative to "W"; nullopt means that no such lesson may appear.
        int renamed;
        std::optional<FileCategory> taught;
        std::optional<QString> placed;
    };
    // A move can teach several things or none. Changing .pdf to .PDF is followed but is no rename,
    // so `renamed` stays 0. Screenshots to Images teaches another kind, while a folder that
    // settles no single kind, such as Projects/Lunch, teaches a place instead. The kind's own
    // folder and the top of "W" teach no place.
    const Case cases[] = {
        {"put back under another name", FileCategory::receipt, u"W/Finance/Northwind receipt.pdf"_s,
         u"Inbox/Northwind copy.pdf"_s, true, 0, std::nullopt, std::nullopt},
        {"renamed in place", FileCategory::receipt, u"W/Finance/Northwind receipt.pdf"_s,
         u"W/Finance/Northwind lunch.pdf"_s, false, 1, std::nullopt, std::nullopt},
        {"only the extension changed", FileCategory::receipt, u"W/Finance/Northwind receipt.pdf"_s,
         u"W/Finance/Northwind receipt.PDF"_s, false, 0, std::nullopt, std::nullopt},
        {"into another kind's folder", FileCategory::screenshot, u"W/Screenshots/Northwind chart.png"_s,
         u"W/Images/Northwind chart.png"_s, false, 0, FileCategory::photo, std::nullopt},
        {"into a folder inside its own kind's, which other kinds share", FileCategory::receipt,
         u"W/Finance/Northwind receipt.pdf"_s, u"W/Finance/Northwind/Northwind receipt.pdf"_s, false, 0, std::nullopt,
         u"Finance/Northwind"_s},
        {"into a folder no kind names", FileCategory::receipt, u"W/Finance/Northwind receipt.pdf"_s,
         u"W/Projects/Lunch/Northwind receipt.pdf"_s, false, 0, std::nullopt, u"Projects/Lunch"_s},
        {"into exactly its kind's folder", FileCategory::receipt, u"W/Projects/Northwind receipt.pdf"_s,
         u"W/Finance/Northwind receipt.pdf"_s, false, 0, std::nullopt, std::nullopt},
        {"to the top of the watched folder, renamed", FileCategory::receipt, u"W/Finance/Northwind receipt.pdf"_s,
         u"W/Northwind lunch.pdf"_s, false, 1, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // Folder, clock and model are new for each case, so no lesson or history carries over. The
        // clock and the folder are declared before the model and so outlive it.
        test::TempFolder home;
        test::FakeClock clock;
        auto services = AppModel::Services::test(home.path());
        services.pause = clock.pause();
        AppModel model(std::move(services));
        model.watchedFolders().setFolders({url(home, u"W"_s)});
        const HistoryEntry entry = sortedFile(home, u"Inbox/Northwind.pdf"_s, c.to, c.category);
        model.historyKeeping().setHistory({entry});
        // A copy, not a reference, because the model's lessons change below. The checks compare
        // differences in size, so they hold whatever lessons the model starts with.
        const Lessons before = model.lessonsKeeping().lessons();
        userMoves(home, c.to, c.now);

        // The spy is in place before the check starts, so no save goes unnoticed. wait() runs the
        // event loop until the history is saved, and only then are the entry and the lessons
        // looked at.
        QSignalSpy saved(model.profile().history.get(), &HistoryStore::saved);
        model.changeLearning().learnFromYourChanges();
        ASSERT_TRUE(saved.wait(test::patience())) << c.what;

        const HistoryEntry &after = model.historyKeeping().history().constFirst();
        EXPECT_EQ(after.undone, c.undone) << c.what;
        // An undone entry keeps the place it was sorted to; any other entry now points to where
        // the user put the file.
        EXPECT_EQ(after.to, c.undone ? entry.to : url(home, c.now)) << c.what;
        const Lessons &lessons = model.lessonsKeeping().lessons();
        EXPECT_EQ(lessons.renamed.size() - before.renamed.size(), c.renamed) << c.what;
        // This has to stop the test on a mismatch, since constLast() below must not be called on
        // an empty list.
        ASSERT_EQ(lessons.taught.size() - before.taught.size(), c.taught ? 1 : 0) << c.what;
        if (c.taught)
            EXPECT_EQ(lessons.taught.constLast().category, *c.taught) << c.what;
        ASSERT_EQ(lessons.placed.size() - before.placed.size(), c.placed ? 1 : 0) << c.what;
        if (c.placed) {
            EXPECT_EQ(lessons.placed.constLast().folder, *c.placed) << c.what;
            EXPECT_EQ(lessons.placed.constLast().category, c.category) << c.what;
        }
    }
}

TEST(LearningFromYourChanges, NothingIsFollowedWhileAFolderIsBeingSorted)
{
    test::TempFolder home;
    test::FakeClock clock;
    auto services = AppModel::Services::test(home.path());
    services.pause = clock.pause();
    AppModel model(std::move(services));
    EXPECT_FALSE(model.busyMoving());
    // The states are changed in a copy and handed back whole through setStates(); changing the
    // copy alone would leave busyMoving() as it was. The flag is then cleared again to show that
    // the model doesn't stay busy.
    auto states = model.folderPages().states();
    states[url(home, u"W"_s)].sorting = true;
    model.folderPages().setStates(states);
    EXPECT_TRUE(model.busyMoving());
    states[url(home, u"W"_s)].sorting = false;
    model.folderPages().setStates(states);
    EXPECT_FALSE(model.busyMoving());
}
