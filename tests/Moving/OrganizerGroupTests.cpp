// Moving a group of proposals with one journal sync: the same moves and lines as one at a time, stops, refusals, undo.
#include "Foundation/PellamError.h"
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Platform/FileIdentity.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

PellamSettings unmarked()
{
    PellamSettings settings;
    settings.tagsFiles = false;
    settings.notesForSpotlight = false;
    return settings;
}

// What a proposal asks for, by names within the tree; no folder: the file's own.
struct Wish
{
    QString file;
    QString newName;
    QString folder;
};

// What became of one proposal, with paths relative to its tree and no id or date.
struct Told
{
    bool applied = false;
    QString failure;
    QString from;
    QString to;
    std::optional<qint64> size;
    bool identified = false;

    friend bool operator==(const Told &, const Told &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Told &told)
    {
        return out << (told.applied ? "moved " : "failed ") << told.failure.toStdString() << ' '
                   << told.from.toStdString() << " -> " << told.to.toStdString();
    }
};

// One tree of files, its own journal with its syncs counted, and the proposals made in it.
class Tree
{
public:
    explicit Tree(const QStringList &files)
    {
        for (const QString &file : files)
            folder.write(file, file.toUtf8());
        FileSystemCalls calls = FileSystemCalls::systemCalls();
        calls.sync = [real = calls.sync, count = syncs](int fd) {
            ++*count;
            return real(fd);
        };
        journal =
            std::make_shared<MoveJournal>(url(support.filePath(QString::fromLatin1(MoveJournal::fileName))), calls);
        MoveJournal::setCurrent(journal);
    }
    ~Tree() { MoveJournal::setCurrent(nullptr); }
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;

    QList<Proposal> proposals(const QList<Wish> &wishes) const
    {
        QList<Proposal> made;
        for (const Wish &wish : wishes) {
            const std::optional<FileUrl> into =
                wish.folder.isEmpty() ? std::nullopt : std::optional(url(folder.filePath(wish.folder)));
            made.append(Proposal(url(folder.filePath(wish.file)), wish.newName, into, FileCategory::invoice,
                                 u"A bill"_s, Proposal::Source::basicRules, u"€42.00"_s));
        }
        return made;
    }
    QString relative(const FileUrl &file) const { return file.path().mid(folder.path().size() + 1); }
    Told told(const Organizer::Attempt &attempt) const
    {
        Told told;
        if (attempt.failure) {
            try {
                std::rethrow_exception(attempt.failure);
            } catch (const PellamError &error) {
                told.failure = u"missing "_s + relative(error.url());
            } catch (const Organizer::NotRecorded &) {
                told.failure = u"not recorded"_s;
            } catch (const std::exception &error) {
                told.failure = QString::fromUtf8(error.what()).replace(folder.path(), u"<tree>"_s);
            }
            return told;
        }
        const HistoryEntry &entry = attempt.applied->entry;
        EXPECT_EQ(entry.batch, batch);
        EXPECT_EQ(entry.summary, u"A bill"_s);
        EXPECT_EQ(entry.amount, u"€42.00"_s);
        return {true, {}, relative(entry.from), relative(entry.to), entry.size, entry.fileID.has_value()};
    }
    // The journal's moves as "from -> to".
    QStringList journalled() const
    {
        QStringList moves;
        for (const HistoryEntry &entry : journal->moves())
            moves.append(relative(entry.from) + u" -> "_s + relative(entry.to));
        return moves;
    }

    // Each proposal carried out on its own, as before groups.
    QList<Told> oneByOne(const QList<Wish> &wishes) const
    {
        QList<Told> all;
        for (const Proposal &proposal : proposals(wishes)) {
            Organizer::Attempt attempt;
            try {
                attempt.applied = Organizer::apply(proposal, batch, unmarked(), FileMover(), url(folder.path()));
            } catch (...) {
                attempt.failure = std::current_exception();
            }
            all.append(told(attempt));
        }
        return all;
    }
    // Within the tree, or with `ownFolders` each file within its own folder; `afterEach` runs after each outcome.
    QList<Told> asGroup(const QList<Wish> &wishes, const std::function<bool()> &stopped = {}, bool ownFolders = false,
                        const std::function<void()> &afterEach = {}) const
    {
        QList<Told> all;
        Organizer::apply(proposals(wishes), batch, unmarked(), FileMover(), ownFolders ? FileUrl() : url(folder.path()),
                         stopped, [&](qsizetype index, const Organizer::Attempt &attempt) {
                             EXPECT_EQ(index, all.size());
                             all.append(told(attempt));
                             if (afterEach)
                                 afterEach();
                         });
        return all;
    }

