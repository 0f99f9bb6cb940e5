// The file map's rows and spreadsheet: display paths under watched folders, the rows left out, their order, the cache
// and the exact bytes written.
#include "Model/FileMap.h"

#include "Support/TempFolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

FileUrl at(const QString &path)
{
    return FileUrl::fromPath(path);
}

// Every change has the same date unless one is given, so the order of rows comes from the order in
// the history. Passing `std::nullopt` as the category makes a change without a kind.
HistoryEntry change(const QString &from, const QString &to,
                    std::optional<FileCategory> category = FileCategory::invoice,
                    const QDateTime &date = QDateTime(QDate(2024, 3, 15), QTime(10, 0), QTimeZone::utc()))
{
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = date,
                        .from = at(from),
                        .to = at(to),
                        .category = category};
}

// An empty `was` means the name did not change, and an invalid date keeps the default of 15 March
// 2024, 10:00 UTC.
FileMapRow row(const QString &name, const QString &was = {}, const QDateTime &date = {})
{
    HistoryEntry entry = change(u"/h/Downloads/"_s + (was.isEmpty() ? name : was), u"/h/Documents/"_s + name);
    if (date.isValid())
        entry.date = date;
    return FileMapRow{entry, name, was.isEmpty() ? name : was, u"Downloads"_s, u"Documents"_s};
}

// A fixed zone and locale keep the written dates the same on any machine. Tokyo is nine hours
// ahead of UTC, so the default 10:00 UTC is 19:00 there on the same day.
const LocalCalendar &tokyo()
{
    static const LocalCalendar calendar(u"Asia/Tokyo"_s, u"en_US"_s);
    return calendar;
}

// Thirteen columns, unquoted, with no newline at the end; each row begins with its own newline.
const QString header = u"File,Was,From,Now in,When,Vendor,Number,Amount,Value,Currency,Dated,Due,Runs out"_s;

} // namespace

