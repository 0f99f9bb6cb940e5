// The receipts spreadsheet: which papers get a row, their order, and how fields and amounts are written.
#include "Exports/CsvText.h"
#include "Exports/Papers.h"
#include "Exports/ReceiptExport.h"
#include "Support/InTimeZone.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using test::filed;
using test::filedOn;
using test::Paper;

// It ends in its own line feed, so a test appends the expected rows straight after it, and an
// export without rows equals it exactly.
const QString header = u"Date,Description,Amount,Currency,Kind,File\n"_s;
// The kinds asked for in most calls. A photo or a paper without a kind is outside this set and
// must leave no row.
const QSet<FileCategory> bills{FileCategory::invoice, FileCategory::receipt};

TEST(ReceiptExport, EmptyHistoryOrNoPaperOfTheKindsGivesTheHeaderAndOneLineFeed)
{
    // Files must exist when csv runs, since a missing paper gives no row, so the folder is
    // declared first and outlives the entries made in it.
    test::TempFolder folder;
    EXPECT_EQ(ReceiptExport::csv({}, bills), header);
    // Both files are on disk and neither move is undone, so the kind alone keeps them out. Without
    // that, an empty result could come from the missing-file rule instead.
    const QList<HistoryEntry> photos{filed(folder, {.name = u"Beach.jpg"_s, .kind = FileCategory::photo}),
                                     filed(folder, {.name = u"Notes.txt"_s, .kind = std::nullopt})};
    EXPECT_EQ(ReceiptExport::csv(photos, bills), header);
}

TEST(ReceiptExport, UndoneRepeatedAndMissingPapersGiveNoRow)
{
    test::TempFolder folder;
    const HistoryEntry kept = filed(folder, {.name = u"Kept invoice.pdf"_s});
    // The copy shares the destination of `kept` but gets its own id and amount. Repeats are
    // therefore matched by where the file lies, and the amount tells which of the two entries was
    // written.
    HistoryEntry again = kept;
    again.id = QUuid::createUuid();
    again.amount = u"€9"_s;
    // The undone paper's file is written to disk and only its flag drops it; the gone paper's file
    // is never written. Each entry thus tests one rule alone.
    const QList<HistoryEntry> history{
        filed(folder, {.name = u"Undone invoice.pdf"_s, .undone = true}),
        kept,
        again,
        filed(folder, {.name = u"Gone invoice.pdf"_s, .gone = true}),
    };
    // Amount and currency are empty, so the row comes from `kept`, the earlier entry; `again`
    // would have given 9.00 and €. The name carries no stamp, so the date is the default filing
    // day.
    EXPECT_EQ(ReceiptExport::csv(history, bills),
              header + u"2025-06-01,Kept invoice,,,Invoice,"_s + kept.to.path() + u'\n');
}

TEST(ReceiptExport, PaperWithoutKindIsListedOnlyWithOther)
{
    test::TempFolder folder;
    const HistoryEntry loose = filed(folder, {.name = u"Loose.pdf"_s, .kind = std::nullopt});
    EXPECT_EQ(ReceiptExport::csv({loose}, bills), header);
    // Asking for `other` lists the paper, but its Kind field stays empty: the four commas after
    // Loose enclose the empty amount, currency and kind.
    EXPECT_EQ(ReceiptExport::csv({loose}, {FileCategory::other}),
              header + u"2025-06-01,Loose,,,,"_s + loose.to.path() + u'\n');
}

TEST(ReceiptExport, RowTakesDateDescriptionAmountCurrencyKindAndPath)
{
    test::TempFolder folder;
    // The name repeats the date and the amount. Both must leave the description, along with the
    // extension, so that only "Amazon order" remains.
    const HistoryEntry order =
        filed(folder,
              {.name = u"2024-05-17 Amazon order ₹1,299.pdf"_s, .kind = FileCategory::receipt, .amount = u"₹1,299"_s});
    // The comma in ₹1,299 has three digits after it and so groups, giving 1299.00. The same comma
    // stands in the file name, which is why the path is quoted here and not in the tests above.
    EXPECT_EQ(ReceiptExport::csv({order}, bills),
              header + u"2024-05-17,Amazon order,1299.00,₹,Receipt,\""_s + order.to.path() + u"\"\n"_s);
}