    TempFolder folder;
    TempFolder support;
    std::shared_ptr<MoveJournal> journal;
    std::shared_ptr<int> syncs = std::make_shared<int>(0);
    QUuid batch = QUuid::createUuid();
};

QStringList numbered(const QString &pattern, int count)
{
    QStringList names;
    for (int n = 0; n < count; ++n)
        names.append(pattern.arg(n));
    return names;
}

} // namespace

// Renames, moves into folders, names already taken, several files wanting one name, and names that earlier files of
// the group leave free: the same targets, entries and journal, in the same order, as carrying each out on its own.
TEST(OrganizerGroup, GivesTheEntriesAndJournalOfMovesMadeOneByOne)
{
    const QStringList files{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s,          u"e.txt"_s,    u"f.txt"_s,
                            u"g.txt"_s, u"h.txt"_s, u"i.txt"_s, u"Bills/Bill.txt"_s, u"Same.txt"_s, u"Letters/x.txt"_s};
    const QList<Wish> wishes{
        {u"a.txt"_s, u"Same.txt"_s, {}},
        {u"b.txt"_s, u"Same.txt"_s, {}},
        {u"c.txt"_s, u"Same.txt"_s, {}},
        {u"d.txt"_s, u"Bill.txt"_s, u"Bills"_s},
        {u"e.txt"_s, u"Bill.txt"_s, u"Bills"_s},
        {u"f.txt"_s, u"Letter.txt"_s, u"Letters/New"_s},
        {u"g.txt"_s, u"f.txt"_s, {}},
        {u"h.txt"_s, u"g.txt"_s, {}},
        {u"i.txt"_s, u"i.txt"_s, {}},
        {u"Letters/x.txt"_s, u"Letter.txt"_s, u"Letters/New"_s},
    };
    const Tree before(files);
    const QList<Told> oneByOne = before.oneByOne(wishes);
    const QStringList journalBefore = before.journalled();
    EXPECT_EQ(*before.syncs, wishes.size());
    MoveJournal::setCurrent(nullptr);

    const Tree grouped(files);
    EXPECT_EQ(grouped.asGroup(wishes), oneByOne);
    EXPECT_EQ(grouped.journalled(), journalBefore);
    EXPECT_EQ(*grouped.syncs, 1);
    for (const Told &told : oneByOne) {
        EXPECT_TRUE(told.applied) << told;
        EXPECT_TRUE(told.identified) << told;
    }
}

// Failures keep their place among the outcomes, and a move that fails (here its folder's place is taken by a file)
// leaves its name where a later file foresaw it free: that file gets the name it would get on its own, journalled
// alone. No line is left for a move that was not made.
TEST(OrganizerGroup, FailuresAndNamesThatStayTakenGoAsOneByOne)
{
    const QStringList files{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s, u"Blocked"_s};
    const QList<Wish> wishes{
        {u"gone.txt"_s, u"Gone.txt"_s, {}},
        {u"a.txt"_s, u".hidden"_s, {}},
        {u"b.txt"_s, u"Bill.txt"_s, u"Blocked/In"_s},
        {u"c.txt"_s, u"b.txt"_s, {}},
        {u"d.txt"_s, u"Same.txt"_s, {}},
    };
    const Tree before(files);
    const QList<Told> oneByOne = before.oneByOne(wishes);
    MoveJournal::setCurrent(nullptr);

    const Tree grouped(files);
    const QList<Told> group = grouped.asGroup(wishes);
    EXPECT_EQ(group, oneByOne);
    ASSERT_EQ(group.size(), wishes.size());
    EXPECT_EQ(group[0].failure, u"missing gone.txt"_s);
    EXPECT_FALSE(group[1].applied || group[2].applied);
    EXPECT_EQ(group[3].to, u"b 2.txt"_s);
    EXPECT_EQ(group[4].to, u"Same.txt"_s);
    // The line foreseen for "c.txt" was withdrawn for one of its own, so the order differs; the lines do not.
    QStringList lines = grouped.journalled();
    QStringList linesBefore = before.journalled();
    lines.sort();
    linesBefore.sort();
    EXPECT_EQ(lines, linesBefore);
    EXPECT_EQ(lines, (QStringList{u"c.txt -> b 2.txt"_s, u"d.txt -> Same.txt"_s}));
    EXPECT_EQ(*grouped.syncs, 2);
}

