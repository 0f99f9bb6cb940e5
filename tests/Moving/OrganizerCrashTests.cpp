// Sorts killed part-way, some under faults, and groups of moves killed at many points: after start-up every file is
// at one of its two places, recorded once, and undo puts it back.
#include "CrashRuns.h"
#include "Foundation/Sqlite.h"
#include "History/HistoryStore.h"
#include "Moving/Leftovers.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Platform/FileIdentity.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::KillAt;
using pellam::test::placesByContent;
using pellam::test::report;
using pellam::test::TempFolder;

namespace {

constexpr int fileCount = 2000;
constexpr int runLength = 250; // moves per run; the history is saved after each
constexpr auto childVariable = "QUILLORY_CRASH_CHILD";
constexpr auto faultVariable = "QUILLORY_CRASH_JOURNAL_FAULT";         // "<errno>:<lines written before>"
constexpr int groupFileCount = int(Organizer::changesPerSync * 3 / 2); // moves of the group children: two groups
constexpr auto groupChildVariable = "QUILLORY_GROUP_CRASH_CHILD";
constexpr auto killVariable = "QUILLORY_GROUP_CRASH_KILL"; // "<call>:<how many of them come first>"

// What goes wrong while one child sorts.
enum class Fault {
    none,
    supportFull,     // the support folder's drive fills up: journal lines fail with ENOSPC
    supportReadOnly, // the support folder's drive turns read-only: journal lines fail with EROFS
    databaseLocked,  // another process holds the history database's lock
    notADatabase,    // the history database's file holds something else
};

struct SortRun
{
    int killAfter; // moves the child reports before it is killed; 0: until it stops on its own
    Fault fault = Fault::none;
    int linesBeforeFault = 0; // for the support drive's faults
};

struct Scenario
{
    const char *name;
    QList<SortRun> runs; // one after another, each followed by a start-up
};

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

QString filesIn(const QString &root)
{
    return root + u"/files"_s;
}

FileUrl historyIn(const QString &root)
{
    return url(root + u"/support/history.json"_s);
}

QString databaseIn(const QString &root)
{
    return root + u"/support/history.sqlite"_s;
}

FileUrl journalIn(const QString &root)
{
    return url(root + u"/support/"_s + QString::fromLatin1(MoveJournal::fileName));
}

QByteArray contentOf(int number)
{
    return "file " + QByteArray::number(number);
}

FileUrl originalOf(const QString &root, int number)
{
    return url(filesIn(root) + u"/file-%1.txt"_s.arg(number, 4, 10, QLatin1Char('0')));
}

// Renames in place, moves into two folders, and many files wanting one name (numbered variants).
Proposal proposalFor(const QString &root, int number)
{
    const QString sorted = filesIn(root) + u"/Sorted/"_s;
    const auto folder = [&](const char *name) { return std::optional(url(sorted + QString::fromLatin1(name))); };
    QString newName = u"Paper %1.txt"_s.arg(number);
    std::optional<FileUrl> destination;
    switch (number % 4) {
    case 1:
        destination = folder("Letters");
        break;
    case 2:
        destination = folder("Bills");
        newName = u"Bill %1.txt"_s.arg(number);
        break;
    case 3:
        destination = folder("Same");
        newName = u"Same.txt"_s;
        break;
    }
    return Proposal(originalOf(root, number), newName, destination, FileCategory::other, u"A paper"_s,
                    Proposal::Source::basicRules, std::nullopt);
}

QList<HistoryEntry> startUp(const QString &root);

// The journal's system calls, failing as the parent asked: from the given line on, every write fails with errno.
FileSystemCalls journalCalls()
{
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    const QStringList fault = qEnvironmentVariable(faultVariable).split(u':');
    if (fault.size() != 2)
        return calls;
    calls.write = [real = calls.write, error = fault[0].toInt(),
                   left = std::make_shared<int>(fault[1].toInt())](int fd, const void *data, size_t size) -> ssize_t {
        if ((*left)-- > 0)
            return real(fd, data, size);
        errno = error;
        return -1;
    };
    return calls;
}

// The application, as the child process runs it: start-up, then the sort with every move journalled as it is made
// and the history saved after each run of moves; files an earlier child sorted are passed over. Reports each
// finished move on standard output so the parent can choose when to kill; a sort that stops says so, then waits to
// be killed.
void sortEverything(const QString &root)
{
    startUp(root);
    const auto journal = std::make_shared<MoveJournal>(journalIn(root), journalCalls());
    MoveJournal::setCurrent(journal);
    HistoryStore store(historyIn(root), journal);
    QList<HistoryEntry> history = test::await(store.load());
    PellamSettings settings;
    settings.tagsFiles = false;
    const QUuid batch = QUuid::createUuid();
    int moved = 0;
    for (int number = 0; number < fileCount; ++number) {
        if (!FileIdentity::of(originalOf(root, number)))
            continue;
        try {
            history.append(Organizer::apply(proposalFor(root, number), batch, settings).entry);
        } catch (const Organizer::NotRecorded &stop) {
            report("stopped " + QByteArray::number(moved));
            char nothing = 0;
            while (::read(STDIN_FILENO, &nothing, 1) > 0) {
            }
            return;
        }
        report("moved " + QByteArray::number(++moved));
        if (moved % runLength == 0)
            store.save(history);
    }
    test::await(store.save(history));
}

// Start-up, as the application makes it.
QList<HistoryEntry> startUp(const QString &root)
{
    return test::startUp(historyIn(root), journalIn(root), url(filesIn(root)));
}

// The history database out of reach while it lives, as `fault` says; nothing for the other faults.
class UnavailableDatabase
{
public:
    UnavailableDatabase(const QString &root, Fault fault) : m_path(databaseIn(root))
    {
        if (fault == Fault::databaseLocked) {
            m_holder = SqliteDatabase::open(url(m_path));
            const bool held = m_holder && m_holder->execute("PRAGMA locking_mode = EXCLUSIVE") &&
                              m_holder->execute("BEGIN EXCLUSIVE");
            EXPECT_TRUE(held) << "the database could not be locked";
        } else if (fault == Fault::notADatabase) {
            for (const QString &suffix : suffixes)
                QFile::rename(m_path + suffix, m_path + suffix + u".aside"_s);
            QFile garbage(m_path);
            EXPECT_TRUE(garbage.open(QIODevice::WriteOnly) && garbage.write("not a database at all") > 0);
            m_aside = true;
        }
    }
    ~UnavailableDatabase()
    {
        if (!m_aside)
            return;
        QFile::remove(m_path);
        for (const QString &suffix : suffixes)
            QFile::rename(m_path + suffix + u".aside"_s, m_path + suffix);
    }
    UnavailableDatabase(const UnavailableDatabase &) = delete;
    UnavailableDatabase &operator=(const UnavailableDatabase &) = delete;

private:
    inline static const QStringList suffixes{u""_s, u"-wal"_s, u"-shm"_s};
    QString m_path;
    std::optional<SqliteDatabase> m_holder;
    bool m_aside = false;
};

// What a child did before it was killed.
struct Killed
{
    int moves = 0;
    bool stopped = false; // it stopped sorting on its own
};

// Runs one child under the run's fault and kills it once it has reported enough moves, or stopped; nothing when it
// ended first.
std::optional<Killed> sortAndKill(const QString &root, const SortRun &run)
{
    const UnavailableDatabase database(root, run.fault);
    if (run.fault == Fault::databaseLocked || run.fault == Fault::notADatabase) {
        HistoryStore store(historyIn(root));
        EXPECT_FALSE(test::await(store.hasDatabase())) << "the database is still in reach";
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), root);
    if (run.fault == Fault::supportFull || run.fault == Fault::supportReadOnly)
        environment.insert(QString::fromLatin1(faultVariable),
                           u"%1:%2"_s.arg(run.fault == Fault::supportFull ? ENOSPC : EROFS).arg(run.linesBeforeFault));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=OrganizerCrashChild.*"_s});
    if (!child.waitForStarted(-1))
        return std::nullopt;
    Killed killed;
    const auto enough = [&] { return killed.stopped || (run.killAfter > 0 && killed.moves >= run.killAfter); };
    // As long as the child takes: a slow machine is no failure, and the test's time limit catches a hang.
    while (!enough() && child.waitForReadyRead(-1)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("moved "))
                killed.moves = line.mid(6).toInt();
            killed.stopped = killed.stopped || line.startsWith("stopped ");
        }
    }
    const bool running = enough() && child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished(-1);
    return running ? std::optional(killed) : std::nullopt;
}

} // namespace