TEST(FileMapTests, DisplayPathsTakeTheFirstWatchedFolderThatHoldsTheFolder)
{
    const QList<FileUrl> outerFirst{at(u"/Users/a/Documents"_s), at(u"/Users/a/Documents/Work"_s)};
    // The same two folders the other way round show that the order of the list decides, not the
    // deepest match: Work/Bills reads “Documents › Work › Bills” or “Work › Bills”.
    const QList<FileUrl> innerFirst{outerFirst[1], outerFirst[0]};
    // A folder holds another by whole path parts, so “Down” does not hold “Downloads”, and letter
    // case counts. With no match the text is the last part alone, as with “Old”.
    struct Case
    {
        QString folder;
        QList<FileUrl> folders;
        QString shown;
    } cases[] = {
        {u"/Users/a/Documents/Work/Bills"_s, outerFirst, u"Documents \u203A Work \u203A Bills"_s},
        {u"/Users/a/Documents/Work/Bills"_s, innerFirst, u"Work \u203A Bills"_s},
        {u"/Users/a/Documents"_s, outerFirst, u"Documents"_s},
        {u"/Users/a/Documents/Work"_s, innerFirst, u"Work"_s},
        {u"/Users/a/Downloads"_s, {at(u"/Users/a/Down"_s)}, u"Downloads"_s},
        {u"/Users/a/Down/Invoices/2024"_s, {at(u"/Users/a/Down"_s)}, u"Down \u203A Invoices \u203A 2024"_s},
        {u"/Elsewhere/Old"_s, outerFirst, u"Old"_s},
        {u"/Users/a/documents/Work"_s, outerFirst, u"Work"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileMap::relative(at(c.folder), c.folders), c.shown) << c.folder.toStdString();
}

TEST(FileMapTests, RowsAreNewestFirstAndLeaveOutOnlySetAsides)
{
    // Oldest first, as the history keeps it. Only b.dmg is a set-aside: it went to “Old files” and
    // has no category. c.pdf has a category, and d.zip went to “old files” in lower case, so both
    // stay.
    const QList<HistoryEntry> history{
        change(u"/h/Downloads/a.pdf"_s, u"/h/Downloads/Invoice a.pdf"_s),
        change(u"/h/Downloads/b.dmg"_s, u"/h/Downloads/Old files/b.dmg"_s, std::nullopt),
        change(u"/h/Downloads/c.pdf"_s, u"/h/Downloads/Old files/c.pdf"_s),
        change(u"/h/Downloads/d.zip"_s, u"/h/Downloads/old files/d.zip"_s, std::nullopt),
        change(u"/h/Downloads/Invoice a.pdf"_s, u"/h/Downloads/Finance/Invoice a.pdf"_s),
    };
    QList<HistoryEntry> undone = history;
    undone[0].undone = true;
    const QList<FileMapRow> rows = FileMap::makeFileMap(undone, {at(u"/h/Downloads"_s)});

    // Five changes less one set-aside; the one marked undone still has its row.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].id(), history[4].id);
    EXPECT_EQ(rows[0].nowIn, u"Downloads \u203A Finance"_s);
    EXPECT_EQ(rows[1].nowIn, u"Downloads \u203A old files"_s);
    EXPECT_EQ(rows[2].nowIn, u"Downloads \u203A Old files"_s);
    EXPECT_EQ(rows[3].name, u"Invoice a.pdf"_s);
    EXPECT_EQ(rows[3].was, u"a.pdf"_s);
    // The file was renamed within its folder, so both texts are “Downloads”.
    EXPECT_EQ(rows[3].from, rows[3].nowIn);
    // Put back: the texts stay as the change made them, the file is back where it was.
    EXPECT_EQ(rows[3].current(), history[0].from);
    EXPECT_EQ(rows[0].current(), history[4].to);
    EXPECT_TRUE(FileMap::makeFileMap({}, {}).isEmpty());
}

TEST(FileMapTests, RowsAreKeptUntilForgotten)
{
    QList<HistoryEntry> history{change(u"/h/D/a.pdf"_s, u"/h/D/b.pdf"_s)};
    QList<FileUrl> folders{at(u"/h/D"_s)};
    // The map gets functions rather than data, so it can read later changes to both lists. The
    // first lambda spells out its return type because it would otherwise return a copy of the
    // history.
    FileMap map({[&]() -> const QList<HistoryEntry> & { return history; }, [&] { return folders; }});
    QSignalSpy forgotten(&map, &FileMap::forgotten);

    // Nothing is worked out until `rows` is first called.
    EXPECT_FALSE(map.fileMapCache().has_value());
    EXPECT_EQ(map.rows().size(), 1);
    history.append(change(u"/h/D/c.pdf"_s, u"/h/D/d.pdf"_s));
    // The history now has two changes, but the kept rows are returned until `forget` is called.
    EXPECT_EQ(map.rows().size(), 1);
    map.forget();
    EXPECT_EQ(forgotten.size(), 1);
    EXPECT_EQ(map.rows().size(), 2);
    folders = {at(u"/h"_s)};
    map.forget();
    // A change of watched folders also needs `forget`; the same path then reads from the new
    // folder “h”.
    EXPECT_EQ(map.rows().first().nowIn, u"h \u203A D"_s);
    map.forget();
    map.forget();
    // Four calls but three signals: the last `forget` came when no rows were kept, so it announced
    // nothing.
    EXPECT_EQ(forgotten.size(), 3);
}

TEST(FileMapTests, CsvQuotesEveryFieldButTheHeader)
{
    // Inner quotes are doubled and the line break stays inside its quoted field. Without key
    // details the last eight fields are written as empty quotes, so each row keeps thirteen.
    const QString csv =
        FileMap::csv({row(u"Bill \"June\", final\ncopy.pdf"_s, u"scan.pdf"_s), row(u"b.pdf"_s)}, {}, tokyo());
    EXPECT_EQ(csv, header + u"\n\"Bill \"\"June\"\", final\ncopy.pdf\",\"scan.pdf\",\"Downloads\",\"Documents\","
                            "\"2024-03-15\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""
                            "\n\"b.pdf\",\"b.pdf\",\"Downloads\",\"Documents\",\"2024-03-15\",\"\",\"\",\"\",\"\",\"\","
                            "\"\",\"\",\"\""_s);
    EXPECT_EQ(FileMap::csv({}, {}, tokyo()), header);
}

TEST(FileMapTests, CsvKeepsFormulasFromRunning)
{
    // A spreadsheet may run a cell that begins with = or @ as a formula; the apostrophe in front
    // makes it text.
    const QString csv = FileMap::csv({row(u"=HYPERLINK(1).pdf"_s, u"@evil.pdf"_s)}, {}, tokyo());
    EXPECT_TRUE(csv.contains(u"\n\"'=HYPERLINK(1).pdf\",\"'@evil.pdf\","_s)) << csv.toStdString();
    // Plus, minus, tab and carriage return at the start of a name get the same apostrophe.
    for (const QString &start : {u"+"_s, u"-"_s, u"\t"_s, u"\r"_s})
        EXPECT_TRUE(FileMap::csv({row(start + u"x.pdf"_s)}, {}, tokyo()).contains(u"\n\"'"_s + start + u"x.pdf\""_s))
            << start.toStdString();
}

TEST(FileMapTests, CsvWritesKeyDetailsUnderTheCurrentPlace)
{
    // A change made late in the evening west of UTC is already the next day there.
    const QDateTime evening(QDate(2024, 3, 15), QTime(22, 30), QTimeZone("America/Los_Angeles"));
    FileMapRow bill = row(u"Bill.pdf"_s, u"scan.pdf"_s, evening);
    FileMapRow back = row(u"Back.pdf"_s);
    back.entry.undone = true;
    // Noon on 15 March in Tokyo is 03:00 UTC; the early hours of the day in Tokyo are still 14 March in UTC.
    const KeyDetails paper{.vendor = u"Acme, Inc."_s,
                           .number = u"-42"_s,
                           .amount = u"=12"_s,
                           .value = 12,
                           .currency = u"EUR"_s,
                           .date = QDateTime(QDate(2024, 3, 15), QTime(1, 0), QTimeZone("Asia/Tokyo")),
                           .due = QDateTime(QDate(2024, 4, 1), QTime(0, 30), QTimeZone("Asia/Tokyo"))};
    // Both papers are filed under the place the change moved them to. The second change is undone,
    // so its file is now at `from`, where no details are found.
    const QHash<FileUrl, KeyDetails> details{{bill.entry.to, paper}, {back.entry.to, paper}};

    const QStringList lines = FileMap::csv({bill, back}, details, tokyo()).split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    // The number -42 goes out without an apostrophe, while the amount “=12” gets one. Paper dates
    // are taken in the calendar's zone: 00:30 on 1 April in Tokyo is still 31 March in UTC.
    EXPECT_EQ(lines[1], u"\"Bill.pdf\",\"scan.pdf\",\"Downloads\",\"Documents\",\"2024-03-16\",\"Acme, Inc.\","
                        "\"-42\",\"'=12\",\"12.0\",\"EUR\",\"2024-03-15\",\"2024-04-01\",\"\""_s);
    EXPECT_TRUE(lines[2].endsWith(u"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""_s)) << lines[2].toStdString();
}

TEST(FileMapTests, ValuesAreShortestAndNeverExponents)
{
    // Whole numbers keep one decimal, and 100000 must not turn into 1e+05, which a plain shortest
    // conversion may choose.
    const std::pair<double, QString> cases[] = {
        {12, u"12.0"_s}, {1234.5, u"1234.5"_s},   {100000, u"100000.0"_s}, {-5.25, u"-5.25"_s},
        {0.1, u"0.1"_s}, {1299.99, u"1299.99"_s}, {0, u"0.0"_s},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FileMap::valueText(value), text);
}

TEST(FileMapTests, WritingIsWholeOrReportsTheReason)
{
    test::TempFolder folder;
    const FileUrl file = FileUrl::fromPath(folder.filePath(u"Quillory file map.csv"_s));
    const QString text = header + u"\n\"Café.pdf\""_s;
    // An empty result means success; on failure it holds the reason as text.
    ASSERT_FALSE(FileMap::write(file, text));
    QFile written(file.path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compares bytes, so the é has to be written as UTF-8 and nothing may be added before or after
    // the text.
    EXPECT_EQ(written.readAll(), text.toUtf8());

    // The folder “missing” is not created for the caller; the write fails instead.
    const auto failed = FileMap::write(FileUrl::fromPath(folder.filePath(u"missing/map.csv"_s)), text);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->isEmpty());
}