// More proposals than a group holds go as several groups, one sync each; their undo too.
TEST(OrganizerGroup, EveryGroupOfMovesAndOfUndosSharesOneSync)
{
    const int count = int(Organizer::changesPerSync * 2 + 22);
    const QStringList files = numbered(u"scan %1.txt"_s, count);
    QList<Wish> wishes;
    for (const QString &file : files)
        wishes.append({file, u"Paper.txt"_s, u"Sorted"_s});
    const Tree tree(files);
    const QList<Told> moved = tree.asGroup(wishes);
    ASSERT_EQ(moved.size(), files.size());
    QStringList targets;
    for (const Told &told : moved)
        targets.append(told.to);
    EXPECT_EQ(targets, QStringList{u"Sorted/Paper.txt"_s} + numbered(u"Sorted/Paper %1.txt"_s, count + 1).mid(2));
    EXPECT_EQ(*tree.syncs, 3);

    QList<HistoryEntry> entries = tree.journal->moves();
    std::reverse(entries.begin(), entries.end());
    *tree.syncs = 0;
    const QList<Organizer::Returned> returned = Organizer::undo(entries);
    ASSERT_EQ(returned.size(), entries.size());
    for (qsizetype n = 0; n < entries.size(); ++n) {
        EXPECT_FALSE(returned[n].failure);
        EXPECT_EQ(returned[n].place, entries[n].from);
    }
    EXPECT_EQ(*tree.syncs, 3);
    EXPECT_EQ(tree.journal->unsaved(entries).undone.size(), entries.size());
}

// A stop ends the group between two moves: the first file is always carried out, later ones are neither moved nor
// left in the journal.
TEST(OrganizerGroup, AStopEndsTheGroupBetweenTwoMovesAndWithdrawsTheRest)
{
    const QStringList files = numbered(u"scan %1.txt"_s, 10);
    QList<Wish> wishes;
    for (const QString &file : files)
        wishes.append({file, u"Paper.txt"_s, {}});
    const Tree tree(files);
    int asked = 0;
    const QList<Told> moved = tree.asGroup(wishes, [&] { return ++asked > 3; });
    ASSERT_EQ(moved.size(), 4);
    EXPECT_EQ(tree.journalled(), (QStringList{u"scan 0.txt -> Paper.txt"_s, u"scan 1.txt -> Paper 2.txt"_s,
                                              u"scan 2.txt -> Paper 3.txt"_s, u"scan 3.txt -> Paper 4.txt"_s}));
    for (const QString &file : files.mid(4))
        EXPECT_TRUE(QFile::exists(tree.folder.filePath(file))) << file.toStdString();
}

