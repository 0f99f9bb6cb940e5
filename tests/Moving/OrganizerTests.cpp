// Applying and undoing proposals: renames, moves, drives, letter case, clashes, marks, journal, preflight, reports.
#include "Files/FinderMarks.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Foundation/PellamError.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileSystemCalls.h"
#include "Support/TempFolder.h"
#include "Moving/UndoReport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace pellam;
using pellam::test::TempFolder;

namespace {

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

QByteArray contents(const FileUrl &file)
{
    QFile reading(file.path());
    return reading.open(QIODevice::ReadOnly) ? reading.readAll() : QByteArray("<unreadable>");
}

bool exists(const FileUrl &file)
{
    return FileIdentity::of(file).has_value();
}

// Every entry of a folder, hidden ones included, sorted.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

Proposal proposal(const FileUrl &original, const QString &newName, std::optional<FileUrl> folder = std::nullopt,
                  QString summary = QStringLiteral("Power bill for March"),
                  Proposal::Source source = Proposal::Source::basicRules)
{
    return Proposal(original, newName, std::move(folder), FileCategory::invoice, std::move(summary), source,
                    QStringLiteral("€42.00"));
}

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
    calls.unlink = [real = calls.unlink, blocked = QFile::encodeName(path), error](const char *at) {
        if (blocked == at) {
            errno = error;
            return -1;
        }
        return real(at);
    };
    return calls;
}

// A journal in a folder of its own, made the process's journal for the test.
class WithJournal : public testing::Test
{
protected:
    void SetUp() override
    {
        journal = std::make_shared<MoveJournal>(url(support.filePath(QString::fromLatin1(MoveJournal::fileName))));
        MoveJournal::setCurrent(journal);
    }
    void TearDown() override { MoveJournal::setCurrent(nullptr); }

    // Each line's one key and value.
    QList<QJsonObject> lines() const
    {
        QFile file(journal->url().path());
        QList<QJsonObject> objects;
        if (!file.open(QIODevice::ReadOnly))
            return objects;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                objects.append(QJsonDocument::fromJson(line).object());
        }
        return objects;
    }

    FileUrl write(const QString &name, const QByteArray &data = "data") const { return url(folder.write(name, data)); }

    TempFolder support;
    TempFolder folder;
    std::shared_ptr<MoveJournal> journal;
};

using Organizing = WithJournal;

// ---------------------------------------------------------------------------------------------------------------
// Applying and undoing

TEST_F(Organizing, RenameRecordsTheChangeAndUndoPutsItBack)
{
    const FileUrl original = write(QStringLiteral("scan0001.pdf"), "march bill");
    const auto before = FileIdentity::of(original);
    const QUuid batch = QUuid::createUuid();

    const auto applied =
        Organizer::apply(proposal(original, QStringLiteral("Power bill 2024-03.pdf")), batch, unmarked());
    const HistoryEntry &entry = applied.entry;
    const FileUrl renamed = url(folder.filePath(QStringLiteral("Power bill 2024-03.pdf")));
    EXPECT_FALSE(applied.sourceKept);
    EXPECT_EQ(entry.batch, batch);
    EXPECT_EQ(entry.from, original);
    EXPECT_EQ(entry.to, renamed);
    EXPECT_FALSE(entry.undone);
    EXPECT_EQ(entry.summary, QStringLiteral("Power bill for March"));
    EXPECT_EQ(entry.category, FileCategory::invoice);
    EXPECT_EQ(entry.amount, QStringLiteral("€42.00"));
    EXPECT_EQ(entry.fileID, before->inode);
    EXPECT_EQ(entry.device, qint32(before->device));
    EXPECT_EQ(entry.size, 10);
    EXPECT_EQ(historyEntryFromRow(historyRow(entry)), entry);
    EXPECT_FALSE(entry.tag);
    EXPECT_FALSE(entry.noted);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("Power bill 2024-03.pdf")});
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(lines()[0].value(QStringLiteral("made"))), entry);

    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(contents(original), "march bill");
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("scan0001.pdf")});
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1].value(QStringLiteral("undone")).toString(), entry.id.toString(QUuid::WithoutBraces).toUpper());
}