struct KillPoint
{
    const char *name;
    KillAt at;
    int calls; // of that kind made in full before the kill: the kill comes at the next one
    int moved; // files moved by then
};

void PrintTo(const KillPoint &point, std::ostream *out)
{
    *out << point.name << " with " << point.moved << " moved";
}

// The child of a group test: one batch of moves carried out in groups, as a sort does, until its kill point.
void moveGroupsUntilKilled(const QString &root)
{
    const test::KillingCalls calls(killVariable);
    MoveJournal::setCurrent(std::make_shared<MoveJournal>(journalIn(root), calls.journal));
    QList<Proposal> proposals;
    for (int number = 0; number < groupFileCount; ++number)
        proposals.append(proposalFor(root, number));
    PellamSettings settings;
    settings.tagsFiles = false;
    Organizer::apply(proposals, QUuid::createUuid(), settings, FileMover(calls.mover), url(filesIn(root)), {},
                     [](qsizetype, const Organizer::Attempt &attempt) { ASSERT_TRUE(attempt.applied); });
}

TEST(OrganizerCrashChild, SortsUntilKilled)
{
    const QString root = qEnvironmentVariable(childVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as the child process of the organizer's crash tests";
    sortEverything(root);
}

class OrganizerCrash : public testing::TestWithParam<Scenario>
{
};

INSTANTIATE_TEST_SUITE_P(
    Runs, OrganizerCrash,
    testing::Values(Scenario{"KilledEarly", {{10}}}, Scenario{"KilledMidway", {{500}}},
                    Scenario{"KilledLate", {{1500}}}, Scenario{"SupportDriveFillsUp", {{0, Fault::supportFull, 600}}},
                    Scenario{"SupportDriveTurnsReadOnly", {{0, Fault::supportReadOnly, 300}, {500}}},
                    Scenario{"DatabaseLockedForOneRun", {{300}, {300, Fault::databaseLocked}, {300}}},
                    Scenario{"DatabaseNotADatabaseForOneRun", {{300}, {300, Fault::notADatabase}, {300}}}),
    [](const testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

TEST_P(OrganizerCrash, EveryFileIsAtOnePlaceAndRecordedOnce)
{
    TempFolder folder;
    const QString root = folder.path();
    for (int number = 0; number < fileCount; ++number)
        folder.write(u"files/"_s + originalOf(root, number).fileName(), contentOf(number));
    int reported = 0;
    bool stopped = false;
    for (const SortRun &run : GetParam().runs) {
        const std::optional<Killed> killed = sortAndKill(root, run);
        ASSERT_TRUE(killed) << "the child ended before it was killed";
        reported += killed->moves;
        stopped = killed->stopped;
        if (run.linesBeforeFault > 0) {
            EXPECT_TRUE(killed->stopped) << "the sort went on without its journal";
            EXPECT_EQ(killed->moves, run.linesBeforeFault);
        }
    }
    const QList<HistoryEntry> history = startUp(root);
    EXPECT_FALSE(QFile::exists(journalIn(root).path()));

    for (const HistoryEntry &entry : history)
        EXPECT_FALSE(entry.undone);
    const int moved =
        int(test::movedEntries(placesByContent(filesIn(root)), history, fileCount, contentOf, [&root](int number) {
                return originalOf(root, number);
            }).size());
    EXPECT_GE(moved, reported);
    if (stopped)
        EXPECT_EQ(moved, reported) << "a file moved after the sort stopped";
    EXPECT_LT(moved, fileCount);
    EXPECT_EQ(history.size(), moved);

    // The recovered history is good for undo: every file goes back to where it was found.
    for (const HistoryEntry &entry : history)
        EXPECT_EQ(Organizer::undo(entry), entry.from);
    const QHash<QByteArray, QStringList> after = placesByContent(filesIn(root));
    for (int number = 0; number < fileCount; ++number)
        EXPECT_EQ(after.value(contentOf(number)), QStringList{originalOf(root, number).path()});
}

TEST(OrganizerCrashChild, MovesAGroupUntilKilled)
{
    const QString root = qEnvironmentVariable(groupChildVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as the child process of the organizer's group crash tests";
    moveGroupsUntilKilled(root);
}

class OrganizerGroupCrash : public testing::TestWithParam<KillPoint>
{
};

// Every tenth of the batch, both ends of a group, and between a group's journal write and its sync.
QList<KillPoint> killPoints()
{
    constexpr int group = int(Organizer::changesPerSync);
    QList<KillPoint> points;
    for (int tenth = 0; tenth < 10; ++tenth)
        points.append({"BeforeMove", KillAt::beforeRename, groupFileCount * tenth / 10, groupFileCount * tenth / 10});
    for (int moved : {1, group - 1, group, group + 1, groupFileCount})
        points.append({"AfterMove", KillAt::afterRename, moved - 1, moved});
    points.append({"AfterFirstGroupWrite", KillAt::afterJournalWrite, 0, 0});
    points.append({"AfterSecondGroupWrite", KillAt::afterJournalWrite, 1, group});
    return points;
}

INSTANTIATE_TEST_SUITE_P(Points, OrganizerGroupCrash, testing::ValuesIn(killPoints()),
                         [](const testing::TestParamInfo<KillPoint> &info) {
                             return std::string(info.param.name) + std::to_string(info.param.moved);
                         });

TEST_P(OrganizerGroupCrash, EveryFileIsWhereItWasOrWhereTheJournalSays)
{
    const KillPoint point = GetParam();
    TempFolder folder;
    const QString root = folder.path();
    for (int number = 0; number < groupFileCount; ++number)
        folder.write(u"files/"_s + originalOf(root, number).fileName(), contentOf(number));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(groupChildVariable), root);
    environment.insert(QString::fromLatin1(killVariable), u"%1:%2"_s.arg(int(point.at)).arg(point.calls));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=OrganizerCrashChild.MovesAGroupUntilKilled"_s});
    // As long as the child takes: a slow machine is no failure, and the test's time limit catches a hang.
    ASSERT_TRUE(child.waitForFinished(-1));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was not killed at its point";

    // As the child left them: each file once, at its old place or where the journal's line of it says.
    QHash<FileUrl, FileUrl> journalled;
    for (const HistoryEntry &entry : MoveJournal(journalIn(root)).moves())
        journalled.insert(entry.from, entry.to);
    const QHash<QByteArray, QStringList> places = placesByContent(filesIn(root));
    EXPECT_EQ(places.size(), groupFileCount) << "a file is missing, or a stray file appeared";
    int moved = 0;
    for (int number = 0; number < groupFileCount; ++number) {
        const QStringList at = places.value(contentOf(number));
        ASSERT_EQ(at.size(), 1) << "file " << number << " is at " << at.join(u' ').toStdString();
        const FileUrl original = originalOf(root, number);
        if (url(at[0]) == original)
            continue;
        ++moved;
        EXPECT_EQ(journalled.value(original), url(at[0])) << "file " << number << " moved without its line";
    }
    EXPECT_EQ(moved, point.moved);

    // The start replays the journal into the history: one entry for each file moved, good for undo.
    const QList<HistoryEntry> history = startUp(root);
    EXPECT_EQ(history.size(), moved);
    for (const HistoryEntry &entry : history)
        EXPECT_EQ(Organizer::undo(entry), entry.from);
    const QHash<QByteArray, QStringList> after = placesByContent(filesIn(root));
    for (int number = 0; number < groupFileCount; ++number)
        EXPECT_EQ(after.value(contentOf(number)), QStringList{originalOf(root, number).path()});
}
