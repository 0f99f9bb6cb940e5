// Applying and undoing proposals: renames, moves, drives, letter case, clashes, marks, journal, preflight, reports.
#include "Files/FinderMarks.h"
#include "Foundation/PellamError.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Moving/UndoReport.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileSystem.h"
#include "Platform/FileSystemCalls.h"
#include "Platform/MoveError.h"
#include "Support/AtPaths.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

// A file that can't be opened reads as "<unreadable>" rather than as empty bytes, so a missing
// file can't pass for an empty one and a failed comparison shows why.
QByteArray contents(const FileUrl &file)
{
    QFile reading(file.path());
    return reading.open(QIODevice::ReadOnly) ? reading.readAll() : QByteArray("<unreadable>");
}

// Existence is judged by whether FileIdentity::of finds an identity, the same lookup the tests use
// to compare inodes.
bool exists(const FileUrl &file)
{
    return FileIdentity::of(file).has_value();
}

// Every entry of a folder, hidden ones included, sorted.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// With no folder the proposal is a plain rename beside the original; with one it is a move.
// Category and amount are fixed here, and the rename test checks that both reach the history
// entry, so changing them means changing that test too.
Proposal proposal(const FileUrl &original, const QString &newName, std::optional<FileUrl> folder = std::nullopt,
                  QString summary = u"Power bill for March"_s, Proposal::Source source = Proposal::Source::basicRules)
{
    return Proposal(original, newName, std::move(folder), FileCategory::invoice, std::move(summary), source,
                    u"€42.00"_s);
}

// Both kinds of marks are off, so tests that use this need no file system with user extended
// attributes, and entries come back with neither `tag` nor `noted` set.
PellamSettings unmarked()
{
    PellamSettings settings;
    settings.tagsFiles = false;
    settings.notesForSpotlight = false;
    return settings;
}

// Real system calls, except the one a test replaces.
FileSystemCalls failing(const QString &path, int error)
{
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    // `real` is set up in the capture, before the assignment replaces `calls.unlink`, so other
    // paths still reach the system's own call. byPaths and atFolders adapt between the form the
    // struct stores and a function that takes one whole path.
    calls.unlink =
        test::atFolders([real = test::byPaths(calls.unlink), blocked = QFile::encodeName(path), error](const char *at) {
            // QByteArray compares its bytes with the C string, not the pointers, so this matches
            // the exact encoded path and nothing else.
            if (blocked == at) {
                // The error goes into errno and the result is -1, as a real system call reports
                // failure, so the code under test takes its normal error path.
                errno = error;
                return -1;
            }
            return real(at);
        });
    return calls;
}

// A journal in a folder of its own, made the process's journal for the test.
class WithJournal : public testing::Test
{
protected:
    // The journal must be current before a test calls Organizer: apply and undo get no journal as
    // an argument, so they find it only through this process-wide setting.
    void SetUp() override
    {
        journal = std::make_shared<MoveJournal>(url(support.filePath(QString::fromLatin1(MoveJournal::fileName))));
        MoveJournal::setCurrent(journal);
    }
    // Runs even when a test stops at a fatal failure or is skipped, so the process-wide journal
    // doesn't outlive the temporary folder it is written in.
    void TearDown() override { MoveJournal::setCurrent(nullptr); }

    // Each line's one key and value.
    QList<QJsonObject> lines() const
    {
        // A journal that was never written can't be opened and gives an empty list. Tests that
        // expect no lines therefore hold both for a missing file and for one that is empty.
        QFile file(journal->url().path());
        QList<QJsonObject> objects;
        if (!file.open(QIODevice::ReadOnly))
            return objects;
        // Each line ends in a newline, so splitting "a\nb\n" gives "a", "b" and an empty part; the
        // empty one is skipped. A line that isn't a JSON object would still be counted, as an
        // empty object.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                objects.append(QJsonDocument::fromJson(line).object());
        }
        return objects;
    }

    FileUrl write(const QString &name, const QByteArray &data = "data") const { return url(folder.write(name, data)); }

    // Kept apart from `folder`, so that a listing of `folder` shows just the test's own files and
    // a journal can't turn up among them.
    TempFolder support;
    TempFolder folder;
    // Shared with the process-wide setting. A test may put another journal here, but must then
    // call setCurrent again, since lines() reads the file of this one while Organizer writes to
    // the current one.
    std::shared_ptr<MoveJournal> journal;
};

using Organizing = WithJournal;

// ---------------------------------------------------------------------------------------------------------------
// Applying and undoing

TEST_F(Organizing, RenameRecordsTheChangeAndUndoPutsItBack)
{
    const FileUrl original = write(u"scan0001.pdf"_s, "march bill");
    // Read before the move, since afterwards nothing is left at the old path to ask. A rename
    // within one file system keeps the inode, so the entry made after it must carry this same
    // number.
    const auto before = FileIdentity::of(original);
    const QUuid batch = QUuid::createUuid();

    const auto applied = Organizer::apply(proposal(original, u"Power bill 2024-03.pdf"_s), batch, unmarked());
    const HistoryEntry &entry = applied.entry;
    const FileUrl renamed = url(folder.filePath(u"Power bill 2024-03.pdf"_s));
    EXPECT_FALSE(applied.sourceKept);
    EXPECT_EQ(entry.batch, batch);
    EXPECT_EQ(entry.from, original);
    EXPECT_EQ(entry.to, renamed);
    EXPECT_FALSE(entry.undone);
    EXPECT_EQ(entry.summary, u"Power bill for March"_s);
    EXPECT_EQ(entry.category, FileCategory::invoice);
    EXPECT_EQ(entry.amount, u"€42.00"_s);
    EXPECT_EQ(entry.fileID, before->inode);
    // The entry stores the device as a signed 32-bit number, so the value read from the file is
    // narrowed the same way before comparing.
    EXPECT_EQ(entry.device, qint32(before->device));
    // The size is in bytes: "march bill" has 10.
    EXPECT_EQ(entry.size, 10);
    // Writing the entry as a history row and reading it back must lose nothing, or an undo after a
    // restart would act on a different record.
    EXPECT_EQ(historyEntryFromRow(historyRow(entry)), entry);
    EXPECT_FALSE(entry.tag);
    EXPECT_FALSE(entry.noted);
    EXPECT_EQ(entries(folder.path()), QStringList{u"Power bill 2024-03.pdf"_s});
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(lines()[0].value(u"made"_s)), entry);

    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(contents(original), "march bill");
    EXPECT_EQ(entries(folder.path()), QStringList{u"scan0001.pdf"_s});
    ASSERT_EQ(lines().size(), 2);
    // The line for an undo holds just the id of the entry it cancels. QUuid writes its digits in
    // lower case, so toUpper is needed to match the form used in the journal.
    EXPECT_EQ(lines()[1].value(u"undone"_s).toString(), entry.id.toString(QUuid::WithoutBraces).toUpper());
}

