// Start-up's sweep: files stranded under a temporary name go back under their move's name, unfinished copies go.
#include "Moving/Leftovers.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileMover.h"
#include "Platform/Trash.h"
#include "Support/AtPaths.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

// Strands files on purpose, runs the sweep of start-up over them and checks what was put back,
// removed or left alone. The fixture ties the parts together: the sweep gets the watched folder, a
// journal kept in a second folder, and a history passed by the test. A stranded file is matched
// with a move that either the journal or the history records, so each test sets up its records
// before it sweeps. One test lets Organizer::apply strand the file itself, and the last leaves the
// sweep aside and checks how records of Trash moves are dropped.
FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

QByteArray contents(const QString &path)
{
    // The marker keeps a missing or unreadable file apart from an empty one, so a comparison fails
    // with a telling value.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden and System entries are listed too, so a leftover can't escape a test that counts what is
// in a folder.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Upper case without braces is the form the sweep takes for a temporary name; a lower-case UUID is
// left alone, as OnlyAnUnfinishedCopyIsRemoved checks. The default argument is evaluated at each
// call, so two calls without a UUID give two names.
QString temporaryName(const char *prefix, QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    return QString::fromLatin1(prefix) + uuid;
}

class LeftoversTest : public testing::Test
{
protected:
    // A move from `from` to `to` in the watched folder, recording the file now at `at`.
    HistoryEntry moveOf(const QString &from, const QString &to, const QString &at) const
    {
        // A file must already be at `at`, because the result is read without a check. Inode,
        // device and size belong to the file and not to its name, so the record still fits after a
        // rename within the same file system.
        const auto file = FileIdentity::of(url(at));
        return HistoryEntry{.id = QUuid::createUuid(),
                            .batch = QUuid::createUuid(),
                            .date = QDateTime::currentDateTimeUtc(),
                            .from = url(watched.filePath(from)),
                            .to = url(watched.filePath(to)),
                            .fileID = file->inode,
                            .device = qint32(file->device),
                            .size = file->size};
    }

    // Only the watched folder is passed in; other folders come into the sweep through the
    // destinations of recorded moves.
    Leftovers::Swept sweep(const QList<HistoryEntry> &history = {}) const
    {
        return Leftovers::sweep({url(watched.path())}, journal, history);
    }

    TempFolder watched;
    TempFolder support;
    // Declared after support, whose path its initializer needs. It lives outside the watched
    // folder, so listings of that folder show nothing but the files under test.
    MoveJournal journal{url(support.filePath(QString::fromLatin1(MoveJournal::fileName)))};
};

} // namespace

TEST_F(LeftoversTest, AFileCaughtBetweenTheStepsOfARenameGoesBackUnderItsMovesName)
{
    enum class Record { journal, history, none };
    struct Case
    {
        const char *what;
        Record record;
        bool newNameTaken;
        bool oldNameTaken;
        QString expected; // empty: the file stays under its temporary name
    };
    // The expected names show the order of choice: the move's new name, then its old one, then a
    // numbered form of the new one. With Invoice.pdf and invoice.pdf both held, the file ends at
    // Invoice 2.pdf.
    const QList<Case> cases{
        {"the journal records the move", Record::journal, false, false, u"Invoice.pdf"_s},
        {"the saved history records it", Record::history, false, false, u"Invoice.pdf"_s},
        {"its new name is taken", Record::journal, true, false, u"invoice.pdf"_s},
        {"both names are taken", Record::journal, true, true, u"Invoice 2.pdf"_s},
        {"no move records it", Record::none, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so a move journalled or a name taken by an earlier case
        // would change the outcome of this one. Removing a folder that doesn't exist yet counts as
        // success, which lets the first case through.
        journal.clear();
        ASSERT_TRUE(QDir(watched.filePath(u"Bills"_s)).removeRecursively());
        const QString stranded = watched.write(u"Bills/"_s + temporaryName(FileMover::renamingPrefix), "mine");
        const HistoryEntry move = moveOf(u"Bills/invoice.pdf"_s, u"Bills/Invoice.pdf"_s, stranded);
        if (c.record == Record::journal)
            journal.noteMove(move);
        // The two names differ only in letter case, so they can be held separately only where the
        // file system tells case apart.
        if (c.newNameTaken)
            watched.write(u"Bills/Invoice.pdf"_s, "new name's holder");
        if (c.oldNameTaken)
            watched.write(u"Bills/invoice.pdf"_s, "old name's holder");

        test::LogCapture log;
        const Leftovers::Swept swept =
            sweep(c.record == Record::history ? QList<HistoryEntry>{move} : QList<HistoryEntry>());
        EXPECT_TRUE(swept.removed.isEmpty());
        // Without a record nothing tells what the file was called, so it stays where it is and one
        // log message is all that is expected.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(swept.restored.isEmpty());
            EXPECT_EQ(contents(stranded), "mine");
            EXPECT_EQ(log.messages("pellam.moves").size(), 1);
            continue;
        }
        const QString place = watched.filePath(u"Bills/"_s + c.expected);
        EXPECT_EQ(swept.restored, QList<FileUrl>{url(place)});
        EXPECT_EQ(contents(place), "mine");
        EXPECT_FALSE(QFile::exists(stranded));
        if (c.newNameTaken)
            EXPECT_EQ(contents(watched.filePath(u"Bills/Invoice.pdf"_s)), "new name's holder");
        if (c.oldNameTaken)
            EXPECT_EQ(contents(watched.filePath(u"Bills/invoice.pdf"_s)), "old name's holder");
    }
}

