// The move journal: its line format, forgetting what the history holds, and the replay at start.
#include "Moving/MoveJournal.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives a MoveJournal on a file in a temporary folder and checks it both through its own calls
// and as raw bytes. Notes add lines, unsaved weighs those lines against a history and against the
// files on disk, and the forget calls and clear take lines away. Since the disk has a say, the
// helper that builds an entry also decides, by writing its file or not, whether a replay will
// count the move. Damage from a broken write is imitated by adding bytes to the file behind the
// journal's back.
class MoveJournalTest : public testing::Test
{
protected:
    test::TempFolder folder;
    MoveJournal journal{FileUrl::fromPath(folder.filePath(u"support/moves-journal.jsonl"_s))};
    const QUuid batch = QUuid::createUuid();

    // An entry whose file is at `to` when `placed`.
    HistoryEntry moved(const QString &name, bool placed = true)
    {
        const QString to = folder.filePath(u"Sorted/"_s + name);
        if (placed)
            folder.write(u"Sorted/"_s + name, "data");
        return HistoryEntry{.id = QUuid::createUuid(),
                            .batch = batch,
                            .date = QDateTime::currentDateTimeUtc(),
                            .from = FileUrl::fromPath(folder.filePath(name)),
                            .to = FileUrl::fromPath(to),
                            .undone = false};
    }

