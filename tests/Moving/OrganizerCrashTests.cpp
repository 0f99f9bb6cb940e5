// A sort killed part-way: after the start-up replay every file is at one of its two places, recorded exactly once.
#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

constexpr int fileCount = 2000;
constexpr int runLength = 250; // moves per run; the history is saved after each
constexpr auto childVariable = "QUILLORY_CRASH_CHILD";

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

// The application's sort, as the child process runs it: every move journalled as it is made, the history saved
// after each run of moves. Reports each finished move on standard output so the parent can choose when to kill.
void sortEverything(const QString &root)
{
    const auto journal = std::make_shared<MoveJournal>(journalIn(root));
    MoveJournal::setCurrent(journal);
    HistoryStore store(historyIn(root), journal);
    QList<HistoryEntry> history;
    PellamSettings settings;
    settings.tagsFiles = false;
    const QUuid batch = QUuid::createUuid();
    for (int number = 0; number < fileCount; ++number) {
        history.append(Organizer::apply(proposalFor(root, number), batch, settings).entry);
        const QByteArray line = "moved " + QByteArray::number(number + 1) + '\n';
        ASSERT_EQ(::write(STDOUT_FILENO, line.constData(), size_t(line.size())), line.size());
        if ((number + 1) % runLength == 0)
            store.save(history);
    }
    test::await(store.flush());
}

// Start-up: load the history, add what only the journal knows, save, then drop the journal.
QList<HistoryEntry> replay(const QString &root)
{
    const auto journal = std::make_shared<MoveJournal>(journalIn(root));
    HistoryStore store(historyIn(root), journal);
    QList<HistoryEntry> history = test::await(store.load());
    const MoveJournal::Unsaved unsaved = journal->unsaved(history);
    for (HistoryEntry &entry : history)
        entry.undone = entry.undone || unsaved.undone.contains(entry.id);
    for (HistoryEntry entry : unsaved.moves) {
        entry.undone = unsaved.undone.contains(entry.id);
        history.append(entry);
    }
    if (!unsaved.moves.isEmpty() || !unsaved.undone.isEmpty())
        store.save(history);
    test::await(store.flush());
    journal->clear();
    return history;
}

// Runs the child and kills it once it has reported `killAfter` moves; false when it ended first.
bool sortAndKill(const QString &root, int killAfter)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), root);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=OrganizerCrashChild.*"_s});
    if (!child.waitForStarted())
        return false;
    int reported = 0;
    while (reported < killAfter && child.waitForReadyRead(30'000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("moved "))
                reported = line.mid(6).toInt();
        }
    }
    const bool killed = reported >= killAfter && child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished();
    return killed;
}

// Every file of the tree by its content.
QHash<QByteArray, QStringList> placesByContent(const QString &root)
{
    QHash<QByteArray, QStringList> places;
    QDirIterator files(filesIn(root), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        places[file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>")].append(path);
    }
    return places;
}

} // namespace

TEST(OrganizerCrashChild, SortsUntilKilled)
{
    const QString root = qEnvironmentVariable(childVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as the child process of the organizer's crash tests";
    sortEverything(root);
}

// The parameter: how many moves the child reports before it is killed.
class OrganizerCrash : public testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(KilledAfter, OrganizerCrash, testing::Values(10, 500, 1500));

TEST_P(OrganizerCrash, EveryFileIsAtOnePlaceAndRecordedOnce)
{
    const int killAfter = GetParam();
    TempFolder folder;
    const QString root = folder.path();
    for (int number = 0; number < fileCount; ++number)
        folder.write(u"files/"_s + originalOf(root, number).fileName(), contentOf(number));
    ASSERT_TRUE(sortAndKill(root, killAfter)) << "the child ended before it was killed";

    const QList<HistoryEntry> history = replay(root);
    EXPECT_FALSE(QFile::exists(journalIn(root).path()));
    QHash<FileUrl, QList<HistoryEntry>> entriesFrom;
    for (const HistoryEntry &entry : history) {
        EXPECT_FALSE(entry.undone);
        entriesFrom[entry.from].append(entry);
    }
    const QHash<QByteArray, QStringList> places = placesByContent(root);
    EXPECT_EQ(places.size(), fileCount) << "a file is missing, or a stray file appeared";
    int moved = 0;
    for (int number = 0; number < fileCount; ++number) {
        const QStringList at = places.value(contentOf(number));
        ASSERT_EQ(at.size(), 1) << "file " << number << " is at " << at.join(u' ').toStdString();
        const FileUrl original = originalOf(root, number);
        const QList<HistoryEntry> entries = entriesFrom.value(original);
        if (url(at[0]) == original) {
            EXPECT_TRUE(entries.isEmpty()) << "file " << number << " never moved but has an entry";
            continue;
        }
        ++moved;
        ASSERT_EQ(entries.size(), 1) << "file " << number << " moved to " << at[0].toStdString();
        EXPECT_EQ(entries[0].to, url(at[0]));
    }
    EXPECT_GE(moved, killAfter);
    EXPECT_LT(moved, fileCount);
    EXPECT_EQ(history.size(), moved);

    // The recovered history is good for undo: every file goes back to where it was found.
    for (const HistoryEntry &entry : history)
        EXPECT_EQ(Organizer::undo(entry), entry.from);
    const QHash<QByteArray, QStringList> after = placesByContent(root);
    for (int number = 0; number < fileCount; ++number)
        EXPECT_EQ(after.value(contentOf(number)), QStringList{originalOf(root, number).path()});
}