TEST_F(LeftoversTest, OnlyAnUnfinishedCopyIsRemoved)
{
    const TempFolder elsewhere; // a destination outside the watched folder, known from the journal
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString copy = temporaryName(FileMover::copyingPrefix, uuid);
    const QString inWatched = watched.write(u"Sorted/Bills/"_s + copy, "part of a");
    const QString inElsewhere = QFileInfo(elsewhere.write(copy, "part of b")).filePath();
    // This line is what leads the sweep to `elsewhere`, which is never passed to it: the folder of
    // the move's destination is searched as well.
    journal.noteMove(HistoryEntry{.id = QUuid::createUuid(),
                                  .batch = QUuid::createUuid(),
                                  .date = QDateTime::currentDateTimeUtc(),
                                  .from = url(watched.filePath(u"b.pdf"_s)),
                                  .to = url(elsewhere.filePath(u"b.pdf"_s)),
                                  .size = 9});
    // Each path misses being an unfinished copy in one respect only. The order matters: kept[3] is
    // the file that the history names below, and the last path is the link, listed here before it
    // is made.
    const QStringList kept{
        watched.write(u"Sorted/"_s + temporaryName(FileMover::copyingPrefix, uuid.toLower()), "lower case"),
        watched.write(u"Sorted/"_s + copy + u".pdf"_s, "longer name"),
        watched.write(u"Sorted/"_s + temporaryName(FileMover::copyingPrefix, u"not-a-uuid"_s), "no uuid"),
        watched.write(u"Sorted/Named/"_s + copy, "a file a move put here"),
        QFileInfo(watched.write(u"Sorted/Folder/"_s + copy + u"/inside"_s, "in a folder")).path(),
        watched.filePath(u"Sorted/Link/"_s + copy),
    };
    ASSERT_TRUE(QDir().mkpath(watched.filePath(u"Sorted/Link"_s)));
    ASSERT_EQ(::symlink(QFile::encodeName(inWatched).constData(), QFile::encodeName(kept.last()).constData()), 0);
    // The name has the exact form of a temporary copy, so only this record of it as a move's
    // destination keeps the file from being removed.
    const HistoryEntry named = moveOf(u"c.pdf"_s, u"Sorted/Named/"_s + copy, kept[3]);

    const Leftovers::Swept swept = sweep({named});

    EXPECT_EQ(swept.removed, (QList<FileUrl>{url(inWatched), url(inElsewhere)}));
    EXPECT_TRUE(swept.restored.isEmpty());
    EXPECT_FALSE(QFile::exists(inWatched));
    EXPECT_TRUE(entries(elsewhere.path()).isEmpty());
    // The link points at the copy in Sorted/Bills, which is gone by now. QFile::exists would
    // follow it and answer false, so the check goes through FileIdentity::of, which has to find
    // the link itself.
    for (const QString &path : kept)
        EXPECT_TRUE(FileIdentity::of(url(path))) << path.toStdString();
    EXPECT_EQ(contents(kept[3]), "a file a move put here");
}