TEST(ReceiptExport, MonthStampComesBeforeTheDaysOfThatMonthAndEqualDatesKeepHistoryOrder)
{
    test::TempFolder folder;
    // Dates sort as text, so "2024-05" comes before "2024-05-01", being its prefix. Lunch stands
    // before Coffee on the same day, which neither an alphabetical nor an unstable sort would be
    // sure to keep.
    const QList<HistoryEntry> history{
        filed(folder, {.name = u"Lunch 2024-05-01.pdf"_s}),
        filed(folder, {.name = u"Coffee 2024-05-01.pdf"_s}),
        filed(folder, {.name = u"Rent 2024-05.pdf"_s}),
        filed(folder, {.name = u"Power 2024-04-30.pdf"_s}),
    };
    // The text ends in a line feed, so the split gives six pieces: the header, four rows and an
    // empty one. mid(1, 4) takes just the rows.
    const QStringList lines = ReceiptExport::csv(history, bills).split(u'\n');
    QStringList descriptions;
    // Sections 0 to 1 are the date and the description. Cutting at commas works because no
    // description here holds one; the path behind them does not matter.
    for (const QString &line : lines.mid(1, 4))
        descriptions.append(line.section(u',', 0, 1));
    EXPECT_EQ(descriptions,
              (QStringList{u"2024-04-30,Power"_s, u"2024-05,Rent"_s, u"2024-05-01,Lunch"_s, u"2024-05-01,Coffee"_s}));
}

TEST(ReceiptExport, FieldsWithCommasQuotesOrFormulaStartsAreWrittenSafely)
{
    test::TempFolder folder;
    // The comma in the folder "a,b" must not reach the description, which comes from the last part
    // of the path only.
    const HistoryEntry quoted = filed(folder, {.name = u"a,b/Smith, \"Jones\" invoice.pdf"_s});
    const HistoryEntry formula = filed(folder, {.name = u"=HYPERLINK(x) invoice.pdf"_s});
    // Quotes inside a quoted field are doubled, in the description and in the path alike. The
    // second path holds "=" but does not start with it, so it is written bare, while its
    // description gets the apostrophe.
    const QString expected = header + u"2025-06-01,\"Smith, \"\"Jones\"\" invoice\",,,Invoice,\""_s +
                             QString(quoted.to.path()).replace(u"\""_s, u"\"\""_s) + u"\"\n"_s +
                             u"2025-06-01,\"'=HYPERLINK(x) invoice\",,,Invoice,"_s + formula.to.path() + u'\n';
    EXPECT_EQ(ReceiptExport::csv({quoted, formula}, bills), expected);
}

TEST(ReceiptExport, PaperDateIsTheStampInTheNameElseTheFilingDayInTheCurrentZone)
{
    // The zone has to be set while date() runs, because the filing day is worked out then and not
    // when the entry is built.
    const test::InTimeZone zone("Asia/Kolkata");
    struct Case
    {
        QString name;
        QDateTime filed;
        QString date;
    };
    // The filing day of 2 May 2025 differs from every stamp, so a fallback taken by mistake would
    // show. A range gives its first day. The last two cases lie on both sides of local midnight:
    // 18:00 UTC is 23:30 in Kolkata, still 31 March.
    const QList<Case> cases{
        {u"ACME invoice 2024-03-15.pdf"_s, filedOn(2025, 5, 2), u"2024-03-15"_s},
        {u"2024-05 Rent.pdf"_s, filedOn(2025, 5, 2), u"2024-05"_s},
        {u"Statement 2025-01-01 to 2025-03-31.pdf"_s, filedOn(2025, 5, 2), u"2025-01-01"_s},
        // 20:00 UTC on 31 March is 01:30 on 1 April in Kolkata.
        {u"Plain.pdf"_s, QDateTime(QDate(2025, 3, 31), QTime(20, 0), Qt::UTC), u"2025-04-01"_s},
        {u"Plain.pdf"_s, QDateTime(QDate(2025, 3, 31), QTime(18, 0), Qt::UTC), u"2025-03-31"_s},
    };
    for (const Case &c : cases) {
        // No file is written at this path: date() needs only the name and the filing time, not the
        // paper itself.
        HistoryEntry entry;
        entry.to = FileUrl::fromPath(u"/papers/"_s + c.name);
        entry.date = c.filed;
        EXPECT_EQ(ReceiptExport::date(entry), c.date) << c.name.toStdString();
    }
}