    // A missing journal reads as empty text here, so tests that expect the file to be gone ask
    // QFile::exists instead.
    QByteArray journalText() const
    {
        QFile file(journal.url().path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The journal's folder must exist, so callers note a move first. A failed ASSERT leaves only
    // this helper; the calling test runs on with the failure recorded.
    void append(const QByteArray &bytes) const
    {
        QFile file(journal.url().path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(bytes);
    }
};

// Keeps the order of the entries, so comparing the result also checks the order in which the
// journal gives them back.
QList<QUuid> ids(const QList<HistoryEntry> &entries)
{
    QList<QUuid> list;
    for (const HistoryEntry &entry : entries)
        list.append(entry.id);
    return list;
}

} // namespace

TEST_F(MoveJournalTest, WritesOneCompactObjectPerLine)
{
    const HistoryEntry entry = moved(u"a.pdf"_s);
    journal.noteMove(entry);
    journal.noteUndo(entry.id);

    const QByteArray text = journalText();
    ASSERT_TRUE(text.endsWith('\n'));
    // The closing newline is cut off first; otherwise split would add an empty third item.
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject made = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(made.keys(), QStringList{u"made"_s});
    EXPECT_EQ(json::Coder<HistoryEntry>::decode(made.value("made"_L1)), entry);
    // Compared as bytes and not as parsed JSON, which pins down the lack of spaces and the
    // upper-case UUID without braces.
    EXPECT_EQ(lines[1], "{\"undone\":\"" + entry.id.toString(QUuid::WithoutBraces).toUpper().toLatin1() + "\"}");
}

TEST_F(MoveJournalTest, ReplayAddsMovesTheHistoryLacksWhoseFilesAreStillThere)
{
    const HistoryEntry saved = moved(u"saved.pdf"_s);
    const HistoryEntry first = moved(u"one.pdf"_s), second = moved(u"two.pdf"_s);
    const HistoryEntry movedAway = moved(u"gone.pdf"_s, false);
    // Has the id of `first` but the destination of `second`, where a file does exist, so only the
    // repeated id can rule it out.
    HistoryEntry duplicate = moved(u"dup.pdf"_s);
    duplicate.to = second.to;
    duplicate.id = first.id;
    for (const HistoryEntry &entry : {saved, first, movedAway, second, duplicate})
        journal.noteMove(entry);

    // Two of the five moves come back: `saved` is in the history, the file of `movedAway` was
    // never written, and `duplicate` repeats an id. The earlier line with that id wins, so the
    // first move must equal `first` in full.
    const MoveJournal::Unsaved unsaved = journal.unsaved({saved});
    EXPECT_EQ(ids(unsaved.moves), (QList<QUuid>{first.id, second.id}));
    EXPECT_EQ(unsaved.moves.first(), first);
    EXPECT_TRUE(unsaved.undone.isEmpty());
}

// Some file systems hand out inode numbers that a double can't hold: a replayed move keeps its file's identity.
TEST_F(MoveJournalTest, ReplayKeepsLargeFileIdsExactly)
{
    // None of these survives a trip through a double: 2^53 + 1 becomes 2^53, 2^63 - 511 becomes
    // 2^63, and the last two become 2^64, which a quint64 can't hold.
    for (const quint64 fileID : {(quint64(1) << 53) + 1, (quint64(1) << 63) - 511, ~quint64(0) - 1023, ~quint64(0)}) {
        HistoryEntry entry = moved(u"big.pdf"_s);
        entry.fileID = fileID;
        entry.device = 2049;
        journal.noteMove(entry);
        const MoveJournal::Unsaved unsaved = journal.unsaved({});
        ASSERT_EQ(unsaved.moves.size(), 1) << fileID;
        EXPECT_EQ(unsaved.moves.first().fileID, fileID);
        // Empties the journal for the next round, which expects exactly one move.
        journal.forget({entry});
    }
}

TEST_F(MoveJournalTest, ReplayMarksUndoOnlyWhenTheFileLeftItsPlace)
{
    HistoryEntry backInPlace = moved(u"back.pdf"_s, false);
    HistoryEntry stillThere = moved(u"there.pdf"_s);
    HistoryEntry alreadyUndone = moved(u"done.pdf"_s, false);
    alreadyUndone.undone = true;
    const HistoryEntry onlyJournalled = moved(u"journalled.pdf"_s, false);
    const QList<HistoryEntry> history{backInPlace, stillThere, alreadyUndone};
    journal.noteMove(onlyJournalled);
    // Only the first id counts. The file of `stillThere` is still at its destination, so that undo
    // never happened; `alreadyUndone` is marked in the history; `onlyJournalled` is not in the
    // history and has no file at its destination; the last id belongs to no entry.
    for (const QUuid &id : {backInPlace.id, stillThere.id, alreadyUndone.id, onlyJournalled.id, QUuid::createUuid()})
        journal.noteUndo(id);

    const MoveJournal::Unsaved unsaved = journal.unsaved(history);
    EXPECT_TRUE(unsaved.moves.isEmpty());
    EXPECT_EQ(unsaved.undone, QSet<QUuid>{backInPlace.id});
}

TEST_F(MoveJournalTest, ReplaySkipsATornLastLine)
{
    const HistoryEntry first = moved(u"one.pdf"_s), second = moved(u"two.pdf"_s);
    journal.noteMove(first);
    journal.noteMove(second);
    const QByteArray whole = journalText();
    // Twenty bytes are less than one line, so the cut damages the second move and leaves the first
    // whole.
    QFile::resize(journal.url().path(), whole.size() - 20);

    EXPECT_EQ(ids(journal.unsaved({}).moves), QList<QUuid>{first.id});
}

TEST_F(MoveJournalTest, ALineAfterATornOneStaysReadable)
{
    const HistoryEntry first = moved(u"one.pdf"_s), second = moved(u"two.pdf"_s);
    journal.noteMove(first);
    // Has no newline at its end, so the next note must start a line of its own; joined to these
    // bytes, the second move would be unreadable too.
    append("{\"made\":{\"id\":");
    journal.noteMove(second);

    EXPECT_EQ(ids(journal.unsaved({}).moves), (QList<QUuid>{first.id, second.id}));
}

TEST_F(MoveJournalTest, ALineTornInsideACharacterCostsOnlyThatLine)
{
    // A failed write can end a line inside a multi-byte character (names are percent-encoded, summaries are not);
    // the next line then starts on a line of its own.
    for (const bool linesAfter : {true, false}) {
        SCOPED_TRACE(linesAfter ? "lines after the torn one" : "torn last line");
        journal.clear();
        const HistoryEntry first = moved(u"Rechnung für März.pdf"_s), last = moved(u"Über uns.pdf"_s);
        // A second journal supplies the true bytes of an accented line, so the journal under test
        // never holds that line whole.
        MoveJournal other(FileUrl::fromPath(folder.filePath(u"other.jsonl"_s)));
        HistoryEntry accented = moved(u"bill.pdf"_s);
        accented.summary = u"Facture d’électricité"_s;
        other.noteMove(accented);
        QFile otherFile(other.url().path());
        ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
        const QByteArray whole = otherFile.readAll();
        const qsizetype accent = whole.indexOf("\xC3\xA9");
        ASSERT_GT(accent, 0);
        // The accent takes two bytes, C3 A9. Keeping one byte past its start leaves a lone C3,
        // which is not valid UTF-8.
        const QByteArray torn = whole.left(accent + 1);
        other.clear();

        journal.noteMove(first);
        append(torn);
        if (linesAfter)
            journal.noteMove(last);

        // Starts just before the one replay, so the single message expected below comes from that
        // read and names the journal's file.
        test::LogCapture log;
        const QList<QUuid> expected = linesAfter ? QList<QUuid>{first.id, last.id} : QList<QUuid>{first.id};
        EXPECT_EQ(ids(journal.unsaved({}).moves), expected);
        const QStringList lines = log.messages("pellam.moves");
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.first().contains(journal.url().path()));

        // The torn bytes are still there when forget runs, and they must not cost the whole line
        // written after them.
        journal.forget({first});
        EXPECT_EQ(ids(journal.unsaved({first}).moves), linesAfter ? QList<QUuid>{last.id} : QList<QUuid>{});
    }
}

TEST_F(MoveJournalTest, NothingToReplay)
{
    EXPECT_TRUE(journal.unsaved({}).moves.isEmpty());
    EXPECT_TRUE(journal.unsaved({}).undone.isEmpty());
    folder.write(u"support/moves-journal.jsonl"_s, "");
    // The comparison runs one way, from the journal to the history: an entry that only the history
    // has is nothing to replay.
    EXPECT_TRUE(journal.unsaved({moved(u"a.pdf"_s)}).moves.isEmpty());
}

TEST_F(MoveJournalTest, ForgetKeepsOnlyWhatTheSavedHistoryLacks)
{
    HistoryEntry first = moved(u"one.pdf"_s);
    const HistoryEntry second = moved(u"two.pdf"_s);
    journal.noteMove(first);
    journal.noteMove(second);
    journal.noteUndo(first.id);
    append("{\"made\":{\"torn\n");

    // Of four lines two stay. The history holds `first`, so its move goes, but doesn't show it as
    // undone, so its undo line is kept; the torn line goes as well.
    journal.forget({first});
    EXPECT_EQ(ids(journal.unsaved({first}).moves), QList<QUuid>{second.id});
    EXPECT_EQ(journalText().count('\n'), 2) << "the second move and the undo the history doesn't show yet";

    first.undone = true;
    // Now the history covers both moves and the undo, and a journal with nothing left to keep is
    // deleted rather than left empty.
    journal.forget({second, first});
    EXPECT_FALSE(QFile::exists(journal.url().path()));
}

// The start forgets what it replayed once the repair is durable; a move and an undo written meanwhile stay, even an
// undo of an entry the replay saw.
TEST_F(MoveJournalTest, ForgettingTheReplayedLinesKeepsTheLinesWrittenSince)
{
    const HistoryEntry replayed = moved(u"one.pdf"_s);
    const HistoryEntry lost = moved(u"gone.pdf"_s, false);
    journal.noteMove(replayed);
    journal.noteMove(lost);
    const MoveJournal::Unsaved unsaved = journal.unsaved({});
    ASSERT_EQ(ids(unsaved.moves), QList<QUuid>{replayed.id});

    const HistoryEntry since = moved(u"two.pdf"_s);
    journal.noteMove(since);
    journal.noteUndo(replayed.id);
    // `read` covers the lines that the replay went through, including the one for `lost` that it
    // didn't return. Going by lines and not by ids is what saves the later undo, whose id the
    // replay had already seen.
    journal.forgetLines(unsaved.read);
    EXPECT_EQ(ids(journal.moves()), QList<QUuid>{since.id}) << "the move the replay passed over goes as well";
    EXPECT_EQ(journalText().count('\n'), 2);
}

TEST_F(MoveJournalTest, ForgetLeavesATextThatIsNotUtf8Alone)
{
    const QByteArray bytes("\xff\xfe{\"undone\":1}\n", 16);
    folder.write(u"support/moves-journal.jsonl"_s, bytes);
    // Even with an empty history to compare against, forget must write back nothing and drop
    // nothing here; clear, by contrast, deletes the file whatever it holds.
    journal.forget({});
    EXPECT_EQ(journalText(), bytes);
    journal.clear();
    EXPECT_FALSE(QFile::exists(journal.url().path()));
}

TEST_F(MoveJournalTest, CurrentJournalIsProcessWide)
{
    auto shared = std::make_shared<MoveJournal>(journal.url());
    MoveJournal::setCurrent(shared);
    EXPECT_EQ(MoveJournal::current(), shared);
    // The current journal outlives the test, so it is reset for the tests that follow in the same
    // process.
    MoveJournal::setCurrent(nullptr);
    EXPECT_EQ(MoveJournal::current(), nullptr);
}

// A group's lines go in one write and one sync; a group that can't be written whole leaves nothing of itself; undone
// lines of undos not made are withdrawn alone.
TEST_F(MoveJournalTest, AGroupOfLinesIsWrittenWholeOrNotAtAll)
{
    int writes = 0;
    int syncs = 0;
    bool shortWrite = false;
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    // The counters and the switch are captured by reference, so changes made further down take
    // effect in calls already handed over. The real call is captured by value because the member
    // it comes from is being replaced.
    calls.write = [&, real = calls.write](int fd, const void *data, size_t size) {
        ++writes;
        return real(fd, data, shortWrite ? size / 2 : size);
    };
    calls.sync = [&, real = calls.sync](int fd) {
        ++syncs;
        return real(fd);
    };
    MoveJournal counted(journal.url(), calls);
    const QList<HistoryEntry> group{moved(u"a.pdf"_s), moved(u"b.pdf"_s), moved(u"c.pdf"_s)};
    counted.noteMoves(group);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(ids(counted.moves()), ids(group));

    const QByteArray whole = journalText();
    shortWrite = true;
    // Half of the bytes do reach the file, perhaps with a whole line among them, so the journal
    // has to take them back for the text to match again.
    EXPECT_THROW(counted.noteMoves({moved(u"d.pdf"_s), moved(u"e.pdf"_s)}), std::system_error);
    EXPECT_EQ(journalText(), whole);
    shortWrite = false;

    counted.noteUndos({group[0].id, group[2].id});
    // One sync for the first group and one for these two undos: the group that failed added none.
    EXPECT_EQ(syncs, 2);
    counted.forgetUndos({group[0].id});
    // An undo counts only when the file has left its destination. With all three files gone,
    // group[0] is missing from the result only because its undo line was withdrawn, and the moves
    // themselves remain.
    for (const HistoryEntry &entry : group)
        ASSERT_TRUE(QFile::remove(entry.to.path()));
    EXPECT_EQ(counted.unsaved(group).undone, QSet<QUuid>{group[2].id});
    EXPECT_EQ(ids(counted.moves()), ids(group));
}