TEST_F(Organizing, MoveMakesTheFolderAndUndoRemakesTheOldOne)
{
    const FileUrl original = write(QStringLiteral("inbox/a.pdf"), "a");
    const FileUrl bills = url(folder.filePath(QStringLiteral("Documents/Finance/Bills")));
    const HistoryEntry entry =
        Organizer::apply(proposal(original, QStringLiteral("Bill.pdf"), bills), QUuid::createUuid(), unmarked()).entry;
    EXPECT_EQ(entry.to, bills.appending(QStringLiteral("Bill.pdf")));
    EXPECT_EQ(contents(entry.to), "a");

    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("inbox"))).removeRecursively());
    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(contents(original), "a");
    EXPECT_TRUE(entries(bills.path()).isEmpty());
}

TEST_F(Organizing, TakenNameGivesTheFirstFreeNumberedVariant)
{
    const FileUrl original = write(QStringLiteral("x.pdf"), "new");
    write(QStringLiteral("Bills/Bill.pdf"), "one");
    write(QStringLiteral("Bills/Bill 2.pdf"), "two");
    const FileUrl bills = url(folder.filePath(QStringLiteral("Bills")));
    const HistoryEntry entry =
        Organizer::apply(proposal(original, QStringLiteral("Bill.pdf"), bills), QUuid::createUuid(), unmarked()).entry;
    EXPECT_EQ(entry.to, bills.appending(QStringLiteral("Bill 3.pdf")));
    EXPECT_EQ(contents(bills.appending(QStringLiteral("Bill.pdf"))), "one");
    EXPECT_EQ(contents(bills.appending(QStringLiteral("Bill 2.pdf"))), "two");
    EXPECT_EQ(contents(entry.to), "new");
}

TEST_F(Organizing, OwnNameAndFolderMovesNothingButIsRecorded)
{
    const FileUrl original = write(QStringLiteral("Bill.pdf"), "same");
    const HistoryEntry entry = Organizer::apply(proposal(original, QStringLiteral("Bill.pdf"), original.parent()),
                                                QUuid::createUuid(), unmarked())
                                   .entry;
    EXPECT_EQ(entry.from, original);
    EXPECT_EQ(entry.to, original);
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("Bill.pdf")});
}

TEST_F(Organizing, LetterCaseChangeEndsAtTheNewNameWithNoTemporaryLeft)
{
    const FileUrl original = write(QStringLiteral("invoice.pdf"), "case");
    const HistoryEntry entry =
        Organizer::apply(proposal(original, QStringLiteral("Invoice.pdf")), QUuid::createUuid(), unmarked()).entry;
    EXPECT_EQ(entry.to, url(folder.filePath(QStringLiteral("Invoice.pdf"))));
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("Invoice.pdf")});
    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("invoice.pdf")});
}

TEST_F(Organizing, FailedLetterCaseChangeLeavesTheOldNameAndNoJournalLine)
{
    const FileUrl original = write(QStringLiteral("invoice.pdf"), "case");
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    calls.rename = [real = calls.rename](const char *from, const char *to, unsigned flags) {
        if (std::strstr(to, "/Invoice.pdf")) {
            errno = EIO;
            return -1;
        }
        return real(from, to, flags);
    };
    EXPECT_THROW((void)Organizer::apply(proposal(original, QStringLiteral("Invoice.pdf")), QUuid::createUuid(),
                                        unmarked(), FileMover(calls)),
                 std::system_error);
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("invoice.pdf")});
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(Organizing, VanishedSourceChangesNothing)
{
    const FileUrl gone = url(folder.filePath(QStringLiteral("gone.pdf")));
    const FileUrl bills = url(folder.filePath(QStringLiteral("Bills")));
    try {
        (void)Organizer::apply(proposal(gone, QStringLiteral("Bill.pdf"), bills), QUuid::createUuid(), unmarked());
        FAIL() << "a missing source must fail";
    } catch (const PellamError &error) {
        EXPECT_EQ(error.kind(), PellamError::Kind::missing);
        EXPECT_EQ(error.url(), gone);
    }
    EXPECT_FALSE(exists(bills));
    EXPECT_FALSE(exists(journal->url()));
}