// Neither the three nested destination folders nor, at undo time, the source folder exist
// beforehand, so both directions must create what is missing. The last argument of apply is the
// folder that destinations have to stay inside.
TEST_F(Organizing, MoveMakesTheFolderAndUndoRemakesTheOldOne)
{
    const FileUrl original = write(u"inbox/a.pdf"_s, "a");
    const FileUrl bills = url(folder.filePath(u"Documents/Finance/Bills"_s));
    const HistoryEntry entry = Organizer::apply(proposal(original, u"Bill.pdf"_s, bills), QUuid::createUuid(),
                                                unmarked(), FileMover(), url(folder.path()))
                                   .entry;
    EXPECT_EQ(entry.to, bills.appending(u"Bill.pdf"_s));
    EXPECT_EQ(contents(entry.to), "a");

    // Removing the emptied source folder forces undo to create it again before it can put the file
    // back.
    ASSERT_TRUE(QDir(folder.filePath(u"inbox"_s)).removeRecursively());
    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(contents(original), "a");
    // QDir lists a folder that doesn't exist as empty, so this holds whether undo left the folder
    // or removed it; the next test tells the two apart.
    EXPECT_TRUE(entries(bills.path()).isEmpty());
}

// A move records the outermost folder it made; its undo removes the folders from its file's old folder up to that one
// while they are empty, and no folder it didn't make nor any that holds something.
TEST_F(Organizing, UndoRemovesOnlyTheEmptiedFoldersItsMoveMade)
{
    const FileUrl root = url(folder.path());
    const FileUrl bills = url(folder.filePath(u"Documents/Finance/Bills"_s));
    // Writes a new file into the inbox and moves it to `into`, giving back the entry. Each call is
    // a batch of its own, so the entries can be undone one at a time and in a chosen order.
    const auto sort = [&](const QString &name, const FileUrl &into) {
        return Organizer::apply(proposal(write(u"inbox/"_s + name, "x"), name, into), QUuid::createUuid(), unmarked(),
                                FileMover(), root)
            .entry;
    };
    const HistoryEntry first = sort(u"a.pdf"_s, bills);
    const HistoryEntry second = sort(u"b.pdf"_s, bills);
    EXPECT_EQ(first.madeFolder, url(folder.filePath(u"Documents"_s)));
    EXPECT_EQ(second.madeFolder, std::nullopt) << "the folder was there";
    // `madeFolder` has to survive both stored forms, the history row and the JSON used by the
    // journal; if it were lost, a later undo would leave the emptied folders behind.
    EXPECT_EQ(historyEntryFromRow(historyRow(first)), first);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(json::Coder<HistoryEntry>::encode(first)), first);

    // The cleanup starts at Bills, which still holds b.pdf, and so stops there at once. The entry
    // recorded Documents as made, but that alone doesn't allow removing it.
    EXPECT_EQ(Organizer::undo(first), first.from);
    EXPECT_EQ(entries(bills.path()), QStringList{u"b.pdf"_s}) << "a folder that holds a file stays";
    EXPECT_EQ(Organizer::undo(second), second.from);
    EXPECT_TRUE(QDir(bills.path()).exists()) << "its move made no folder";

    // Made again, with a file of the user's put beside: only the folders below it go.
    ASSERT_TRUE(QDir(folder.filePath(u"Documents"_s)).removeRecursively());
    // Documents is gone by now, so this move makes all three folders and records Documents. The
    // undo then removes Bills and Finance, both empty, and stops at Documents because of
    // notes.txt.
    const HistoryEntry third = sort(u"c.pdf"_s, bills);
    folder.write(u"Documents/notes.txt"_s, "mine");
    EXPECT_EQ(Organizer::undo(third), third.from);
    EXPECT_EQ(entries(folder.filePath(u"Documents"_s)), QStringList{u"notes.txt"_s});

    // Into an empty folder that was there before the move: it stays.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(u"Pictures"_s)));
    const HistoryEntry fourth = sort(u"d.pdf"_s, url(folder.filePath(u"Pictures"_s)));
    EXPECT_EQ(fourth.madeFolder, std::nullopt);
    EXPECT_EQ(Organizer::undo(fourth), fourth.from);
    EXPECT_TRUE(QDir(folder.filePath(u"Pictures"_s)).exists());
}

// Numbering starts at 2 and goes before the extension: Bill.pdf is taken, Bill 2.pdf is taken, so
// the file lands at Bill 3.pdf. The contents are checked to show that neither older file was
// replaced.
TEST_F(Organizing, TakenNameGivesTheFirstFreeNumberedVariant)
{
    const FileUrl original = write(u"x.pdf"_s, "new");
    write(u"Bills/Bill.pdf"_s, "one");
    write(u"Bills/Bill 2.pdf"_s, "two");
    const FileUrl bills = url(folder.filePath(u"Bills"_s));
    const HistoryEntry entry =
        Organizer::apply(proposal(original, u"Bill.pdf"_s, bills), QUuid::createUuid(), unmarked()).entry;
    EXPECT_EQ(entry.to, bills.appending(u"Bill 3.pdf"_s));
    EXPECT_EQ(contents(bills.appending(u"Bill.pdf"_s)), "one");
    EXPECT_EQ(contents(bills.appending(u"Bill 2.pdf"_s)), "two");
    EXPECT_EQ(contents(entry.to), "new");
}

// The file's own name must not count as taken by another file. If it did, apply would give Bill
// 2.pdf and the undo would add a number once more. The sort is still journalled, so it can be
// undone like the others.
TEST_F(Organizing, OwnNameAndFolderMovesNothingButIsRecorded)
{
    const FileUrl original = write(u"Bill.pdf"_s, "same");
    const HistoryEntry entry =
        Organizer::apply(proposal(original, u"Bill.pdf"_s, original.parent()), QUuid::createUuid(), unmarked()).entry;
    EXPECT_EQ(entry.from, original);
    EXPECT_EQ(entry.to, original);
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(entries(folder.path()), QStringList{u"Bill.pdf"_s});
}

// Names that differ just in letter case may be one and the same file on some file systems, so the
// old name must not be mistaken for a clash. The listing includes hidden entries, so a temporary
// name left over in either direction would show up.
TEST_F(Organizing, LetterCaseChangeEndsAtTheNewNameWithNoTemporaryLeft)
{
    const FileUrl original = write(u"invoice.pdf"_s, "case");
    const HistoryEntry entry =
        Organizer::apply(proposal(original, u"Invoice.pdf"_s), QUuid::createUuid(), unmarked()).entry;
    EXPECT_EQ(entry.to, url(folder.filePath(u"Invoice.pdf"_s)));
    EXPECT_EQ(entries(folder.path()), QStringList{u"Invoice.pdf"_s});
    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(entries(folder.path()), QStringList{u"invoice.pdf"_s});
}

TEST_F(Organizing, FailedLetterCaseChangeLeavesTheOldNameAndNoJournalLine)
{
    const FileUrl original = write(u"invoice.pdf"_s, "case");
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    // Only the rename that ends at the new name fails. strstr is case-sensitive, so "/invoice.pdf"
    // doesn't match and any rename back to the old name still works, which lets the mover restore
    // the file.
    calls.rename =
        test::atFolders([real = test::byPaths(calls.rename)](const char *from, const char *to, unsigned flags) {
            if (std::strstr(to, "/Invoice.pdf")) {
                errno = EIO;
                return -1;
            }
            return real(from, to, flags);
        });
    EXPECT_THROW(
        (void)Organizer::apply(proposal(original, u"Invoice.pdf"_s), QUuid::createUuid(), unmarked(), FileMover(calls)),
        std::system_error);
    EXPECT_EQ(entries(folder.path()), QStringList{u"invoice.pdf"_s});
    // The failed move leaves no line at all, so a replay after a crash can't take it for a move
    // that happened.
    EXPECT_TRUE(lines().isEmpty());
}