// Lines the journal can't take: files that fail anyway are told so, the first one ready to move is not recorded, and
// nothing moves.
TEST(OrganizerGroup, AGroupTheJournalRefusesMovesNothing)
{
    const Tree tree({u"a.txt"_s, u"b.txt"_s});
    const QString blocked = tree.support.write(u"blocked"_s, "a file where the journal's folder should be");
    MoveJournal::setCurrent(std::make_shared<MoveJournal>(url(blocked + u"/moves.jsonl"_s)));
    const QList<Told> told =
        tree.asGroup({{u"gone.txt"_s, u"Gone.txt"_s, {}}, {u"a.txt"_s, u"A.txt"_s, {}}, {u"b.txt"_s, u"B.txt"_s, {}}});
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0].failure, u"missing gone.txt"_s);
    EXPECT_EQ(told[1].failure, u"not recorded"_s);
    EXPECT_TRUE(QFile::exists(tree.folder.filePath(u"a.txt"_s)) && QFile::exists(tree.folder.filePath(u"b.txt"_s)));
}

// An undo that can't be made leaves no "undone" line, so replay never counts it; the others of its group keep theirs.
TEST(OrganizerGroup, AnUndoNotMadeLeavesNoUndoneLine)
{
    const Tree tree({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    const QList<Told> moved =
        tree.asGroup({{u"a.txt"_s, u"A.txt"_s, {}}, {u"b.txt"_s, u"B.txt"_s, {}}, {u"c.txt"_s, u"C.txt"_s, {}}});
    ASSERT_EQ(moved.size(), 3);
    const QList<HistoryEntry> entries = tree.journal->moves();
    ASSERT_TRUE(QFile::remove(entries[1].to.path()));
    const QList<Organizer::Returned> returned = Organizer::undo(entries);
    EXPECT_EQ(returned[0].place, entries[0].from);
    EXPECT_TRUE(returned[1].failure);
    EXPECT_EQ(returned[2].place, entries[2].from);
    EXPECT_EQ(tree.journal->unsaved(entries).undone, (QSet<QUuid>{entries[0].id, entries[2].id}));
}

// A destination folder changed between two moves of a group: the next move goes into the folder its path names now
// (made anew when it went away), never through a link put in its place; within the tree and in each file's own folder.
TEST(OrganizerGroup, AFolderChangedBetweenTwoMovesIsReachedAsItIsNow)
{
    struct Case
    {
        const char *change;
        bool ownFolders;
    };
    for (const Case &test :
         {Case{"renamed away", false}, Case{"renamed away", true}, Case{"a link", false}, Case{"a link", true}}) {
        SCOPED_TRACE(std::string(test.change) + (test.ownFolders ? ", own folders" : ", within the tree"));
        const Tree tree({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
        const TempFolder elsewhere;
        const bool toLink = QByteArray(test.change) == "a link";
        bool changed = false;
        const QList<Told> told =
            tree.asGroup({{u"a.txt"_s, u"Bill.txt"_s, u"Bills"_s},
                          {u"b.txt"_s, u"Bill.txt"_s, u"Bills"_s},
                          {u"c.txt"_s, u"Bill.txt"_s, u"Bills"_s}},
                         {}, test.ownFolders, [&] {
                             if (std::exchange(changed, true))
                                 return;
                             ASSERT_TRUE(QDir(tree.folder.path()).rename(u"Bills"_s, u"Old Bills"_s));
                             if (toLink)
                                 ASSERT_TRUE(QFile::link(elsewhere.path(), tree.folder.filePath(u"Bills"_s)));
                         });
        ASSERT_EQ(told.size(), 3);
        EXPECT_TRUE(QFile::exists(tree.folder.filePath(u"Old Bills/Bill.txt"_s)));
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
        if (toLink) {
            EXPECT_FALSE(told[1].applied || told[2].applied);
            EXPECT_TRUE(QFile::exists(tree.folder.filePath(u"b.txt"_s)) &&
                        QFile::exists(tree.folder.filePath(u"c.txt"_s)));
            EXPECT_EQ(tree.journalled(), QStringList{u"a.txt -> Bills/Bill.txt"_s});
        } else {
            EXPECT_EQ(told[1].to, u"Bills/Bill.txt"_s);
            EXPECT_EQ(told[2].to, u"Bills/Bill 2.txt"_s);
            EXPECT_TRUE(QFile::exists(tree.folder.filePath(u"Bills/Bill.txt"_s)) &&
                        QFile::exists(tree.folder.filePath(u"Bills/Bill 2.txt"_s)));
        }
    }
}