TEST_F(Organizing, UndoNeverReplacesANewFileAtTheOldPlace)
{
    const FileUrl original = write(QStringLiteral("a.pdf"), "sorted");
    const HistoryEntry entry =
        Organizer::apply(proposal(original, QStringLiteral("B.pdf")), QUuid::createUuid(), unmarked()).entry;
    write(QStringLiteral("a.pdf"), "newcomer");

    const FileUrl back = Organizer::undo(entry);
    EXPECT_EQ(back, url(folder.filePath(QStringLiteral("a 2.pdf"))));
    EXPECT_EQ(contents(back), "sorted");
    EXPECT_EQ(contents(original), "newcomer");
}

TEST_F(Organizing, UndoActsOnlyOnTheFileThatWasMoved)
{
    struct Case
    {
        const char *what;
        QByteArray replacement; // what is at `to` at undo time; empty: nothing
        bool sameInode;         // rewritten in place rather than replaced
    };
    const QList<Case> cases{
        {"the file was deleted", {}, false},
        {"another file took its name", "other file", false},
        {"the file was rewritten with another size", "longer text", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FileUrl original = write(QStringLiteral("a.pdf"), "moved");
        const HistoryEntry entry =
            Organizer::apply(proposal(original, QStringLiteral("B.pdf")), QUuid::createUuid(), unmarked()).entry;
        if (!c.sameInode)
            ASSERT_TRUE(QFile::remove(entry.to.path()));
        if (!c.replacement.isEmpty())
            write(entry.to.fileName(), c.replacement);
        try {
            (void)Organizer::undo(entry);
            ADD_FAILURE() << "undo must refuse";
        } catch (const PellamError &error) {
            EXPECT_EQ(error.url(), entry.to);
        }
        EXPECT_FALSE(exists(original));
        if (!c.replacement.isEmpty())
            EXPECT_EQ(contents(entry.to), c.replacement);
        QFile::remove(entry.to.path());
    }
}

TEST_F(Organizing, EntryWithoutIdentityIsUndoneFromWhateverIsAtTo)
{
    const FileUrl original = write(QStringLiteral("a.pdf"), "old entry");
    HistoryEntry entry =
        Organizer::apply(proposal(original, QStringLiteral("B.pdf")), QUuid::createUuid(), unmarked()).entry;
    entry.fileID.reset();
    entry.device.reset();
    entry.size.reset();
    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(contents(original), "old entry");
}

TEST_F(Organizing, FailedMoveWithdrawsItsJournalLine)
{
    const FileUrl kept = write(QStringLiteral("kept.pdf"), "k");
    (void)Organizer::apply(proposal(kept, QStringLiteral("Kept.pdf")), QUuid::createUuid(), unmarked());
    const FileUrl original = write(QStringLiteral("a.pdf"), "a");
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    calls.rename = [](const char *, const char *, unsigned) {
        errno = EACCES;
        return -1;
    };
    EXPECT_THROW((void)Organizer::apply(proposal(original, QStringLiteral("B.pdf")), QUuid::createUuid(), unmarked(),
                                        FileMover(calls)),
                 std::system_error);
    EXPECT_EQ(contents(original), "a");
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(lines()[0].value(QStringLiteral("made"))).from, kept);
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
        std::optional<QString> tag;
        bool noted;
    };
    const QString summary = QStringLiteral("Power bill");
    const QList<Case> cases{
        {"both on", true, true, true, Proposal::Source::basicRules, summary, {}, {}, QStringLiteral("Bills"), true},
        {"both off", false, false, true, Proposal::Source::basicRules, summary, {}, {}, std::nullopt, false},
        {"no tag name", true, true, false, Proposal::Source::basicRules, summary, {}, {}, std::nullopt, true},
        {"unchanged source",
         true,
         true,
         true,
         Proposal::Source::unchanged,
         summary,
         {},
         {},
         QStringLiteral("Bills"),
         false},
        {"empty summary", true, true, true, Proposal::Source::basicRules, {}, {}, {}, QStringLiteral("Bills"), false},
        {"marks already there", true, true, true, Proposal::Source::basicRules, summary, QStringLiteral("Bills"),
         QStringLiteral("mine"), std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FileUrl original = url(folder->write(QStringLiteral("in/scan.pdf"), "x"));
        if (!c.existingTag.isEmpty())
            ASSERT_TRUE(FinderMarks::addTag(c.existingTag, original));
        if (!c.existingComment.isEmpty())
            ASSERT_TRUE(FinderMarks::addComment(c.existingComment, original));
        PellamSettings settings;
        settings.tagsFiles = c.tags;
        settings.notesForSpotlight = c.notes;
        const auto bills = c.intoFolder ? std::optional(url(folder->filePath(QStringLiteral("Bills")))) : std::nullopt;
        const HistoryEntry entry =
            Organizer::apply(proposal(original, QStringLiteral("Bill.pdf"), bills, c.summary, c.source),
                             QUuid::createUuid(), settings)
                .entry;
        EXPECT_EQ(entry.tag, c.tag);
        EXPECT_EQ(entry.noted, c.noted ? std::optional(true) : std::nullopt);
        const QStringList tagsThere =
            c.tag ? QStringList{*c.tag} : (c.existingTag.isEmpty() ? QStringList{} : QStringList{c.existingTag});
        EXPECT_EQ(FinderMarks::tags(entry.to), tagsThere);
        const std::optional<QString> commentThere =
            c.noted ? std::optional(c.summary)
                    : (c.existingComment.isEmpty() ? std::nullopt : std::optional(c.existingComment));
        EXPECT_EQ(FinderMarks::comment(entry.to), commentThere);

        const FileUrl back = Organizer::undo(entry);
        EXPECT_EQ(FinderMarks::tags(back), c.existingTag.isEmpty() ? QStringList{} : QStringList{c.existingTag});
        EXPECT_EQ(FinderMarks::comment(back),
                  c.existingComment.isEmpty() ? std::nullopt : std::optional(c.existingComment));
        ASSERT_TRUE(QFile::remove(back.path()));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Across drives

class AcrossDrives : public WithJournal
{
protected:
    void SetUp() override
    {
        WithJournal::SetUp();
        there = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quillory-test-XXXXXX"));
        const auto a = FileIdentity::of(url(folder.path()));
        const auto b = there->isValid() ? FileIdentity::of(url(there->path())) : std::nullopt;
        if (!a || !b || a->device == b->device)
            GTEST_SKIP() << "needs two file systems: " << folder.path().toStdString()
                         << " and /dev/shm are not on different devices here";
    }

    FileUrl bills() const { return url(there->filePath(QStringLiteral("Bills"))); }

    std::unique_ptr<QTemporaryDir> there;
};

TEST_F(AcrossDrives, MoveRecordsTheCopyAndUndoBringsItBack)
{
    const FileUrl original = write(QStringLiteral("a.pdf"), "across");
    const auto applied =
        Organizer::apply(proposal(original, QStringLiteral("Bill.pdf"), bills()), QUuid::createUuid(), unmarked());
    const HistoryEntry &entry = applied.entry;
    EXPECT_FALSE(applied.sourceKept);
    EXPECT_FALSE(exists(original));
    EXPECT_EQ(contents(entry.to), "across");
    const auto copy = FileIdentity::of(entry.to);
    EXPECT_EQ(entry.fileID, copy->inode);
    EXPECT_EQ(entry.device, qint32(copy->device));
    EXPECT_EQ(entries(bills().path()), QStringList{QStringLiteral("Bill.pdf")});
    // The journal line, written before the copy, knows the size but not yet the copy's inode.
    const HistoryEntry journalled = json::Coder<HistoryEntry>::decode(lines()[0].value(QStringLiteral("made")));
    EXPECT_EQ(journalled.size, 6);
    EXPECT_FALSE(journalled.fileID);

    EXPECT_EQ(Organizer::undo(entry), original);
    EXPECT_EQ(contents(original), "across");
    EXPECT_TRUE(entries(bills().path()).isEmpty());
}

TEST_F(AcrossDrives, OriginalThatCantBeRemovedIsReportedAndRecorded)
{
    const FileUrl original = write(QStringLiteral("a.pdf"), "twice");
    const auto applied = Organizer::apply(proposal(original, QStringLiteral("Bill.pdf"), bills()), QUuid::createUuid(),
                                          unmarked(), FileMover(failing(original.path(), EACCES)));
    ASSERT_TRUE(applied.sourceKept);
    EXPECT_EQ(applied.sourceKept->code(), std::errc::permission_denied);
    EXPECT_EQ(QString::fromUtf8(applied.sourceKept->what()),
              QStringLiteral("“a.pdf” was copied to “Bills”, but the original couldn't be removed (Permission "
                             "denied), so it is now in both places."));
    EXPECT_EQ(contents(original), "twice");
    EXPECT_EQ(contents(applied.entry.to), "twice");
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(lines()[0].value(QStringLiteral("made"))).id, applied.entry.id);

    // Undo brings the copy back beside the original, replacing nothing.
    const FileUrl back = Organizer::undo(applied.entry);
    EXPECT_EQ(back, url(folder.filePath(QStringLiteral("a 2.pdf"))));
    EXPECT_EQ(contents(back), "twice");
    EXPECT_EQ(contents(original), "twice");
}

TEST_F(AcrossDrives, UndoWhoseCopyCantLeaveIsReportedAndNotJournalled)
{
    const FileUrl original = write(QStringLiteral("a.pdf"), "back");
    const HistoryEntry entry =
        Organizer::apply(proposal(original, QStringLiteral("Bill.pdf"), bills()), QUuid::createUuid(), unmarked())
            .entry;
    try {
        (void)Organizer::undo(entry, FileMover(failing(entry.to.path(), EBUSY)));
        FAIL() << "the undo must report the copy left behind";
    } catch (const Organizer::SourceKept &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("“a.pdf” is back in “%1”, but its copy in “Bills” couldn't be removed (Device or "
                                 "resource busy), so it is now in both places.")
                      .arg(url(folder.path()).fileName()));
    }
    EXPECT_EQ(contents(original), "back");
    EXPECT_EQ(contents(entry.to), "back");
    EXPECT_EQ(lines().size(), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Where a file is now

TEST_F(Organizing, WhereIsNowFollowsTheFileAndNeverAnotherOne)
{
    const FileUrl original = write(QStringLiteral("a.pdf"), "find me");
    const HistoryEntry entry =
        Organizer::apply(proposal(original, QStringLiteral("B.pdf")), QUuid::createUuid(), unmarked()).entry;
    EXPECT_EQ(Organizer::whereIsNow(entry), entry.to);

    const FileUrl elsewhere = url(folder.filePath(QStringLiteral("Later/renamed by hand.pdf")));
    ASSERT_TRUE(QDir().mkpath(elsewhere.parent().path()));
    ASSERT_TRUE(QFile::rename(entry.to.path(), elsewhere.path()));
    EXPECT_EQ(Organizer::whereIsNow(entry), elsewhere);

    TempFolder watched;
    const FileUrl farAway = url(watched.filePath(QStringLiteral("moved.pdf")));
    ASSERT_TRUE(QFile::rename(elsewhere.path(), farAway.path()));
    EXPECT_EQ(Organizer::whereIsNow(entry), std::nullopt);
    EXPECT_EQ(Organizer::whereIsNow(entry, {url(watched.path())}), farAway);

    // The same inode number with another size is not the recorded file.
    HistoryEntry reused = entry;
    reused.size = *entry.size + 1;
    EXPECT_EQ(Organizer::whereIsNow(reused, {url(watched.path())}), std::nullopt);

    ASSERT_TRUE(QFile::remove(farAway.path()));
    EXPECT_EQ(Organizer::whereIsNow(entry, {url(watched.path())}), std::nullopt);

    HistoryEntry unknown = entry;
    unknown.fileID.reset();
    unknown.device.reset();
    unknown.size.reset();
    EXPECT_EQ(Organizer::whereIsNow(unknown), std::nullopt);
    write(entry.to.fileName(), "whatever is there");
    EXPECT_EQ(Organizer::whereIsNow(unknown), entry.to);
}

TEST(OrganizerIdentity, ReadsInodeAndDeviceOrNothing)
{
    TempFolder folder;
    const FileUrl file = url(folder.write(QStringLiteral("a"), "x"));
    const auto status = FileIdentity::of(file);
    EXPECT_EQ(Organizer::identity(file), (Organizer::Identity{status->inode, qint32(status->device)}));
    EXPECT_EQ(Organizer::identity(url(folder.filePath(QStringLiteral("none")))), Organizer::Identity{});
    // A device number beyond 32 signed bits is left out rather than cut short.
    EXPECT_EQ(Organizer::identity(FileIdentity{quint64(1) << 40, 7, 0, 0}), (Organizer::Identity{7, std::nullopt}));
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
    const QString readOnly =
        QStringLiteral("“Inbox” is on a drive that can only be read, so nothing in it can be moved.");
    const QString notAllowed = QStringLiteral("Quillory isn’t allowed to change “Inbox”. Check its permissions in the "
                                              "file manager (Properties › Permissions).");
    const QString full = QStringLiteral("The drive “Inbox” is on is almost full. Free up some space, then sort again.");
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
        EXPECT_EQ(Organizer::preflight(url(QStringLiteral("/home/ann/Inbox")), c.volume), c.sentence);
    }
}

TEST(OrganizerPreflight, ReadsTheRealVolume)
{
    TempFolder folder;
    const auto volume = Organizer::Volume::of(url(folder.path()));
    EXPECT_EQ(volume.readOnly, false);
    EXPECT_TRUE(volume.available.has_value());
    EXPECT_TRUE(volume.writable);
    EXPECT_FALSE(Organizer::Volume::of(url(folder.filePath(QStringLiteral("none")))).readOnly.has_value());
}

// ---------------------------------------------------------------------------------------------------------------
// Reports

std::exception_ptr systemFailure(const char *text)
{
    return std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::permission_denied), text));
}