// The source is checked before anything is made: no Bills folder appears and the journal file
// isn't even created. The error names the missing source and not the destination.
TEST_F(Organizing, VanishedSourceChangesNothing)
{
    const FileUrl gone = url(folder.filePath(u"gone.pdf"_s));
    const FileUrl bills = url(folder.filePath(u"Bills"_s));
    try {
        (void)Organizer::apply(proposal(gone, u"Bill.pdf"_s, bills), QUuid::createUuid(), unmarked());
        FAIL() << "a missing source must fail";
    } catch (const PellamError &error) {
        EXPECT_EQ(error.kind(), PellamError::Kind::missing);
        EXPECT_EQ(error.url(), gone);
    }
    EXPECT_FALSE(exists(bills));
    EXPECT_FALSE(exists(journal->url()));
}

// Undo uses the same numbering as a sort. With a new a.pdf at the old place, the sorted file comes
// back as a 2.pdf, and undo returns that path, so callers must use the result rather than assume
// `entry.from`.
TEST_F(Organizing, UndoNeverReplacesANewFileAtTheOldPlace)
{
    const FileUrl original = write(u"a.pdf"_s, "sorted");
    const HistoryEntry entry = Organizer::apply(proposal(original, u"B.pdf"_s), QUuid::createUuid(), unmarked()).entry;
    write(u"a.pdf"_s, "newcomer");

    const FileUrl back = Organizer::undo(entry);
    EXPECT_EQ(back, url(folder.filePath(u"a 2.pdf"_s)));
    EXPECT_EQ(contents(back), "sorted");
    EXPECT_EQ(contents(original), "newcomer");
}

TEST_F(Organizing, UndoActsOnlyOnTheFileThatWasMoved)
{
    struct Case
    {
        const char *what;
        QByteArray replacement; // what is at `to` at undo time; empty: nothing
        // When false, the moved file is deleted before the replacement is written. When true it is
        // left there and written over, so the path and the file stay while the size changes.
        bool sameInode;         // rewritten in place rather than replaced
    };
    // The sorted file holds "moved", 5 bytes, while the replacements have 10 and 11. The size
    // therefore gives them away even if the file system hands a freed inode number to the new
    // file.
    const QList<Case> cases{
        {"the file was deleted", {}, false},
        {"another file took its name", "other file", false},
        {"the file was rewritten with another size", "longer text", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FileUrl original = write(u"a.pdf"_s, "moved");
        const HistoryEntry entry =
            Organizer::apply(proposal(original, u"B.pdf"_s), QUuid::createUuid(), unmarked()).entry;
        if (!c.sameInode)
            ASSERT_TRUE(QFile::remove(entry.to.path()));
        if (!c.replacement.isEmpty())
            write(entry.to.fileName(), c.replacement);
        try {
            (void)Organizer::undo(entry);
            ADD_FAILURE() << "undo must refuse";
        } catch (const PellamError &error) {
            // The error points at the place where the file was looked for, not at the place it
            // should have gone back to.
            EXPECT_EQ(error.url(), entry.to);
        }
        EXPECT_FALSE(exists(original));
        if (!c.replacement.isEmpty())
            EXPECT_EQ(contents(entry.to), c.replacement);
        // Frees B.pdf for the next round; otherwise that round's file would be given a numbered
        // name.
        QFile::remove(entry.to.path());
    }
}

// An entry may lack inode, device and size. Then there is nothing to compare, and undo goes by the
// path in `to` alone, without the checks made in the test before this one.
TEST_F(Organizing, EntryWithoutIdentityIsUndoneFromWhateverIsAtTo)
{
    const FileUrl original = write(u"a.pdf"_s, "old entry");
    HistoryEntry entry = Organizer::apply(proposal(original, u"B.pdf"_s), QUuid::createUuid(), unmarked()).entry;
    entry.fileID.reset();
    entry.device.reset();
    entry.size.reset();
    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(contents(original), "old entry");
}

TEST_F(Organizing, FailedMoveWithdrawsItsJournalLine)
{
    // A successful move first, so that the journal already has a line. Withdrawing the failed
    // move's line must take back just that one, and the last check shows that the line left
    // belongs to kept.pdf.
    const FileUrl kept = write(u"kept.pdf"_s, "k");
    (void)Organizer::apply(proposal(kept, u"Kept.pdf"_s), QUuid::createUuid(), unmarked());
    const FileUrl original = write(u"a.pdf"_s, "a");
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    calls.rename = test::atFolders([](const char *, const char *, unsigned) {
        errno = EACCES;
        return -1;
    });
    EXPECT_THROW(
        (void)Organizer::apply(proposal(original, u"B.pdf"_s), QUuid::createUuid(), unmarked(), FileMover(calls)),
        std::system_error);
    EXPECT_EQ(contents(original), "a");
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(lines()[0].value(u"made"_s)).from, kept);
}

TEST_F(Organizing, AnUnsafeNameOrAPlaceOutsideTheFolderMovesNothing)
{
    // A plain comparison of the beginnings of paths would let this one through: with "/tmp/x" as
    // the folder, "/tmp/x-elsewhere" also starts with "/tmp/x". The bound has to end at a whole
    // path component.
    const QString outside = folder.path() + u"-elsewhere"_s; // shares the folder's path as a prefix
    struct Case
    {
        const char *what;
        QString newName;
        std::optional<QString> destination;
        QString sentence;
    };
    const QString badName = u"“a.pdf” wasn't moved: the name it was given can't be used for a file."_s;
    const QString badPlace =
        u"“a.pdf” wasn't moved: the folder it was given lies outside “%1”."_s.arg(url(folder.path()).fileName());
    // The long name has 252 letters plus the 4 of ".pdf", 256 bytes, one more than the 255 that
    // Linux file systems commonly allow. "Bills/../.." begins with the folder's own path yet names
    // its parent, so the dots must be resolved before the place is judged.
    const QList<Case> cases{
        {"two folders up", u"../../x.pdf"_s, std::nullopt, badName},
        {"a path", u"Bills/x.pdf"_s, std::nullopt, badName},
        {"empty", u""_s, std::nullopt, badName},
        {"the folder itself", u"."_s, std::nullopt, badName},
        {"the parent", u".."_s, std::nullopt, badName},
        {"hidden", u".x.pdf"_s, std::nullopt, badName},
        {"a line break", u"x\ny.pdf"_s, std::nullopt, badName},
        {"a NUL", u"x"_s + QChar(0) + u".pdf"_s, std::nullopt, badName},
        {"longer than a name may be", QString(252, u'n') + u".pdf"_s, std::nullopt, badName},
        {"a folder above", u"x.pdf"_s, folder.path() + u"/Bills/../.."_s, badPlace},
        {"an absolute folder elsewhere", u"x.pdf"_s, outside, badPlace},
        {"a folder elsewhere with the same beginning", u"x.pdf"_s, outside + u"/Bills"_s, badPlace},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FileUrl original = write(u"a.pdf"_s, "a");
        // No chosen folder is passed to apply here. The file's own folder is then the bound, which
        // is why the expected sentence names it.
        const auto destination = c.destination ? std::optional(url(*c.destination)) : std::nullopt;
        try {
            (void)Organizer::apply(proposal(original, c.newName, destination), QUuid::createUuid(), unmarked());
            ADD_FAILURE() << "the proposal must be refused";
        } catch (const std::system_error &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.sentence);
        }
        // Nothing was renamed and no folder was made, neither inside the folder nor beside it. It
        // also means that each round starts from the same state.
        EXPECT_EQ(entries(folder.path()), QStringList{u"a.pdf"_s});
        EXPECT_FALSE(QFileInfo::exists(outside));
        EXPECT_TRUE(lines().isEmpty());
    }
}

