// A set-aside of many files into the Trash killed at many points: after start-up every file is in its folder or in the
// Trash with its record, has one history entry when it moved, and undo puts it back.
#include "CrashRuns.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Platform/FileIdentity.h"
#include "Platform/Trash.h"
#include "Support/AsyncTest.h"
#include "Support/ScopedVariable.h"
#include "Support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::KillAt;
using pellam::test::placesByContent;
using pellam::test::report;
using pellam::test::TempFolder;

namespace {

constexpr int fileCount = 200;
constexpr auto childVariable = "QUILLORY_TRASH_CRASH_CHILD";
constexpr auto killVariable = "QUILLORY_TRASH_CRASH_KILL"; // "<call>:<how many of them come first>"

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

QString filesIn(const QString &root)
{
    return root + u"/files"_s;
}

QByteArray homeIn(const QString &root)
{
    return (root + u"/home"_s).toUtf8();
}

FileUrl historyIn(const QString &root)
{
    return url(root + u"/support/history.json"_s);
}

FileUrl journalIn(const QString &root)
{
    return url(root + u"/support/"_s + QString::fromLatin1(MoveJournal::fileName));
}

// The Trash of the home the test gives both processes; the files are on its drive.
QString trashIn()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
}

QByteArray contentOf(int number)
{
    return "file " + QByteArray::number(number);
}

// Every tenth file shares its name with the one before it, in another folder: the Trash numbers the second.
FileUrl originalOf(const QString &root, int number)
{
    const int named = number % 10 == 9 ? number - 1 : number;
    return url(filesIn(root) +
               u"/%1/Paper %2.txt"_s.arg(number % 2 ? u"b"_s : u"a"_s).arg(named, 3, 10, QLatin1Char('0')));
}

QList<Proposal> setAside(const QString &root)
{
    QList<Proposal> proposals;
    for (int number = 0; number < fileCount; ++number) {
        const FileUrl original = originalOf(root, number);
        proposals.append(Proposal(original, original.fileName(), std::nullopt, FileCategory::other, u"Old"_s,
                                  Proposal::Source::unchanged, std::nullopt));
    }
    return proposals;
}

struct KillPoint
{
    const char *name;
    std::optional<KillAt> at; // none: the parent kills the child
    int calls; // of that kind made in full before the kill, or the moves the parent waits for before it kills
};

void PrintTo(const KillPoint &point, std::ostream *out)
{
    *out << point.name << " " << point.calls;
}

// As the application sets files aside: every move journalled first, the history saved once all are over. Reports each
// file moved; once done it says so and waits to be killed.
void setAsideUntilKilled(const QString &root)
{
    const test::KillingCalls calls(killVariable);
    const auto journal = std::make_shared<MoveJournal>(journalIn(root), calls.journal);
    MoveJournal::setCurrent(journal);
    HistoryStore store(historyIn(root), journal);
    QList<HistoryEntry> history = test::await(store.load());
    int moved = 0;
    Organizer::trash(setAside(root), QUuid::createUuid(), FileMover(calls.mover), {},
                     [&](qsizetype, const Organizer::Attempt &attempt) {
                         ASSERT_TRUE(attempt.applied);
                         history.append(attempt.applied->entry);
                         report("moved " + QByteArray::number(++moved));
                     });
    test::await(store.save(history));
    report("finished");
    char nothing = 0;
    while (::read(STDIN_FILENO, &nothing, 1) > 0) {
    }
}

// Runs the child until its kill point; the moves it reported.
std::optional<int> runChild(const QString &root, const KillPoint &point)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), root);
    if (point.at)
        environment.insert(QString::fromLatin1(killVariable), u"%1:%2"_s.arg(int(*point.at)).arg(point.calls));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=TrashCrashChild.*"_s});
    if (!child.waitForStarted(-1))
        return std::nullopt;
    int moves = 0;
    bool finished = false;
    const auto enough = [&] { return finished || (!point.at && moves >= point.calls); };
    // As long as the child takes: a slow machine is no failure, and the test's time limit catches a hang.
    while (!enough() && child.waitForReadyRead(-1)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("moved "))
                moves = line.mid(6).toInt();
            finished = finished || line == "finished";
        }
    }
    const bool killedByParent = !point.at && enough() && child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished(-1);
    if (point.at && (finished || child.exitStatus() != QProcess::CrashExit))
        return std::nullopt;
    if (!point.at && !killedByParent)
        return std::nullopt;
    return moves;
}