TEST(ReceiptExport, SplitReadsSignsGroupingAndTheLastSeparatorWithOneOrTwoDigitsAsDecimal)
{
    struct Case
    {
        QString amount;
        QString number;
        QString currency;
    };
    // In "2.500,00" the comma has two digits after it and is the decimal sign, so the dot groups.
    // In "1.234.567" the last dot has three, so both dots group and ".00" is added. Digits of
    // other scripts come out as ASCII, but "½" is no digit. A zero loses its minus sign. When the
    // number fails, the currency is still returned, as with "12a5 €", which gives "a€".
    const QList<Case> cases{
        {u"12.50 USD"_s, u"12.50"_s, u"USD"_s},
        {u"2.500,00 €"_s, u"2500.00"_s, u"€"_s},
        {u"1.234.567"_s, u"1234567.00"_s, u""_s},
        {u"₹1,299"_s, u"1299.00"_s, u"₹"_s},
        {u"$1,234.5"_s, u"1234.50"_s, u"$"_s},
        {u"12,5 €"_s, u"12.50"_s, u"€"_s},
        {u"€ 0.99"_s, u"0.99"_s, u"€"_s},
        {u"$12."_s, u"12.00"_s, u"$"_s},
        {u"CHF"_s, u""_s, u"CHF"_s},
        {u"."_s, u""_s, u""_s},
        {u""_s, u""_s, u""_s},
        {u"½ USD"_s, u""_s, u"USD"_s},
        {u"١٢٣ ر.س"_s, u"123.00"_s, u"رس"_s},
        // A refund keeps its sign, written before the numeral or as parentheses around it.
        {u"-5.00 €"_s, u"-5.00"_s, u"€"_s},
        {u"€ −5"_s, u"-5.00"_s, u"€"_s},
        {u"(5.00)"_s, u"-5.00"_s, u""_s},
        {u"(€1,299.50)"_s, u"-1299.50"_s, u"€"_s},
        {u"-0.00"_s, u"0.00"_s, u""_s},
        // Apostrophes and thin spaces group digits.
        {u"1'234.50 CHF"_s, u"1234.50"_s, u"CHF"_s},
        {u"CHF 1’234.50"_s, u"1234.50"_s, u"CHF"_s},
        {u"1\u2009234,50 €"_s, u"1234.50"_s, u"€"_s},
        {u"1\u202F234,50 €"_s, u"1234.50"_s, u"€"_s},
        // Letters inside the numeral, operators anywhere and signs that are no refund's make no number.
        {u"12a5 €"_s, u""_s, u"a€"_s},
        {u"1e5"_s, u""_s, u"e"_s},
        {u"5+3 €"_s, u""_s, u"€"_s},
        {u"=5*2"_s, u""_s, u""_s},
        {u"+5"_s, u""_s, u""_s},
        {u"＝5"_s, u""_s, u""_s},
        {u"2024-05-17"_s, u""_s, u""_s},
        {u"--5"_s, u""_s, u""_s},
        {u"-(5)"_s, u""_s, u""_s},
        {u"5-"_s, u""_s, u""_s},
        {u"(5"_s, u""_s, u""_s},
        {u"5)("_s, u""_s, u""_s},
    };
    for (const Case &c : cases) {
        const ReceiptExport::Amount split = ReceiptExport::split(c.amount);
        EXPECT_EQ(split.number, c.number) << c.amount.toStdString();
        EXPECT_EQ(split.currency, c.currency) << c.amount.toStdString();
    }
}