TEST(UndoReport, ListNamesAtMostThree)
{
    EXPECT_EQ(UndoReport::list({}), QString());
    EXPECT_EQ(UndoReport::list({"a"}), QStringLiteral("“a”"));
    EXPECT_EQ(UndoReport::list({"a", "b"}), QStringLiteral("“a” and “b”"));
    EXPECT_EQ(UndoReport::list({"a", "b", "c"}), QStringLiteral("“a”, “b” and “c”"));
    EXPECT_EQ(UndoReport::list({"a", "b", "c", "d", "e"}), QStringLiteral("“a”, “b”, “c” and 2 more"));
    EXPECT_EQ(UndoReport::list({"%1", "%2"}), QStringLiteral("“%1” and “%2”"));
}

TEST(UndoReport, SummaryAndNotSortedSentences)
{
    const FileUrl a = url(QStringLiteral("/home/ann/Bills/a.pdf"));
    const FileUrl b = url(QStringLiteral("/home/ann/Bills/b.pdf"));
    const FileUrl c = url(QStringLiteral("/home/ann/Bills/c %1.pdf"));
    const auto missing = std::make_exception_ptr(PellamError::missing(a));
    const auto denied = systemFailure("can't move “a.pdf”");
    const QString oneMissing =
        QStringLiteral("“a.pdf” wasn't where Quillory left it (moved or deleted since), so it stays as it is.");
    struct Case
    {
        const char *what;
        QList<FileUrl> missing;
        QList<UndoReport::Failure> failed;
        std::optional<QString> summary;
        std::optional<QString> notSorted;
    };
    const QList<Case> cases{
        {"nothing", {}, {}, std::nullopt, std::nullopt},
        {"one missing", {a}, {}, oneMissing, std::nullopt},
        {"three missing",
         {a, b, c},
         {},
         QStringLiteral("3 files weren't where Quillory left them (moved or deleted since), so they stay as they are: "
                        "“a.pdf”, “b.pdf” and “c %1.pdf”."),
         std::nullopt},
        {"one failed",
         {},
         {{a, denied}},
         QStringLiteral("Can't move “a.pdf”: Permission denied."),
         QStringLiteral("Can't move “a.pdf”: Permission denied.")},
        {"two failed",
         {},
         {{c, denied}, {b, missing}},
         QStringLiteral("2 files couldn't be put back: “c %1.pdf” and “b.pdf”. The first said: Can't move “a.pdf”: "
                        "Permission denied."),
         QStringLiteral("2 files couldn't be sorted: “c %1.pdf” and “b.pdf”. The first said: Can't move “a.pdf”: "
                        "Permission denied.")},
        {"one missing and two failed",
         {a},
         {{b, missing}, {c, denied}},
         oneMissing + QStringLiteral(" 2 files couldn't be put back: “b.pdf” and “c %1.pdf”. The first said: “a.pdf” "
                                     "is no longer there."),
         QStringLiteral("2 files couldn't be sorted: “b.pdf” and “c %1.pdf”. The first said: “a.pdf” is no longer "
                        "there.")},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(UndoReport::summary(test.missing, test.failed), test.summary);
        EXPECT_EQ(UndoReport::notSorted(test.failed), test.notSorted);
    }
}

} // namespace
