// The File Map page over a real model: the filter, the order and the chips, the selection and its Put Back, the
// context menu, the key details it loads and the spreadsheet it saves.
#include "Screens/FileMap/FileMapPage.h"
#include "Shell/ScreenParts.h"

#include "Model/AppModel.h"
#include "Model/FileMap.h"
#include "Model/HistoryKeeping.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "FileMapDesk.h"

#include "Support/Patience.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using test::MapDesk;
using Column = FileMapTable::Column;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a row by hand, so the display texts are the arguments themselves and not worked out from
// the entry's paths. `minute` sets the age: 5 means 10:05 UTC and is newer than 3. The category is
// `invoice`, and `undone` marks a change already put back.
FileMapRow row(const QString &name, const QString &was, const QString &nowIn, int minute, bool undone = false)
{
    HistoryEntry entry{.id = QUuid::createUuid(),
                       .batch = QUuid::createUuid(),
                       .date = QDateTime(QDate(2026, 5, 1), QTime(10, minute), QTimeZone::utc()),
                       .from = FileUrl::fromPath(u"/h/Downloads/"_s + was),
                       .to = FileUrl::fromPath(u"/h/"_s + nowIn + u'/' + name),
                       .undone = undone,
                       .category = FileCategory::invoice};
    return {entry, name, was, u"Downloads"_s, nowIn};
}

QStringList names(const QList<FileMapRow> &rows)
{
    QStringList all;
    for (const FileMapRow &row : rows)
        all.append(row.name);
    return all;
}

} // namespace