TEST_F(LeftoversTest, ARenameStrandedByAFailureIsFinishedAtStartUp)
{
    // A file system that ignores letter case, whose second step fails and whose way back fails too.
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    calls.rename =
        test::atFolders([real = test::byPaths(calls.rename)](const char *from, const char *to, unsigned flags) {
            // The direct rename from invoice.pdf to Invoice.pdf gets EEXIST, as if the name were
            // taken, which sends the mover by way of a temporary name. That first step matches
            // neither condition and really happens. Every rename out of the temporary name then
            // gets EIO, so neither the second step nor the way back succeeds.
            if (::strcasecmp(from, to) == 0 || std::strstr(from, FileMover::renamingPrefix)) {
                errno = std::strstr(from, FileMover::renamingPrefix) ? EIO : EEXIST;
                return -1;
            }
            return real(from, to, flags);
        });
    // Organizer::apply is given no journal and notes its move in the current one. This second
    // object writes to the fixture's file, so the fixture's own journal can read the line
    // afterwards.
    const auto shared = std::make_shared<MoveJournal>(journal.url());
    MoveJournal::setCurrent(shared);
    const FileUrl original = url(watched.write(u"invoice.pdf"_s, "mine"));
    const Proposal proposal(original, u"Invoice.pdf"_s, std::nullopt, FileCategory::invoice, {},
                            Proposal::Source::basicRules, std::nullopt);
    PellamSettings settings;
    settings.tagsFiles = false;
    EXPECT_THROW((void)Organizer::apply(proposal, QUuid::createUuid(), settings, FileMover(calls)), MoveFailure);
    // Reset before the first ASSERT, which could leave the test early and hand this journal on to
    // later tests in the same process.
    MoveJournal::setCurrent(nullptr);
    ASSERT_EQ(entries(watched.path()).size(), 1);
    EXPECT_TRUE(entries(watched.path()).first().startsWith(QString::fromLatin1(FileMover::renamingPrefix)));

    const FileUrl renamed = url(watched.filePath(u"Invoice.pdf"_s));
    // The history is empty here, so the name can only come from the line that apply journalled
    // before its rename failed.
    EXPECT_EQ(sweep().restored, QList<FileUrl>{renamed});
    EXPECT_EQ(entries(watched.path()), QStringList{u"Invoice.pdf"_s});
    // The replay that follows finds the move where its journal line says.
    const QList<HistoryEntry> replayed = journal.unsaved({}).moves;
    ASSERT_EQ(replayed.size(), 1);
    EXPECT_EQ(replayed[0].to, renamed);
    EXPECT_EQ(Organizer::undo(replayed[0]), original);
    EXPECT_EQ(contents(original.path()), "mine");
}

namespace {

// A move into the Trash whose record was written but whose file never went loses its record; one that went keeps it.
TEST(LeftoverTrashRecords, GoWithTheMovesNeverMade)
{
    const TempFolder folder;
    MoveJournal journal(url(folder.filePath(u"support/moves-journal.jsonl"_s)));
    const auto lineFor = [](const FileUrl &file, const Trash::Place &place) {
        return HistoryEntry{.id = QUuid::createUuid(),
                            .batch = QUuid::createUuid(),
                            .date = QDateTime::currentDateTimeUtc(),
                            .from = file,
                            .to = place.url()};
    };
    const FileUrl stays = url(folder.write(u"Desk/Stays.txt"_s, "stays"));
    const FileUrl goes = url(folder.write(u"Desk/Goes.txt"_s, "goes"));
    // Reserving settles the place and its record while the file itself stays in Desk; only
    // moveInto takes it away.
    const Trash::Place unmade = Trash::reserve(stays);
    const Trash::Place made = Trash::reserve(goes);
    // Both moves are journalled alike, so the journal can't tell them apart: what decides is
    // whether the file arrived at its place in the Trash.
    journal.noteMoves({lineFor(stays, unmade), lineFor(goes, made)});
    (void)Trash::moveInto(made, goes);

    EXPECT_EQ(Leftovers::forgetUnmadeTrashMoves(journal), QList<FileUrl>{unmade.url()});
    EXPECT_FALSE(QFile::exists(unmade.record.url().path()));
    EXPECT_TRUE(QFile::exists(made.record.url().path()));
    EXPECT_EQ(contents(stays.path()), "stays");
    EXPECT_EQ(contents(made.url().path()), "goes");
}

} // namespace