TEST(ReceiptExport, RefundStaysANumberWhileItsDescriptionIsGuarded)
{
    test::TempFolder folder;
    const HistoryEntry refund = filed(
        folder, {.name = u"-Refund; shop 2025-06-02.pdf"_s, .kind = FileCategory::receipt, .amount = u"-5.00 €"_s});
    // The description loses its leading hyphen, so it needs no apostrophe; the semicolon alone
    // causes the quotes, there and in the path. The amount keeps its minus sign, unquoted, as a
    // plain number.
    EXPECT_EQ(ReceiptExport::csv({refund}, bills),
              header + u"2025-06-02,\"Refund; shop\",-5.00,€,Receipt,\""_s + refund.to.path() + u"\"\n"_s);
    const HistoryEntry formula =
        filed(folder, {.name = u"@cmd 2025-06-03.pdf"_s, .kind = FileCategory::receipt, .amount = u"-5.00 €"_s});
    // fields() returns the bare texts without the path: "@cmd" has no apostrophe yet.
    EXPECT_EQ(ReceiptExport::fields(formula),
              (QStringList{u"2025-06-03"_s, u"@cmd"_s, u"-5.00"_s, u"€"_s, u"Receipt"_s}));
    // The guard is added only when the line is written. Code that writes these fields by another
    // way than CsvText has to guard them itself.
    EXPECT_EQ(CsvText::line(ReceiptExport::fields(formula)), u"2025-06-03,\"'@cmd\",-5.00,€,Receipt\n"_s);
}

TEST(CsvText, FieldsAreQuotedWhereNeededAndFormulaStartsDefused)
{
    struct Case
    {
        QString text;
        QString written;
    };
    // Two rules meet here. A separator, quote or line break makes a field quoted, with inner
    // quotes doubled. A formula start gets an apostrophe and quotes as well, so =\"x\" becomes an
    // apostrophe, then the text with its quotes doubled, all in quotes. Only the start counts, so
    // "a=b" stays bare. The exception for numbers is narrow: "-5.00" passes, but "-5.00.1" and
    // "-.5" do not.
    const QList<Case> cases{
        {u""_s, u""_s},
        {u"plain words"_s, u"plain words"_s},
        {u"a,b"_s, u"\"a,b\""_s},
        {u"a;b"_s, u"\"a;b\""_s},
        {u"say \"hi\""_s, u"\"say \"\"hi\"\"\""_s},
        {u"two\nlines"_s, u"\"two\nlines\""_s},
        {u"two\r\nlines"_s, u"\"two\r\nlines\""_s},
        {u"=SUM(A1)"_s, u"\"'=SUM(A1)\""_s},
        {u"+1"_s, u"\"'+1\""_s},
        {u"-x"_s, u"\"'-x\""_s},
        {u"@cmd"_s, u"\"'@cmd\""_s},
        {u"\tx"_s, u"\"'\tx\""_s},
        {u"\rx"_s, u"\"'\rx\""_s},
        {u"=a,b"_s, u"\"'=a,b\""_s},
        {u"=\"x\""_s, u"\"'=\"\"x\"\"\""_s},
        // Spreadsheets skip spaces before a formula; full-width signs start one too.
        {u"  =1+2"_s, u"\"'  =1+2\""_s},
        {u"\u00A0-2+3"_s, u"\"'\u00A0-2+3\""_s},
        {u"＝cmd|' /C calc'!A0"_s, u"\"'＝cmd|' /C calc'!A0\""_s},
        {u"＋1"_s, u"\"'＋1\""_s},
        {u"－1"_s, u"\"'－1\""_s},
        {u"＠SUM(1)"_s, u"\"'＠SUM(1)\""_s},
        // A plain number holds no formula: a refund's amount stays a number.
        {u"-5.00"_s, u"-5.00"_s},
        {u"-5"_s, u"-5"_s},
        {u"1299.00"_s, u"1299.00"_s},
        {u"-5.00.1"_s, u"\"'-5.00.1\""_s},
        {u"-.5"_s, u"\"'-.5\""_s},
        {u"-"_s, u"\"'-\""_s},
        {u"a=b"_s, u"a=b"_s},
        {u"   "_s, u"   "_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvText::field(c.text), c.written) << c.text.toStdString();
    // An empty last field still gets its comma, so each row keeps the same number of columns.
    EXPECT_EQ(CsvText::line({u"a"_s, u"b,c"_s, u""_s}), u"a,\"b,c\",\n"_s);
    // appendLine adds to text that is already there and leaves it as it was. An empty list of
    // fields still writes its line feed, hence the blank line at the end.
    QString text = u"x\n"_s;
    CsvText::appendLine(text, {u"=a"_s, u"b"_s});
    CsvText::appendLine(text, {});
    EXPECT_EQ(text, u"x\n\"'=a\",b\n\n"_s);
}

} // namespace
} // namespace pellam