QHash<QByteArray, QStringList> placesOfEveryFile(const QString &root)
{
    QHash<QByteArray, QStringList> places = placesByContent(filesIn(root));
    const QHash<QByteArray, QStringList> trashed = placesByContent(trashIn() + u"/files"_s);
    for (auto at = trashed.cbegin(); at != trashed.cend(); ++at)
        places[at.key()].append(at.value());
    return places;
}

QString recordOf(const FileUrl &inTrash)
{
    return trashIn() + u"/info/"_s + inTrash.fileName() + u".trashinfo"_s;
}

} // namespace

TEST(TrashCrashChild, SetsAsideUntilKilled)
{
    const QString root = qEnvironmentVariable(childVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as the child process of the Trash crash tests";
    const test::ScopedVariable home("HOME", homeIn(root));
    setAsideUntilKilled(root);
}

class TrashCrash : public testing::TestWithParam<KillPoint>
{
};

// Points drawn once from a fixed seed, so that a failure can be run again: the child killed by itself right before or
// after a move, between the group's journal write and its sync, and by the parent at whatever it is doing.
QList<KillPoint> killPoints()
{
    std::mt19937 draw(70);
    std::uniform_int_distribution<int> anyFile(0, fileCount - 1);
    QList<KillPoint> points{{"AfterGroupWrite", KillAt::afterJournalWrite, 0}};
    for (int n = 0; n < 5; ++n) {
        points.append({"BeforeMove", KillAt::beforeRename, anyFile(draw)});
        points.append({"AfterMove", KillAt::afterRename, anyFile(draw)});
        points.append({"Anywhere", std::nullopt, 1 + anyFile(draw) % (fileCount - 1)});
    }
    points.append({"AfterMove", KillAt::afterRename, fileCount - 1});
    return points;
}

INSTANTIATE_TEST_SUITE_P(Points, TrashCrash, testing::ValuesIn(killPoints()),
                         [](const testing::TestParamInfo<KillPoint> &info) {
                             return std::string(info.param.name) + std::to_string(info.param.calls);
                         });

TEST_P(TrashCrash, EveryTrashedFileHasItsEntryAndComesBack)
{
    const KillPoint point = GetParam();
    TempFolder folder;
    const QString root = folder.path();
    const test::ScopedVariable home("HOME", homeIn(root));
    for (int number = 0; number < fileCount; ++number)
        folder.write(originalOf(root, number).path().mid(root.size() + 1), contentOf(number));
    const std::optional<int> reported = runChild(root, point);
    ASSERT_TRUE(reported) << "the child was not killed at its point";

    const QList<HistoryEntry> history = test::startUp(historyIn(root), journalIn(root), url(filesIn(root)));
    const QList<HistoryEntry> trashed = test::movedEntries(placesOfEveryFile(root), history, fileCount, contentOf,
                                                           [&root](int number) { return originalOf(root, number); });
    for (const HistoryEntry &entry : trashed)
        EXPECT_TRUE(QFile::exists(recordOf(entry.to))) << "the Trash does not list " << entry.to.path().toStdString();
    // The Trash lists no file it lacks.
    for (const QString &record : QDir(trashIn() + u"/info"_s).entryList(QDir::Files | QDir::Hidden)) {
        const QString name = record.chopped(QString(u".trashinfo"_s).size());
        EXPECT_TRUE(QFile::exists(trashIn() + u"/files/"_s + name))
            << "a record without its file: " << name.toStdString();
    }
    EXPECT_GE(trashed.size(), *reported);
    EXPECT_EQ(history.size(), trashed.size());

    for (const HistoryEntry &entry : history) {
        EXPECT_EQ(Organizer::undo(entry), entry.from);
        EXPECT_TRUE(Trash::forget(entry.to));
    }
    const QHash<QByteArray, QStringList> after = placesOfEveryFile(root);
    for (int number = 0; number < fileCount; ++number)
        EXPECT_EQ(after.value(contentOf(number)), QStringList{originalOf(root, number).path()});
}
