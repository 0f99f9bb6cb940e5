// The tables of a tax pack's summary: totals by kind, money texts, month by month and who was paid most.
#include "Exports/TaxPackSummary.h"
#include "Support/InLocale.h"
#include "Support/InTimeZone.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// A paper at a made-up place: the tables read only names, kinds and amounts.
HistoryEntry paper(const QString &name, FileCategory kind, const std::optional<QString> &amount)
{
    HistoryEntry entry;
    // Nothing is written at this path, so these tables do not check that files exist. A caller who
    // wants only papers still present has to pick them beforehand, as TaxPack::entries does.
    entry.to = FileUrl::fromPath(u"/papers/"_s + name);
    entry.date = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    entry.category = kind;
    entry.amount = amount;
    return entry;
}

TEST(TaxPackSummary, NoPapersGiveNoRows)
{
    EXPECT_TRUE(TaxPack::totals({}).isEmpty());
    EXPECT_TRUE(TaxPack::months({}).isEmpty());
    EXPECT_TRUE(TaxPack::payees({}, 5).isEmpty());
}

TEST(TaxPackSummary, TotalsCountEveryPaperAndSumReadableAmountsByCurrency)
{
    const test::InLocale english(u"en_US"_s);
    // The statement comes first and has no amount, "8" has no currency, and the last amount holds
    // no number at all.
    const QList<HistoryEntry> papers{
        paper(u"Bank 2025-01.pdf"_s, FileCategory::bankStatement, std::nullopt),
        paper(u"A invoice 2025-01-02.pdf"_s, FileCategory::invoice, u"€12.50"_s),
        paper(u"B invoice 2025-01-03.pdf"_s, FileCategory::invoice, u"$3"_s),
        paper(u"C invoice 2025-01-04.pdf"_s, FileCategory::invoice, u"8"_s),
        paper(u"D invoice 2025-01-05.pdf"_s, FileCategory::invoice, u"unreadable"_s),
    };
    const QList<TaxPack::Total> totals = TaxPack::totals(papers);
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0].kind, FileCategory::invoice);
    // The unreadable amount is counted but not summed: four invoices, three sums. A count can
    // therefore be higher than the number of amounts behind the total.
    EXPECT_EQ(totals[0].count, 4);
    // An amount without a currency is summed under "?" instead of being added to another currency.
    EXPECT_EQ(totals[0].sums, (TaxPack::Sums{{u"€"_s, 12.5}, {u"$"_s, 3}, {u"?"_s, 8}}));
    // Text order puts "$" before "?" and "?" before "€". The "?" is only a key and is not written,
    // so its sum appears as a bare 8.00.
    EXPECT_EQ(TaxPack::money(totals[0].sums), u"$3.00 + 8.00 + €12.50"_s);
    EXPECT_EQ(totals[1].kind, FileCategory::bankStatement);
    EXPECT_EQ(totals[1].count, 1);
    // A kind without any amount keeps its row, with an empty text and not a zero.
    EXPECT_EQ(TaxPack::money(totals[1].sums), QString());
}

TEST(TaxPackSummary, MoneyWritesEachCurrencyInTextOrderWithLocaleGrouping)
{
    struct Case
    {
        const char *locale;
        TaxPack::Sums sums;
        QString text;
    };
    // The locale changes the grouping and decimal signs only: in de_DE the currency still stands
    // in front, as in €1.234,50.
    const QList<Case> cases{
        {"en_US", {}, u""_s},
        {"en_US", {{u"€"_s, 12.5}, {u"$"_s, 3}}, u"$3.00 + €12.50"_s},
        {"en_US", {{u"?"_s, 8}}, u"8.00"_s},
        {"en_US", {{u"₹"_s, 1234.5}}, u"₹1,234.50"_s},
        {"de_DE", {{u"€"_s, 1234.5}}, u"€1.234,50"_s},
    };
    for (const Case &c : cases) {
        // Set anew for each case and in force only within the loop body, so it must stand before
        // the call to money().
        const test::InLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(TaxPack::money(c.sums), c.text);
    }
}