TEST_F(Organizing, AMoveTheJournalCannotRecordIsNotMade)
{
    const auto failingCall = [](int error) {
        return [error](auto...) {
            errno = error;
            return -1;
        };
    };
    struct Case
    {
        const char *what;
        std::function<void(FileSystemCalls &)> fault;
        QString reason;
    };
    // The first case has an empty function as its fault. It keeps the real system calls and blocks
    // the journal by its path instead.
    const QList<Case> cases{
        {"the support folder's place is taken by a file", {}, u"a file stands where a folder should be"_s},
        {"the drive is full", [&](FileSystemCalls &calls) { calls.write = failingCall(ENOSPC); },
         u"the drive is full"_s},
        {"the drive turned read-only", [&](FileSystemCalls &calls) { calls.write = failingCall(EROFS); },
         u"the drive can only be read"_s},
        {"the line can't be synced", [&](FileSystemCalls &calls) { calls.sync = failingCall(EIO); },
         u"the drive reported an error while reading or writing"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FileSystemCalls calls = FileSystemCalls::systemCalls();
        QString journalFolder = support.path();
        if (c.fault)
            c.fault(calls);
        else
            journalFolder = QFileInfo(support.write(u"Blocked"_s, "a file, not a folder")).filePath();
        // Built anew for each case, since the faulty calls belong to the journal and not to the
        // mover. The move itself would succeed, so a refusal can come only from the record.
        journal = std::make_shared<MoveJournal>(url(journalFolder + u'/' + QString::fromLatin1(MoveJournal::fileName)),
                                                calls);
        MoveJournal::setCurrent(journal);
        const FileUrl original = write(u"a.pdf"_s, "a");
        try {
            (void)Organizer::apply(proposal(original, u"Bill.pdf"_s, url(folder.filePath(u"Bills"_s))),
                                   QUuid::createUuid(), unmarked());
            ADD_FAILURE() << "a move without its journal line must not be made";
        } catch (const Organizer::NotRecorded &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      u"Sorting stopped at “a.pdf”, which stays where it is: Quillory couldn't write its record of "
                      "the move (%1)."_s.arg(c.reason));
        }
        // Bills isn't there either, so a destination folder is not left behind when the record
        // fails.
        EXPECT_EQ(entries(folder.path()), QStringList{u"a.pdf"_s});
        // In the sync case the write itself works and only the sync fails, so the line must be
        // taken out again: an unmoved file must not look moved on replay.
        EXPECT_TRUE(lines().isEmpty());
    }
}