TEST(FileMapPageRules, TheFilterTakesTheSearchAsTypedOnNameWasAndNowIn)
{
    // The space in the middle of this name matters: the search “ inv” is found in “My INV 7.pdf”
    // but not in “INV 7.pdf”, so trimming the typed text would break the table below.
    const FileMapRow bill = row(u"My INV 7.pdf"_s, u"scan.pdf"_s, u"Finance"_s, 1);
    const FileMapRow back = row(u"Letter.pdf"_s, u"letter.pdf"_s, u"Documents"_s, 2, true);
    // `putBack` stands for the page's switch that also shows rows put back, and an empty folder or
    // search lets every row through. The folder must match as a whole: a row in “Finance” does not
    // pass for “Finance › 2026”.
    const struct
    {
        FileMapRow row;
        bool putBack;
        QString folder;
        QString search;
        bool passes;
    } cases[] = {
        {bill, false, {}, {}, true},
        {bill, false, {}, u" inv"_s, true},
        {bill, false, {}, u"my inv"_s, true},
        {row(u"INV 7.pdf"_s, u"x.pdf"_s, u"Finance"_s, 1), false, {}, u" inv"_s, false},
        {bill, false, {}, u"SCAN"_s, true},
        {bill, false, {}, u"fin"_s, true},
        // From is not searched.
        {bill, false, {}, u"Downloads"_s, false},
        {bill, false, u"Finance"_s, {}, true},
        {bill, false, u"Finance › 2026"_s, {}, false},
        {back, false, {}, {}, false},
        {back, true, {}, {}, true},
        {back, true, u"Documents"_s, u"letter"_s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileMapPage::passes(c.row, c.putBack, c.folder, c.search), c.passes)
            << c.row.name.toStdString() << " / " << c.search.toStdString();
}

TEST(FileMapPageRules, SortingIsStableFromNewestFirst)
{
    // Newest first, as the file map gives them; two changes at one minute.
    const QList<FileMapRow> rows{row(u"file10.pdf"_s, u"b"_s, u"Finance"_s, 5),
                                 row(u"File2.pdf"_s, u"a"_s, u"Travel"_s, 5),
                                 row(u"file1.pdf"_s, u"c"_s, u"Finance"_s, 3)};
    // Two rows share 10:05, so newest first has to leave them in the order given, file10 before
    // File2.
    EXPECT_EQ(names(FileMapPage::sorted(rows, Column::when, false)),
              (QStringList{u"file10.pdf"_s, u"File2.pdf"_s, u"file1.pdf"_s}));
    // Turning the direction moves 10:03 to the front but keeps file10 before File2. Reversing the
    // list from the check above would swap that pair and fail here.
    EXPECT_EQ(names(FileMapPage::sorted(rows, Column::when, true)),
              (QStringList{u"file1.pdf"_s, u"file10.pdf"_s, u"File2.pdf"_s}));
    // Names compare without regard to case and with digits read as numbers, so 1, 2, 10. A plain
    // text comparison would put file10 before File2.
    EXPECT_EQ(names(FileMapPage::sorted(rows, Column::file, true)),
              (QStringList{u"file1.pdf"_s, u"File2.pdf"_s, u"file10.pdf"_s}));
    EXPECT_EQ(names(FileMapPage::sorted(rows, Column::file, false)),
              (QStringList{u"file10.pdf"_s, u"File2.pdf"_s, u"file1.pdf"_s}));
    // Both Finance rows tie, so the newer file10 stays ahead of file1, although by name it would
    // come second.
    EXPECT_EQ(names(FileMapPage::sorted(rows, Column::nowIn, true)),
              (QStringList{u"file10.pdf"_s, u"file1.pdf"_s, u"File2.pdf"_s}));
}

TEST(FileMapPageRules, ChipsCountRowsNotPutBackLargestFirst)
{
    const QList<FileMapRow> rows{row(u"a"_s, u"a"_s, u"Travel"_s, 1), row(u"b"_s, u"b"_s, u"Finance"_s, 2),
                                 row(u"c"_s, u"c"_s, u"Finance"_s, 3), row(u"d"_s, u"d"_s, u"Books"_s, 4),
                                 row(u"e"_s, u"e"_s, u"Old"_s, 5, true)};
    using Count = std::pair<QString, int>;
    // Finance leads with two rows. Books and Travel tie at one, and Books comes first even though
    // the rows have Travel earlier. “Old” gets no chip because its single row was put back.
    EXPECT_EQ(FileMapPage::folderCounts(rows), (QList<Count>{{u"Finance"_s, 2}, {u"Books"_s, 1}, {u"Travel"_s, 1}}));
    // The number appears in the text from two files up; none and one share the plain wording.
    EXPECT_EQ(FileMapPage::putBackText(0), u"Put Back"_s);
    EXPECT_EQ(FileMapPage::putBackText(1), u"Put Back"_s);
    EXPECT_EQ(FileMapPage::putBackText(2), u"Put Back 2 Files"_s);
}

TEST(FileMapPageRules, CellsSayWhatChangedAndWhereToPutItBack)
{
    const FileMapRow same = row(u"a.pdf"_s, u"a.pdf"_s, u"Finance"_s, 1);
    EXPECT_EQ(FileMapTable::putBackHelp(row(u"Bill.pdf"_s, u"scan.pdf"_s, u"Finance"_s, 1)),
              u"Put back in “Downloads”, as “scan.pdf”"_s);
    const LocalCalendar calendar(u"UTC"_s, u"en_US"_s);
    // Minute 1 of the helper gives 10:01. The character before AM is a narrow no-break space,
    // U+202F, so an ordinary space in the expected text would not match.
    EXPECT_EQ(FileMapTable::whenText(same.date(), calendar), u"May 1, 10:01\u202FAM"_s);
    EXPECT_EQ(FileMapTable::dueText({}, calendar), QString());
    const QDateTime due(QDate(2027, 1, 31), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(FileMapTable::dueText({.expires = due}, calendar), u"Jan 31, 2027"_s);
    // With both dates present the due date wins over the expiry: 31 January less 30 days is 1
    // January.
    EXPECT_EQ(FileMapTable::dueText({.due = due.addDays(-30), .expires = due}, calendar), u"Jan 1, 2027"_s);
}

TEST(FileMapPageFlows, AnEmptyHistoryHasNothingToShowOrExport)
{
    MapDesk desk;
    EXPECT_EQ(desk.map->emptyLine(), u"Files appear here once Quillory has sorted some."_s);
    EXPECT_FALSE(desk.map->canExport());
    // One pick remains without any folder: the first entry, which stands for all rows. Folder
    // chips therefore start at index 1 in the other tests.
    EXPECT_EQ(desk.map->picks().size(), 1);
    // Twenty characters are exactly “0 files in 0 folders”; whatever the line says after that is
    // left open.
    EXPECT_EQ(desk.map->countLine().left(20), u"0 files in 0 folders"_s);
}

TEST(FileMapPageFlows, PutBackTwoFilesFromTheSelectionPutsBothBack)
{
    MapDesk desk;
    // The entries come back oldest first while the page shows newest first, so page row 0 is
    // c.pdf, which is `sorted[2]`, and row 2 is a.pdf, which is `sorted[0]`.
    const QList<HistoryEntry> sorted = desk.sort({u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s});
    FileMapPage &page = *desk.map;
    ASSERT_EQ(page.shown().size(), 3);
    EXPECT_TRUE(page.countLine().startsWith(u"3 files in 1 folders. "_s)) << page.countLine().toStdString();
    EXPECT_EQ(page.picks().value(1).toMap().value(u"name"_s), u"Documents"_s);

    page.select(0, Qt::NoModifier);
    // Shift extends the selection from row 0 to row 1.
    page.select(1, Qt::ShiftModifier);
    EXPECT_EQ(page.putBackText(), u"Put Back 2 Files"_s);
    // Control toggles one row, so clicking row 2 twice adds it and takes it out again, leaving
    // rows 0 and 1.
    page.select(2, Qt::ControlModifier);
    page.select(2, Qt::ControlModifier);
    EXPECT_EQ(page.selection().size(), 2);

    page.putBackSelected();
    // The selection empties at once, before the files have moved, which is why the history has to
    // be waited for below.
    EXPECT_TRUE(page.selection().isEmpty());
    // Reads the history afresh on each poll and is true at exactly two undone entries; a third
    // would make the wait time out.
    const auto back = [&] {
        const auto &history = desk.model->historyKeeping().history();
        return std::ranges::count_if(history, [](const HistoryEntry &entry) { return entry.undone; }) == 2;
    };
    ASSERT_TRUE(QTest::qWaitFor(back, test::patience()));
    // The two newest went back; the oldest stays sorted.
    EXPECT_TRUE(QFile::exists(sorted[2].from.path()));
    EXPECT_TRUE(QFile::exists(sorted[1].from.path()));
    EXPECT_TRUE(QFile::exists(sorted[0].to.path()));
    // The two rows put back drop out of the list until the switch is turned on in the next step.
    EXPECT_EQ(page.shown().size(), 1);
    page.setShowsPutBack(true);
    EXPECT_EQ(page.shown().size(), 3);
    EXPECT_EQ(page.table()->data(page.table()->index(0, int(Column::nowIn)), Qt::DisplayRole), u"put back"_s);
    // The first pick still counts one file although three rows are now shown, since rows put back
    // are not counted.
    EXPECT_EQ(page.picks().value(0).toMap().value(u"count"_s), 1);
}

TEST(FileMapPageFlows, TheMenuActsOnTheSelectionOrTheRowClicked)
{
    MapDesk desk;
    desk.sort({u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s});
    FileMapPage &page = *desk.map;
    page.select(0, Qt::NoModifier);
    page.select(1, Qt::ControlModifier);

    // Row 1 belongs to the selection, so the menu speaks for both selected rows. The call also
    // settles which rows `menuReveal` acts on, so it has to come first.
    EXPECT_EQ(page.menu(1).value(u"putBack"_s), u"Put Back 2 Files"_s);
    page.menuReveal();
    ASSERT_EQ(desk.revealed.size(), 1);
    EXPECT_EQ(desk.revealed[0].size(), 2);

    // Row 2 is outside the selection, so the menu and the reveal after it concern that row alone.
    const QVariantMap alone = page.menu(2);
    EXPECT_EQ(alone.value(u"putBack"_s), u"Put Back Where It Was"_s);
    EXPECT_EQ(alone.value(u"remind"_s), QString()) << "no details loaded";
    page.menuReveal();
    EXPECT_EQ(desk.revealed.last(), QList<QUrl>{QUrl::fromLocalFile(page.shown()[2].current().path())});
    EXPECT_EQ(page.selection().size(), 2) << "the menu keeps the selection";
    // An index below zero means no row was clicked, and the menu has no entries.
    EXPECT_TRUE(page.menu(-1).isEmpty());
}

TEST(FileMapPageFlows, DetailsLoadForPapersAndTheSpreadsheetCarriesThem)
{
    // Declared before the desk because the reader holds a reference to it; locals are destroyed in
    // reverse order, so the list outlives the page that may call the reader.
    QStringList asked;
    MapDesk desk([&asked](FileUrl file) -> QCoro::Task<KeyDetails> {
        asked.append(file.fileName());
        // Matches by `contains` because the file is called “Sorted a.pdf” by the time it is read.
        // Its empty result is what leaves `details()` with one entry below.
        if (file.fileName().contains(u"a.pdf"_s))
            co_return KeyDetails{};
        co_return KeyDetails{.vendor = u"Acme"_s,
                             .amount = u"12,00 €"_s,
                             .value = 12,
                             .due = QDateTime(QDate(2030, 1, 2), QTime(12, 0), QTimeZone::utc())};
    });
    desk.sort({u"notes.txt"_s});
    // Not a paper: nothing asked.
    EXPECT_TRUE(asked.isEmpty());
    // Recorded as invoices, these two are read, and the newer b.pdf is asked for first. The
    // earlier notes.txt stays in the map as its oldest row.
    desk.sort({u"a.pdf"_s, u"b.pdf"_s}, FileCategory::invoice);
    FileMapPage &page = *desk.map;
    // Both conditions are needed: a name is added to `asked` when reading starts, before its
    // details have reached the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2 && !page.loadingDetails(); }, test::patience()));
    EXPECT_EQ(asked, (QStringList{u"Sorted b.pdf"_s, u"Sorted a.pdf"_s}));
    EXPECT_EQ(page.details().size(), 1);
    const QModelIndex vendor = page.table()->index(0, int(Column::vendor));
    EXPECT_EQ(page.table()->data(vendor, Qt::DisplayRole), u"Acme"_s);
    EXPECT_TRUE(page.table()->data(page.table()->index(0, int(Column::due)), FileMapTable::dueAheadRole).toBool());
    EXPECT_FALSE(page.table()->data(vendor, FileMapTable::dueAheadRole).toBool()) << "shown by the due column alone";
    EXPECT_TRUE(page.menu(0).value(u"remind"_s).toString().startsWith(u"Remind Me on "_s));

    const QString place = desk.home.filePath(u"map.csv"_s);
    // The desk's saver answers with this place instead of a person choosing one, and records what
    // it was asked.
    desk.saver->answer = FileUrl::fromPath(place);
    page.exportShown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(place); }, test::patience()));
    EXPECT_EQ(desk.saver->asked.last().proposedName, u"Quillory file map.csv"_s);
    QFile written(place);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split(u'\n');
    // The header and three rows, with no newline at the end that would add a fifth piece.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(u"\"Sorted b.pdf\",\"b.pdf\",\"Downloads\",\"Documents\","_s));
    // The last eight fields run from the vendor to the expiry. The amount keeps its text as read,
    // while the value 12 is written as 12.0.
    EXPECT_TRUE(lines[1].endsWith(u"\"Acme\",\"\",\"12,00 €\",\"12.0\",\"\",\"\",\"2030-01-02\",\"\""_s))
        << lines[1].toStdString();
    EXPECT_TRUE(desk.shown.isEmpty()) << "the spreadsheet is not revealed";

    // The folder “gone” does not exist, so writing fails and the page has to tell the user through
    // the model's message.
    desk.saver->answer = FileUrl::fromPath(desk.home.filePath(u"gone/map.csv"_s));
    page.exportShown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.model->userMessage().message().has_value(); }, test::patience()));
}