TEST(TaxPackSummary, MonthsTakeInvoicesAndReceiptsInTheMostFrequentCurrency)
{
    const test::InLocale english(u"en_US"_s);
    // Among invoices and receipts € occurs four times, on A, B, C and E, and $ once, on D, so € is
    // chosen. D is then left out, not converted.
    const QList<HistoryEntry> papers{
        paper(u"A invoice 2025-05-02.pdf"_s, FileCategory::invoice, u"€100"_s),
        paper(u"B invoice 2025-04-03.pdf"_s, FileCategory::invoice, u"€20"_s),
        paper(u"C receipt 2025-04-09.pdf"_s, FileCategory::receipt, u"€1,000.5"_s),
        paper(u"D receipt 2025-04-10.pdf"_s, FileCategory::receipt, u"$50"_s),
        paper(u"Bank 2025-04.pdf"_s, FileCategory::bankStatement, u"$9"_s),
        paper(u"Tax 2025-04.pdf"_s, FileCategory::taxDocument, u"$9"_s),
        paper(u"E receipt 2025-06.pdf"_s, FileCategory::receipt, u"€"_s), // counts for the currency only
    };
    const QList<TaxPack::MonthRow> months = TaxPack::months(papers);
    // Only April and May get a row. E lies in June but has no number, so there is nothing to
    // total.
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].month, u"Apr 2025"_s);
    // B and C make 20 + 1000.5 = 1020.50. April comes first although the May paper leads the list.
    EXPECT_EQ(months[0].total, u"€1,020.50"_s);
    EXPECT_EQ(months[1].month, u"May 2025"_s);
    EXPECT_EQ(months[1].total, u"€100.00"_s);
    // Without a currency on any paper there is none to choose, so even a readable amount gives no
    // rows.
    EXPECT_TRUE(TaxPack::months({paper(u"F invoice 2025-04.pdf"_s, FileCategory::invoice, u"12"_s)}).isEmpty());
}

TEST(TaxPackSummary, MonthLabelsNameTheKeysOwnMonthInEveryZone)
{
    const test::InLocale english(u"en_US"_s);
    // The first two zones lie far ahead of and far behind UTC. A label made by turning the start
    // of April into another zone's time could slip into a neighbouring month, and one of the two
    // would show it.
    for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "UTC"}) {
        const test::InTimeZone inZone(zone);
        const QList<TaxPack::MonthRow> months =
            TaxPack::months({paper(u"A invoice 2025-04.pdf"_s, FileCategory::invoice, u"€1"_s)});
        ASSERT_EQ(months.size(), 1);
        EXPECT_EQ(months[0].month, u"Apr 2025"_s) << zone;
    }
}

TEST(TaxPackSummary, ARefundLowersItsKindsTotal)
{
    const test::InLocale english(u"en_US"_s);
    // The sign may stand before the currency or be parentheses around the whole amount. Both lower
    // the same € sum: 12.50 - 2.50 - 1.00 = 9.00.
    const QList<TaxPack::Total> totals =
        TaxPack::totals({paper(u"Shop receipt 2025-01-02.pdf"_s, FileCategory::receipt, u"€12.50"_s),
                         paper(u"Shop refund 2025-01-03.pdf"_s, FileCategory::receipt, u"-€2.50"_s),
                         paper(u"Shop refund 2025-01-04.pdf"_s, FileCategory::receipt, u"(€1.00)"_s)});
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(TaxPack::money(totals[0].sums), u"€9.00"_s);
}