// The bound applies to the destination only. The source sits in Inbox, outside the chosen Archive,
// and is still moved; undo also brings it back there without being stopped by the bound. A folder
// that contains the chosen one is refused just like one beside it.
TEST_F(Organizing, TheFolderTheUserChoseBoundsTheDestination)
{
    const QString chosen = folder.filePath(u"Archive"_s);
    struct Case
    {
        const char *what;
        QString destination;
        bool moved;
    };
    const QList<Case> cases{
        {"into the chosen folder", chosen, true},
        {"deeper into it", chosen + u"/2024/Bills"_s, true},
        {"beside it", folder.filePath(u"Bills"_s), false},
        {"above it", folder.path(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FileUrl original = write(u"Inbox/a.pdf"_s, "a");
        try {
            const HistoryEntry entry = Organizer::apply(proposal(original, u"Bill.pdf"_s, url(c.destination)),
                                                        QUuid::createUuid(), unmarked(), FileMover(), url(chosen))
                                           .entry;
            EXPECT_TRUE(c.moved);
            EXPECT_EQ(Organizer::undo(entry), original);
        } catch (const std::system_error &error) {
            EXPECT_FALSE(c.moved) << error.what();
            // The refusal is told apart by its code, so a failure for some other reason can't pass
            // as one.
            EXPECT_EQ(error.code(), MoveError::outsideFolder);
        }
        EXPECT_EQ(contents(original), "a");
    }
}

TEST_F(Organizing, TheJournalRecordsTheIdentityTheFileHasAfterItsMove)
{
    // A rename refused as crossing drives, as across a bind mount, ends as a copy with an inode of its own.
    const FileUrl original = write(u"a.pdf"_s, "bound");
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    calls.rename = test::atFolders([real = test::byPaths(calls.rename),
                                    source = original.nativePath()](const char *from, const char *to, unsigned flags) {
        // Only a rename that starts at the original is refused. Others go through, such as one
        // that puts a finished copy in its place, so the move can still complete by copying.
        if (source == from) {
            errno = EXDEV;
            return -1;
        }
        return real(from, to, flags);
    });
    const HistoryEntry entry = Organizer::apply(proposal(original, u"Bill.pdf"_s, url(folder.filePath(u"Bills"_s))),
                                                QUuid::createUuid(), unmarked(), FileMover(calls))
                                   .entry;
    const auto there = FileIdentity::of(entry.to);
    ASSERT_TRUE(there);
    // The copy has a new inode. An entry that kept the original's number would no longer match the
    // file at `to`, and undo would refuse it.
    EXPECT_EQ(entry.fileID, there->inode);

    // What a crash before the history's save would leave to replay: still the file as it is now.
    const QList<HistoryEntry> replayed = journal->unsaved({}).moves;
    // However many lines the journal wrote for this move, replay must give one entry for it, with
    // the latest identity.
    ASSERT_EQ(replayed.size(), 1);
    EXPECT_EQ(replayed[0].fileID, there->inode);
    EXPECT_EQ(Organizer::undo(replayed[0]), original);
    EXPECT_EQ(contents(original), "bound");
}

TEST_F(Organizing, FailedMovesAreToldInPlainWordsWithNamesOnly)
{
    struct Case
    {
        const char *what;
        int error;
        bool intoFolder;
        QString sentence;
    };
    // `intoFolder` decides the wording: a move names the destination folder, a rename in place
    // names the new file name. EPROTO has no phrase of its own and falls back to the general one
    // with its number. EXDEV would not fit here, since it leads to a copy instead of a failure.
    const QList<Case> cases{
        {"not allowed", EACCES, true,
         u"“a.pdf” couldn't be moved to “Bills”: Quillory isn't allowed to make changes there."_s},
        {"drive full", ENOSPC, true, u"“a.pdf” couldn't be moved to “Bills”: the drive is full."_s},
        {"read-only drive", EROFS, false, u"“a.pdf” couldn't be renamed to “Bill.pdf”: the drive can only be read."_s},
        {"in use", EBUSY, false, u"“a.pdf” couldn't be renamed to “Bill.pdf”: it is in use by another program."_s},
        {"something unheard of", EPROTO, false,
         u"“a.pdf” couldn't be renamed to “Bill.pdf”: an unexpected error happened (number %1)."_s.arg(EPROTO)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FileUrl original = write(u"a.pdf"_s, "a");
        FileSystemCalls calls = FileSystemCalls::systemCalls();
        calls.rename = test::atFolders([error = c.error](const char *, const char *, unsigned) {
            errno = error;
            return -1;
        });
        const auto bills = c.intoFolder ? std::optional(url(folder.filePath(u"Bills"_s))) : std::nullopt;
        try {
            (void)Organizer::apply(proposal(original, u"Bill.pdf"_s, bills), QUuid::createUuid(), unmarked(),
                                   FileMover(calls));
            ADD_FAILURE() << "the move must fail";
        } catch (const std::system_error &error) {
            // std::system_error's own text usually has the system's message for the code added to
            // it. The exact comparison demands the sentence alone, while the code stays available
            // through code().
            EXPECT_EQ(QString::fromUtf8(error.what()), c.sentence);
            // Reports take the exception as a pointer; a sentence that is already complete must
            // pass through unchanged rather than be explained twice.
            EXPECT_EQ(UndoReport::description(std::current_exception()), c.sentence);
            EXPECT_EQ(error.code().value(), c.error);
        }
        EXPECT_EQ(contents(original), "a");
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Tags and comments

TEST(OrganizerMarks, TagsAndCommentsFollowTheSettingsAndUndoRemovesOnlyItsOwn)
{
    const auto folder = TempFolder::withUserAttributes();
    if (!folder)
        GTEST_SKIP() << "no temporary folder here keeps user extended attributes";
    struct Case
    {
        const char *what;
        bool tags;
        bool notes;
        bool intoFolder; // into "Bills" (tag "Bills") or left in place (no tag name)
        Proposal::Source source;
        QString summary;
        QString existingTag;     // carried before the sort
        QString existingComment; // carried before the sort
        // What the sort itself added, not what the file carries. A tag that was there before is
        // not recorded, and that is how undo knows to leave it.
        std::optional<QString> tag;
        bool noted;
    };
    const QString summary = u"Power bill"_s;
    // A tag takes its name from the destination folder, so a file left in place gets none. A
    // comment also needs a non-empty summary and a source other than `unchanged`. In the last case
    // the file already has both marks: nothing is added or recorded, and "mine" is not replaced by
    // the summary.
    const QList<Case> cases{
        {"both on", true, true, true, Proposal::Source::basicRules, summary, {}, {}, u"Bills"_s, true},
        {"both off", false, false, true, Proposal::Source::basicRules, summary, {}, {}, std::nullopt, false},
        {"no tag name", true, true, false, Proposal::Source::basicRules, summary, {}, {}, std::nullopt, true},
        {"unchanged source", true, true, true, Proposal::Source::unchanged, summary, {}, {}, u"Bills"_s, false},
        {"empty summary", true, true, true, Proposal::Source::basicRules, {}, {}, {}, u"Bills"_s, false},
        {"marks already there", true, true, true, Proposal::Source::basicRules, summary, u"Bills"_s, u"mine"_s,
         std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FileUrl original = url(folder->write(u"in/scan.pdf"_s, "x"));
        if (!c.existingTag.isEmpty())
            ASSERT_TRUE(FinderMarks::addTag(c.existingTag, original));
        if (!c.existingComment.isEmpty())
            ASSERT_TRUE(FinderMarks::addComment(c.existingComment, original));
        PellamSettings settings;
        settings.tagsFiles = c.tags;
        settings.notesForSpotlight = c.notes;
        const auto bills = c.intoFolder ? std::optional(url(folder->filePath(u"Bills"_s))) : std::nullopt;
        const HistoryEntry entry = Organizer::apply(proposal(original, u"Bill.pdf"_s, bills, c.summary, c.source),
                                                    QUuid::createUuid(), settings, FileMover(), url(folder->path()))
                                       .entry;
        EXPECT_EQ(entry.tag, c.tag);
        // `noted` is either true or absent, never a stored false.
        EXPECT_EQ(entry.noted, c.noted ? std::optional(true) : std::nullopt);
        // The expected tags are the one the sort added or else the one that was there; no case has
        // both.
        const QStringList tagsThere =
            c.tag ? QStringList{*c.tag} : (c.existingTag.isEmpty() ? QStringList{} : QStringList{c.existingTag});
        EXPECT_EQ(FinderMarks::tags(entry.to), tagsThere);
        const std::optional<QString> commentThere =
            c.noted ? std::optional(c.summary)
                    : (c.existingComment.isEmpty() ? std::nullopt : std::optional(c.existingComment));
        EXPECT_EQ(FinderMarks::comment(entry.to), commentThere);

        // Undo must return the file to its marks from before the sort. Added ones go, while a tag
        // or comment that the entry doesn't claim stays.
        const FileUrl back = Organizer::undo(entry);
        EXPECT_EQ(FinderMarks::tags(back), c.existingTag.isEmpty() ? QStringList{} : QStringList{c.existingTag});
        EXPECT_EQ(FinderMarks::comment(back),
                  c.existingComment.isEmpty() ? std::nullopt : std::optional(c.existingComment));
        // Extended attributes belong to the file and can survive new contents, so the file is
        // removed to give the next case one without marks.
        ASSERT_TRUE(QFile::remove(back.path()));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Across drives

class AcrossDrives : public WithJournal
{
protected:
    // A skip here keeps the test body from running. The base SetUp comes first because its journal
    // and folders are needed, and TearDown follows even after a skip.
    void SetUp() override
    {
        WithJournal::SetUp();
        // /dev/shm is held in memory on Linux and is normally a file system of its own. If the
        // temporary folder is there as well, the device numbers match and the tests are skipped,
        // since a plain rename would then do and no copy would be made.
        there = std::make_unique<QTemporaryDir>(u"/dev/shm/quillory-test-XXXXXX"_s);
        const auto a = FileIdentity::of(url(folder.path()));
        const auto b = there->isValid() ? FileIdentity::of(url(there->path())) : std::nullopt;
        if (!a || !b || a->device == b->device)
            GTEST_SKIP() << "needs two file systems: " << folder.path().toStdString()
                         << " and /dev/shm are not on different devices here";
    }

    // Not created by the fixture, so a move has to make it.
    FileUrl bills() const { return url(there->filePath(u"Bills"_s)); }
    // The folder the user chose on the other drive.
    FileUrl chosen() const { return url(there->path()); }

    // Made in SetUp rather than with the fixture; QTemporaryDir deletes the folder and what is
    // left in it when the fixture goes.
    std::unique_ptr<QTemporaryDir> there;
};

TEST_F(AcrossDrives, MoveRecordsTheCopyAndUndoBringsItBack)
{
    const FileUrl original = write(u"a.pdf"_s, "across");
    const auto applied = Organizer::apply(proposal(original, u"Bill.pdf"_s, bills()), QUuid::createUuid(), unmarked(),
                                          FileMover(), chosen());
    const HistoryEntry &entry = applied.entry;
    EXPECT_FALSE(applied.sourceKept);
    EXPECT_FALSE(exists(original));
    EXPECT_EQ(contents(entry.to), "across");
    const auto copy = FileIdentity::of(entry.to);
    // Inode numbers mean something only within one device, so both have to be those of the copy.
    // An entry mixing the old device with the new inode would point at no file, or at a wrong one.
    EXPECT_EQ(entry.fileID, copy->inode);
    EXPECT_EQ(entry.device, qint32(copy->device));
    // The listing shows hidden entries too, so a partly written or temporary copy left beside the
    // finished one would fail here.
    EXPECT_EQ(entries(bills().path()), QStringList{u"Bill.pdf"_s});
    // The journal line, written before the copy, knows the size but not yet the copy's inode.
    const HistoryEntry journalled = json::Coder<HistoryEntry>::decode(lines()[0].value(u"made"_s));
    // "across" has 6 bytes. The size is known before the copy starts, and it is what an entry read
    // back after an interruption could still be checked against.
    EXPECT_EQ(journalled.size, 6);
    EXPECT_FALSE(journalled.fileID);
    // A second line, written once the copy is in place, records it.
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(lines()[1].value(u"made"_s)), entry);

    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(contents(original), "across");
    EXPECT_TRUE(entries(bills().path()).isEmpty());
}

TEST_F(AcrossDrives, OriginalThatCantBeRemovedIsReportedAndRecorded)
{
    const FileUrl original = write(u"a.pdf"_s, "twice");
    // Only removing the original fails, so the copy is complete by then. apply reports this in
    // `sourceKept` and doesn't throw, because the file did arrive and the caller needs the entry
    // to be able to undo it.
    const auto applied = Organizer::apply(proposal(original, u"Bill.pdf"_s, bills()), QUuid::createUuid(), unmarked(),
                                          FileMover(failing(original.path(), EACCES)), chosen());
    ASSERT_TRUE(applied.sourceKept);
    EXPECT_EQ(applied.sourceKept->code(), std::errc::permission_denied);
    EXPECT_EQ(QString::fromUtf8(applied.sourceKept->what()),
              u"“a.pdf” was copied to “Bills”, but the original couldn't be removed (Quillory isn't allowed to "
              "make changes there), so it is now in both places."_s);
    EXPECT_EQ(contents(original), "twice");
    EXPECT_EQ(contents(applied.entry.to), "twice");
    ASSERT_FALSE(lines().isEmpty());
    // Later lines for the same move repeat its id. That is how they replace the earlier one
    // instead of counting as further moves.
    for (const QJsonObject &line : lines())
        EXPECT_EQ(json::Coder<HistoryEntry>::decode(line.value(u"made"_s)).id, applied.entry.id);

    // Undo brings the copy back beside the original, replacing nothing.
    const FileUrl back = Organizer::undo(applied.entry);
    EXPECT_EQ(back, url(folder.filePath(u"a 2.pdf"_s)));
    EXPECT_EQ(contents(back), "twice");
    EXPECT_EQ(contents(original), "twice");
}

// Undo returns only a path and so has no place for a warning; it throws SourceKept although the
// file is back. The copy in Bills is the one that can't be removed here, so the blocked path is
// `entry.to`.
TEST_F(AcrossDrives, UndoWhoseCopyCantLeaveIsReportedAndNotJournalled)
{
    const FileUrl original = write(u"a.pdf"_s, "back");
    const HistoryEntry entry = Organizer::apply(proposal(original, u"Bill.pdf"_s, bills()), QUuid::createUuid(),
                                                unmarked(), FileMover(), chosen())
                                   .entry;
    try {
        (void)Organizer::undo(entry, FileMover(failing(entry.to.path(), EBUSY)));
        FAIL() << "the undo must report the copy left behind";
    } catch (const Organizer::SourceKept &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  u"“a.pdf” is back in “%1”, but its copy in “Bills” couldn't be removed (it is in use by "
                  "another program), so it is now in both places."_s.arg(url(folder.path()).fileName()));
    }
    EXPECT_EQ(contents(original), "back");
    EXPECT_EQ(contents(entry.to), "back");
    // With no "undone" line the entry still counts as a sort in effect, which fits the copy that
    // is still at its new place.
    for (const QJsonObject &line : lines())
        EXPECT_EQ(line.keys(), QStringList{u"made"_s});
}

// In a child process with a mount namespace of its own, in which `bound` shows the folder `shown` once more (a bind
// mount: the same device number, another mount), runs `check` and gives back what it found wrong. Nothing when this
// system lets the test make no such namespace.
std::optional<QStringList> inBindMount(const QString &shown, const QString &bound,
                                       const std::function<QStringList()> &check)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    // Both ids must be read before unshare. In a new user namespace without its maps, geteuid
    // would give the overflow id, and the maps need the ids as seen from outside.
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    const pid_t child = ::fork();
    // The child leaves through _exit on each path below. A normal return would run the rest of the
    // test program a second time, and its destructors would delete the temporary folders the
    // parent is still using.
    if (child == 0) {
        ::close(channel[0]);
        const auto writeTo = [](const char *path, const QByteArray &text) {
            QFile file(QString::fromLatin1(path));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        // With enough privileges a mount namespace is enough; otherwise a user namespace is made
        // with it. "0 1000 1" then maps one id, so that user 1000 outside is 0 inside and may
        // mount. The kernel accepts an unprivileged gid_map only after setgroups is denied, so
        // that write has to come first.
        const bool own = ::unshare(CLONE_NEWNS) == 0 ||
                         (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeTo("/proc/self/setgroups", "deny") &&
                          writeTo("/proc/self/uid_map", "0 " + QByteArray::number(user) + " 1") &&
                          writeTo("/proc/self/gid_map", "0 " + QByteArray::number(group) + " 1"));
        // Mounts are made private first, throughout the tree, so that the bind mount doesn't
        // spread to the system outside. Exit code 77 stands for "can't be done here", which the
        // parent turns into no result.
        if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(QFile::encodeName(shown).constData(), QFile::encodeName(bound).constData(), nullptr, MS_BIND,
                    nullptr) != 0)
            ::_exit(77);
        // Failures recorded by the test framework in the child would be lost with it, so `check`
        // gives its findings as text and they go through the pipe.
        const QByteArray report = check().join(u'\n').toUtf8();
        const bool sent = ::write(channel[1], report.constData(), size_t(report.size())) == report.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    // The parent has closed its writing end, so reading ends when the child exits. It reads before
    // it waits: a report larger than the pipe holds would otherwise leave the child stuck in write
    // and the parent in waitpid.
    QFile reading;
    QByteArray report;
    if (child > 0 && reading.open(channel[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        report = reading.readAll();
    else
        ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 77)
        return std::nullopt;
    // A child that ran but couldn't send its whole report is a failure and not a skip, so a lost
    // finding isn't taken for success.
    if (WEXITSTATUS(status) != 0)
        return QStringList{u"the child process failed"_s};
    // Splitting an empty text would give a list with one empty string, which would count as a
    // problem; an empty report must become an empty list.
    return report.isEmpty() ? QStringList() : QString::fromUtf8(report).split(u'\n');
}

TEST_F(Organizing, ABindMountCountsAsAnotherDrive)
{
    const FileUrl original = write(u"Inbox/a.pdf"_s, "bound");
    // Writing the file .keep creates the Store folder; what is mounted is the folder, not the
    // file.
    const QString shown = QFileInfo(folder.write(u"Store/.keep"_s)).path();
    const QString bound = folder.filePath(u"Bound"_s);
    ASSERT_TRUE(QDir().mkpath(bound));
    // This runs in the child. Changes to files reach the disk and are seen by the parent, but
    // changes to variables are not, so the sort, the replay and the undo all have to happen in
    // here.
    const auto problems = inBindMount(shown, bound, [&] {
        QStringList wrong;
        // The device numbers are equal across a bind mount, yet rename refuses to cross mounts.
        // Comparing devices alone would therefore promise a rename that can't be made.
        if (FileMover::onSameDrive(original.parent(), url(bound)))
            wrong.append(u"the bind mount counts as the same drive"_s);
        const HistoryEntry entry = Organizer::apply(proposal(original, u"Bill.pdf"_s, url(bound + u"/Bills"_s)),
                                                    QUuid::createUuid(), unmarked(), FileMover(), url(folder.path()))
                                       .entry;
        const auto there = FileIdentity::of(entry.to);
        if (!there || entry.fileID != there->inode)
            wrong.append(u"the entry does not record the file at its new place"_s);
        const QList<HistoryEntry> replayed = journal->unsaved({}).moves;
        // The journal may leave the inode out, in which case undo goes without it, but it must not
        // name another file. Only when the record holds does the next branch try the undo itself.
        if (replayed.size() != 1 || (replayed[0].fileID && replayed[0].fileID != there->inode))
            wrong.append(u"the journal records another file than the one at the new place"_s);
        else if (Organizer::undo(replayed[0]) != original || contents(original) != "bound")
            wrong.append(u"the replayed entry does not bring the file back"_s);
        return wrong;
    });
    if (!problems)
        GTEST_SKIP() << "no mount namespace can be made here for a bind mount";
    EXPECT_TRUE(problems->isEmpty()) << problems->join(u"; "_s).toStdString();
    // Checked in the parent, outside the mount: the file is back in Inbox with its contents, as
    // the child's undo left it.
    EXPECT_EQ(contents(original), "bound");
}

// ---------------------------------------------------------------------------------------------------------------
// Where a file is now

TEST_F(Organizing, WhereIsNowFollowsTheFileAndNeverAnotherOne)
{
    const FileUrl original = write(u"a.pdf"_s, "find me");
    const HistoryEntry entry = Organizer::apply(proposal(original, u"B.pdf"_s), QUuid::createUuid(), unmarked()).entry;
    EXPECT_EQ(Organizer::whereIsNow(entry), entry.to);

    // The file gets both another name and another folder, so the recorded path is of no use and
    // only its identity can lead to it.
    const FileUrl elsewhere = url(folder.filePath(u"Later/renamed by hand.pdf"_s));
    ASSERT_TRUE(QDir().mkpath(elsewhere.parent().path()));
    ASSERT_TRUE(QFile::rename(entry.to.path(), elsewhere.path()));
    EXPECT_EQ(Organizer::whereIsNow(entry), elsewhere);

    // A second temporary folder, outside the places searched by default. The file is found there
    // only when that folder is passed in. QFile::rename keeps the inode within one file system,
    // which the search relies on.
    TempFolder watched;
    const FileUrl farAway = url(watched.filePath(u"moved.pdf"_s));
    ASSERT_TRUE(QFile::rename(elsewhere.path(), farAway.path()));
    EXPECT_EQ(Organizer::whereIsNow(entry), std::nullopt);
    EXPECT_EQ(Organizer::whereIsNow(entry, {url(watched.path())}), farAway);

    // The same inode number with another size is not the recorded file.
    HistoryEntry reused = entry;
    // Inode and device still match, and the file was made just before the sort, so its birth time
    // proves nothing. One byte of difference in size is then enough to reject it.
    reused.size = *entry.size + 1;
    EXPECT_EQ(Organizer::whereIsNow(reused, {url(watched.path())}), std::nullopt);

    ASSERT_TRUE(QFile::remove(farAway.path()));
    EXPECT_EQ(Organizer::whereIsNow(entry, {url(watched.path())}), std::nullopt);

    // Without an identity no search is possible, so the answer depends on the recorded path alone:
    // nothing while it is empty, and whatever file is there once one exists.
    HistoryEntry unknown = entry;
    unknown.fileID.reset();
    unknown.device.reset();
    unknown.size.reset();
    EXPECT_EQ(Organizer::whereIsNow(unknown), std::nullopt);
    write(entry.to.fileName(), "whatever is there");
    EXPECT_EQ(Organizer::whereIsNow(unknown), entry.to);
}

// After an edit the size no longer matches, so the birth time has to show that it is the same
// file. A file born well before the sort can't be one that took over a freed inode number
// afterwards; one born at the same moment could be.
TEST_F(Organizing, AFileEditedAfterTheSortIsStillTheFile)
{
    const FileUrl original = write(u"notes.txt"_s, "first draft");
    const auto born = FileSystem::real().status(original, Links::dontFollow);
    if (!born || !born->born)
        GTEST_SKIP() << "the temporary folder's file system keeps no birth times";
    struct Case
    {
        const char *what;
        qint64 sortedAfterBirth; // seconds between the file's birth and the recorded sort
        bool followed;
    };
    // A file made just before its sort can't be told by its birth from a newcomer given its inode number.
    const QList<Case> cases{
        {"made long before the sort", 60, true},
        {"made at the moment of the sort", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write(u"notes.txt"_s, "first draft");
        HistoryEntry entry =
            Organizer::apply(proposal(original, u"Notes.txt"_s), QUuid::createUuid(), unmarked()).entry;
        const auto status = FileSystem::real().status(entry.to, Links::dontFollow);
        // The entry's date is set relative to the file's real birth time, so the test needs no
        // waiting: 60 seconds stands for an older file, 0 for one made as it was sorted.
        entry.date = toDateTime(*status->born).addSecs(c.sortedAfterBirth);
        QFile edited(entry.to.path());
        ASSERT_TRUE(edited.open(QIODevice::Append));
        // The file grows from 11 bytes to 32, so the recorded size can't match any more.
        edited.write(" and a second thought");
        // Closing flushes what QFile has buffered; until then the size on disk could still be the
        // old one.
        edited.close();

        EXPECT_EQ(Organizer::whereIsNow(entry), c.followed ? std::optional(entry.to) : std::nullopt);
        if (c.followed) {
            EXPECT_EQ(Organizer::undo(entry), original);
            EXPECT_EQ(contents(original), "first draft and a second thought");
        } else {
            // Undo follows the same rule as whereIsNow: where the file can't be told for certain,
            // it refuses rather than moving what might be another file.
            EXPECT_THROW((void)Organizer::undo(entry), PellamError);
            ASSERT_TRUE(QFile::remove(entry.to.path()));
        }
    }
}

// A missing file gives an identity with neither field set. The last check uses device 2^40, whose
// lower 32 bits are all zero: cut short it would become device 0 and could match a wrong file, so
// just the inode is kept.
TEST(OrganizerIdentity, ReadsInodeAndDeviceOrNothing)
{
    TempFolder folder;
    const FileUrl file = url(folder.write(u"a"_s, "x"));
    const auto status = FileIdentity::of(file);
    EXPECT_EQ(Organizer::identity(file), (Organizer::Identity{status->inode, qint32(status->device)}));
    EXPECT_EQ(Organizer::identity(url(folder.filePath(u"none"_s))), Organizer::Identity{});
    // A device number beyond 32 signed bits is left out rather than cut short.
    EXPECT_EQ(Organizer::identity(FileIdentity{quint64(1) << 40, 7, 0, {}}), (Organizer::Identity{7, std::nullopt}));
}

// ---------------------------------------------------------------------------------------------------------------
// Preflight

TEST(OrganizerPreflight, SentencesInOrderOfTheChecks)
{
    struct Case
    {
        const char *what;
        Organizer::Volume volume;
        std::optional<QString> sentence;
    };
    const QString readOnly = u"“Inbox” is on a drive that can only be read, so nothing in it can be moved."_s;
    const QString notAllowed = u"Quillory isn’t allowed to change “Inbox”. Check its permissions in the "
                               "file manager (Properties › Permissions)."_s;
    const QString full = u"The drive “Inbox” is on is almost full. Free up some space, then sort again."_s;
    // The checks run in the order read-only, not writable, too little space, and the first that
    // applies gives the sentence. The limit is 50,000,000 bytes: 49,999,999 is too little and
    // exactly the limit is enough. Values that couldn't be read count as no obstacle, whereas
    // `writable` is a plain yes or no.
    const QList<Case> cases{
        {"all well", {false, 1'000'000'000, true}, std::nullopt},
        {"read-only and not writable", {true, 1'000'000'000, false}, readOnly},
        {"read-only and full", {true, 10, true}, readOnly},
        {"not writable and full", {false, 10, false}, notAllowed},
        {"full", {false, 49'999'999, true}, full},
        {"exactly the limit", {false, 50'000'000, true}, std::nullopt},
        {"nothing readable", {std::nullopt, std::nullopt, true}, std::nullopt},
        {"nothing readable, not writable", {std::nullopt, std::nullopt, false}, notAllowed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The volume is passed in, so the path only supplies the name "Inbox" and needn't exist.
        EXPECT_EQ(Organizer::preflight(url(u"/home/ann/Inbox"_s), c.volume), c.sentence);
    }
}

// The journal's drive is held to the same checks as the folder's, since a move that can't be
// recorded isn't made. Read-only and not writable share one sentence here, because both mean that
// the record can't be written.
TEST(OrganizerPreflight, TheSupportFolderMustTakeTheJournal)
{
    struct Case
    {
        const char *what;
        Organizer::Volume support;
        std::optional<QString> sentence;
    };
    const QString cantRecord = u"Quillory can’t write the record it keeps of every move on its drive, so nothing can "
                               "be moved until that drive can be written to again."_s;
    const QString full = u"The drive that holds Quillory’s records is almost full. Free up some space, then sort "
                         "again."_s;
    const QList<Case> cases{
        {"all well", {false, 1'000'000'000, true}, std::nullopt},
        {"read-only", {true, 1'000'000'000, true}, cantRecord},
        {"not writable", {false, 1'000'000'000, false}, cantRecord},
        {"full", {false, 10, true}, full},
        {"nothing readable", {std::nullopt, std::nullopt, true}, std::nullopt},
    };
    // Passes all the checks, so any sentence that comes back is about the support folder.
    const Organizer::Volume roomy{false, 1'000'000'000, true};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Organizer::preflight(url(u"/home/ann/Inbox"_s), roomy, c.support), c.sentence);
    }
    // The folder's own drive is told first.
    EXPECT_EQ(Organizer::preflight(url(u"/home/ann/Inbox"_s), {true, 10, false}, Organizer::Volume{true, 10, false}),
              u"“Inbox” is on a drive that can only be read, so nothing in it can be moved."_s);
}

TEST(OrganizerPreflight, ReadsTheRealVolume)
{
    TempFolder folder;
    const auto volume = Organizer::Volume::of(url(folder.path()));
    EXPECT_EQ(volume.readOnly, false);
    EXPECT_TRUE(volume.available.has_value());
    EXPECT_TRUE(volume.writable);
    // A folder that isn't there gives an unset value rather than false, which preflight then
    // treats as unknown.
    EXPECT_FALSE(Organizer::Volume::of(url(folder.filePath(u"none"_s))).readOnly.has_value());

    // The support folder, not made yet, is judged by the folder it will be made in.
    MoveJournal::setCurrent(std::make_shared<MoveJournal>(url(folder.filePath(u"Support/Quillory/journal.jsonl"_s))));
    // This form reads both volumes itself, the second through the current journal. Judging the
    // missing Support folder as it stands would report it as not writable and block the first
    // sort.
    EXPECT_EQ(Organizer::preflight(url(folder.path())), std::nullopt);
    // This test has no fixture to do it, so the process-wide journal is reset by hand.
    MoveJournal::setCurrent(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Reports

std::exception_ptr systemFailure(const char *text)
{
    // what() of such an error is the text with the system's message for the code after it. The
    // sentences expected below keep the text, start it with a capital and put the plain phrase in
    // place of the system's message.
    return std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::permission_denied), text));
}

// Up to three names are joined with commas and a final "and". Beyond that three are shown and the
// rest counted: five names give 5 - 3 = 2 more. The "%1" names must come out as they are; filling
// them in one after another with QString::arg would replace a placeholder that belongs to a name.
TEST(UndoReport, ListNamesAtMostThree)
{
    EXPECT_EQ(UndoReport::list({}), QString());
    EXPECT_EQ(UndoReport::list({"a"}), u"“a”"_s);
    EXPECT_EQ(UndoReport::list({"a", "b"}), u"“a” and “b”"_s);
    EXPECT_EQ(UndoReport::list({"a", "b", "c"}), u"“a”, “b” and “c”"_s);
    EXPECT_EQ(UndoReport::list({"a", "b", "c", "d", "e"}), u"“a”, “b”, “c” and 2 more"_s);
    EXPECT_EQ(UndoReport::list({"%1", "%2"}), u"“%1” and “%2”"_s);
}

TEST(UndoReport, SummaryAndNotSortedSentences)
{
    const FileUrl a = url(u"/home/ann/Bills/a.pdf"_s);
    const FileUrl b = url(u"/home/ann/Bills/b.pdf"_s);
    // The "%1" in this name checks that the longer sentences, too, leave names alone when their
    // own values are filled in.
    const FileUrl c = url(u"/home/ann/Bills/c %1.pdf"_s);
    const auto missing = std::make_exception_ptr(PellamError::missing(a));
    const auto denied = systemFailure("can't move “a.pdf”");
    const QString oneMissing =
        u"“a.pdf” wasn't where Quillory left it (moved or deleted since), so it stays as it is."_s;
    struct Case
    {
        const char *what;
        QList<FileUrl> missing;
        QList<UndoReport::Failure> failed;
        std::optional<QString> summary;
        std::optional<QString> notSorted;
    };
    // A single file gets its own sentence, while several get a count, their names and the first
    // error. That error is quoted as it was raised, so it speaks of a.pdf even where the first
    // failed file is c. With both kinds present, the summary puts the missing ones first and joins
    // the two with a space.
    const QList<Case> cases{
        {"nothing", {}, {}, std::nullopt, std::nullopt},
        {"one missing", {a}, {}, oneMissing, std::nullopt},
        {"three missing",
         {a, b, c},
         {},
         u"3 files weren't where Quillory left them (moved or deleted since), so they stay as they are: "
         "“a.pdf”, “b.pdf” and “c %1.pdf”."_s,
         std::nullopt},
        {"one failed",
         {},
         {{a, denied}},
         u"Can't move “a.pdf”: Quillory isn't allowed to make changes there."_s,
         u"Can't move “a.pdf”: Quillory isn't allowed to make changes there."_s},
        {"two failed",
         {},
         {{c, denied}, {b, missing}},
         u"2 files couldn't be put back: “c %1.pdf” and “b.pdf”. The first said: Can't move “a.pdf”: Quillory "
         "isn't allowed to make changes there."_s,
         u"2 files couldn't be sorted: “c %1.pdf” and “b.pdf”. The first said: Can't move “a.pdf”: Quillory "
         "isn't allowed to make changes there."_s},
        {"one missing and two failed",
         {a},
         {{b, missing}, {c, denied}},
         oneMissing + u" 2 files couldn't be put back: “b.pdf” and “c %1.pdf”. The first said: “a.pdf” "
                      "is no longer there."_s,
         u"2 files couldn't be sorted: “b.pdf” and “c %1.pdf”. The first said: “a.pdf” is no longer "
         "there."_s},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(UndoReport::summary(test.missing, test.failed), test.summary);
        // The same failures, told after a sort instead of an undo: the plural wording changes to
        // "sorted", and missing files have no part in it, so a case with only those gives nothing.
        EXPECT_EQ(UndoReport::notSorted(test.failed), test.notSorted);
    }
}

} // namespace