TEST(FileMapPageFlows, ChipsSearchAndEmptyLinesFollowTheFilter)
{
    MapDesk desk;
    desk.sort({u"a.pdf"_s, u"b.pdf"_s});
    FileMapPage &page = *desk.map;
    page.choose(u"Documents"_s);
    EXPECT_EQ(page.folder(), u"Documents"_s);
    EXPECT_TRUE(page.picks().value(1).toMap().value(u"chosen"_s).toBool());
    // Choosing the chip already chosen clears the folder again.
    page.choose(u"Documents"_s);
    EXPECT_EQ(page.folder(), QString());
    page.setSearch(u"zzz"_s);
    EXPECT_EQ(page.emptyLine(), u"Nothing matches."_s);
    // Export depends on the rows shown, so a search without results turns it off even though the
    // history has files.
    EXPECT_FALSE(page.canExport());
    page.setSearch(u"SORTED A"_s);
    EXPECT_EQ(names(page.shown()), QStringList{u"Sorted a.pdf"_s});
    page.setSearch({});
    // The first click on a new column sorts it ascending, which turns the starting order b, a into
    // a, b; the second click on the same column reverses it.
    page.sortBy(int(Column::file));
    EXPECT_EQ(names(page.shown()), (QStringList{u"Sorted a.pdf"_s, u"Sorted b.pdf"_s}));
    page.sortBy(int(Column::file));
    EXPECT_FALSE(page.sortAscending());
    EXPECT_EQ(names(page.shown()), (QStringList{u"Sorted b.pdf"_s, u"Sorted a.pdf"_s}));
}