TEST(TaxPackSummary, SpreadsheetNamesEachCopyInThePackAndNotesWhatStayedOut)
{
    // The leading "=" and the negative amount show that the pack's table guards descriptions and
    // leaves refunds as numbers, just as the receipts table does.
    const HistoryEntry bill = paper(u"=Bill 2025-01-02.pdf"_s, FileCategory::invoice, u"-€5"_s);
    struct Case
    {
        PackedPaper packed;
        QString line; // after the date, description, amount, currency and kind
    };
    // After the paper come its place in the pack, the links left out and the names renamed. An
    // empty place means that the paper was not packed, and the note says why. Each count has its
    // own singular and plural wording. Two notes are joined by a semicolon, which makes that field
    // quoted, while a single note stays bare.
    const QList<Case> cases{
        {{bill, u"Invoices/=Bill 2025-01-02.pdf"_s, 0, 0}, u"Invoices/=Bill 2025-01-02.pdf,"_s},
        {{bill, u""_s, 0, 0}, u",Left out: a link to another file"_s},
        {{bill, u"Invoices/Scan"_s, 1, 1},
         u"Invoices/Scan,\"1 link inside left out; 1 name inside renamed: it was not UTF-8\""_s},
        {{bill, u"Invoices/Scan"_s, 3, 0}, u"Invoices/Scan,3 links inside left out"_s},
        {{bill, u"Invoices/Scan"_s, 0, 2}, u"Invoices/Scan,2 names inside renamed: they were not UTF-8"_s},
    };
    for (const Case &c : cases) {
        // The expected File is the place inside the pack, not the path on disk. It holds "=" after
        // the slash, not at its start, and so needs no guard.
        EXPECT_EQ(TaxPack::spreadsheet({c.packed}),
                  u"Date,Description,Amount,Currency,Kind,File,Note\n2025-01-02,\"'=Bill\",-5.00,€,Invoice,"_s +
                      c.line + u'\n')
            << c.line.toStdString();
    }
    EXPECT_EQ(TaxPack::spreadsheet({}), u"Date,Description,Amount,Currency,Kind,File,Note\n"_s);
}

TEST(TaxPackSummary, PayeesAreTheWordsBeforeTheFirstStopWordLargestSumFirst)
{
    const test::InLocale english(u"en_US"_s);
    // "Invoice 2025-04-03" has no words before its stop word and gives no payee, despite its €500.
    // The bank statement is not a payment, and Umbrella has no amount, so neither gets a row.
    // "Invoices" is no stop word, so Globex keeps it and its name ends at the date.
    const QList<HistoryEntry> papers{
        paper(u"ACME Invoice 2025-04-03 €120.00.pdf"_s, FileCategory::invoice, u"€120.00"_s),
        paper(u"Invoice 2025-04-03.pdf"_s, FileCategory::invoice, u"€500"_s),
        paper(u"Globex Invoices March 2025-04-04.pdf"_s, FileCategory::invoice, u"$300"_s),
        paper(u"ACME receipt 2025-04-05.pdf"_s, FileCategory::receipt, u"$7"_s),
        paper(u"Initech bill 2025-04-06.pdf"_s, FileCategory::receipt, u"€80"_s),
        paper(u"Hooli statement 2025-04-07.pdf"_s, FileCategory::bankStatement, u"€9000"_s),
        paper(u"Umbrella order 2025-04-08.pdf"_s, FileCategory::invoice, std::nullopt),
        paper(u"Ab Cd Ef Gh Ij Kl Mn Op Qr St Uv payment.pdf"_s, FileCategory::invoice, u"1"_s),
    };
    const QList<TaxPack::PayeeRow> payees = TaxPack::payees(papers, 5);
    // Four payees remain, fewer than the five asked for: the number is an upper limit.
    ASSERT_EQ(payees.size(), 4);
    EXPECT_EQ(payees[0].name, u"Globex Invoices March"_s);
    // Sums are ranked by figure without conversion, so $300 stands before €120.
    EXPECT_EQ(payees[0].total, u"$300.00"_s);
    EXPECT_EQ(payees[1].name, u"ACME"_s);
    // Papers of one payee are joined even when their kinds and currencies differ, and each
    // currency keeps its own sum.
    EXPECT_EQ(payees[1].total, u"$7.00 + €120.00"_s);
    EXPECT_EQ(payees[2].name, u"Initech"_s);
    // A long name is kept whole: all eleven words before "payment" are there.
    EXPECT_EQ(payees[3].name, u"Ab Cd Ef Gh Ij Kl Mn Op Qr St Uv"_s);
    EXPECT_EQ(payees[3].total, u"1.00"_s);
    // The limit cuts the ranked list, and zero gives no rows at all.
    EXPECT_EQ(TaxPack::payees(papers, 2).size(), 2);
    EXPECT_TRUE(TaxPack::payees(papers, 0).isEmpty());
}

} // namespace
} // namespace pellam
