// The spending card: payments in one currency, the month series, the top payee and the headline.
#include "CardFiles.h"
#include "Insights/SpendingInsight.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how Insights::spending turns receipts and invoices into a card about money. Payments are
// narrowed to one currency, the most common one, and only those feed the figure, the twelve
// months, the line and the file list. These parts do not share one time span: the months and the
// sums cover a year, while the payee, the files and the relevance also take in older payments. The
// tests therefore mix dates, currencies and vendors and work out each part separately. Today falls
// on 20 March 2025, so the series runs from April 2024 to March 2025.
class SpendingCard : public CardTest
{
protected:
    // A receipt paid `daysAgo` days before today by the paper's own date.
    InsightFile paid(const QString &name, double value, int daysAgo, std::optional<QString> vendor = std::nullopt,
                     QString currency = u"EUR"_s, FileCategory category = FileCategory::receipt) const
    {
        // The file's own date is 400 days back, outside the twelve months, so an amount that shows
        // up there must have been placed by the paper's date. A negative daysAgo gives a payment
        // in the future.
        return file(name, category, inDays(-400),
                    KeyDetails{.vendor = vendor, .value = value, .currency = currency, .date = inDays(-daysAgo)});
    }
    // One euro each and no vendor, so that only the count and the age vary.
    QList<InsightFile> receipts(int count, int daysAgo) const
    {
        QList<InsightFile> made;
        for (int index = 0; index < count; ++index)
            made.append(paid(u"Receipt %1.pdf"_s.arg(index), 1, daysAgo));
        return made;
    }
};

TEST_F(SpendingCard, ThreePaymentsMakeACard)
{
    // The third payment is an invoice, which counts the same as a receipt; the first two alone are
    // too few.
    const QList<InsightFile> payments{paid(u"A.pdf"_s, 10, 1), paid(u"B.pdf"_s, 10, 2),
                                      paid(u"C.pdf"_s, 10, 3, std::nullopt, u"EUR"_s, FileCategory::invoice)};
    EXPECT_FALSE(Insights::spending(context(payments.first(2))));
    EXPECT_TRUE(Insights::spending(context(payments)));
}

TEST_F(SpendingCard, OnlyReceiptsAndInvoicesWithValueAndCurrencyArePayments)
{
    InsightFile noCurrency = paid(u"D.pdf"_s, 10, 1);
    noCurrency.details->currency.reset();
    InsightFile noValue = paid(u"E.pdf"_s, 10, 1);
    noValue.details->value.reset();
    // Two valid receipts and four papers that each miss a condition: wrong category, no currency,
    // no value, no details. If one of them counted, it would be the third payment and there would
    // be a card.
    const QList<InsightFile> others{paid(u"A.pdf"_s, 10, 1),
                                    paid(u"B.pdf"_s, 10, 2),
                                    paid(u"C.pdf"_s, 10, 3, std::nullopt, u"EUR"_s, FileCategory::bankStatement),
                                    noCurrency,
                                    noValue,
                                    file(u"F.pdf"_s, FileCategory::receipt, inDays(0))};
    EXPECT_FALSE(Insights::spending(context(others)));
}

TEST_F(SpendingCard, FiguresLineMonthsAndFiles)
{
    // "acme" is Acme, "ACME" stays as written: two payees, both below Cabs with the old payment.
    const InsightFile today = paid(u"Lunch.pdf"_s, 12.5, 0, u"acme"_s);
    // Dated by the file when the paper has no date of its own.
    InsightFile february = paid(u"Taxi.pdf"_s, 30, 0, u"Cabs"_s);
    february.details->date.reset();
    // This is the file's date, which places the payment in last month.
    february.date = at(2025, 2, 10);
    InsightFile june = paid(u"Shoes.pdf"_s, 57.5, 0, u"ACME"_s, u"EUR"_s, FileCategory::invoice);
    // Half an hour into June, so a shift of one hour back would move the amount to May.
    june.details->date = at(2024, 6, 1, QTime(0, 30));
    InsightFile tooOld = paid(u"Old.pdf"_s, 100, 0, u"Cabs"_s);
    // Half an hour before April 2024, the first listed month, so this stays out of the series and
    // the sums.
    tooOld.details->date = at(2024, 3, 31, QTime(23, 30));
    // The only payment in dollars. Its 500 must not reach a total, nor its vendor's share.
    const InsightFile dollars = paid(u"Dollars.pdf"_s, 500, 0, u"Cabs"_s, u"USD"_s);

    const std::optional<Insight> card = Insights::spending(context({today, dollars, february, june, tooOld}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, InsightKind::spending);
    EXPECT_EQ(card->figure, u"€12.50"_s);
    EXPECT_EQ(card->figureLabel, u"spent this month"_s);
    // 12.50 + 30 + 57.50 = 100 from three payments. Cabs leads with 130 because the payee total
    // includes the old 100; within the twelve months alone, ACME's 57.50 would be ahead of 30.
    EXPECT_EQ(card->line, u"€100 across 3 payments in the past year; most to Cabs."_s);
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"€30"_s, u"last month"_s}, {u"€100"_s, u"past 12 months"_s}}));
    EXPECT_EQ(card->monthUnit, Insight::MonthUnit::inMoney(u"EUR"_s));
    ASSERT_EQ(card->months.size(), 12);
    EXPECT_EQ(card->months.first().start, at(2024, 4, 1, QTime(0, 0)));
    EXPECT_EQ(card->months.last().start, at(2025, 3, 1, QTime(0, 0)));
    QList<double> values;
    for (const Insight::Month &month : card->months)
        values.append(month.value);
    // Index 0 is April 2024, so June is index 2, February is 10 and the current month is 11.
    EXPECT_EQ(values, (QList<double>{0, 0, 57.5, 0, 0, 0, 0, 0, 0, 0, 30, 12.5}));
    EXPECT_TRUE(card->sections.isEmpty());
    // Every payment in the card's currency, the one before the twelve months too.
    EXPECT_EQ(card->files, (QList<FileUrl>{today.url, february.url, june.url, tooOld.url}));
    // The count is 4, as the old payment adds to relevance too.
    EXPECT_EQ(card->relevance, 0.7 + 4.0 / 200);
}

TEST_F(SpendingCard, NothingThisMonthShowsTheYear)
{
    // The payments fall on 8 February, 19 January and 1 September, so the current month is empty.
    const std::optional<Insight> card =
        Insights::spending(context({paid(u"A.pdf"_s, 20, 40), paid(u"B.pdf"_s, 5.25, 60), paid(u"C.pdf"_s, 4, 200)}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->figure, u"€29.25"_s);
    EXPECT_EQ(card->figureLabel, u"spent in the past 12 months"_s);
    // The year's total has moved up to the figure, so the second mini shows the empty current
    // month instead.
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"€20"_s, u"last month"_s}, {u"€0"_s, u"this month"_s}}));
    // No vendor names a payee.
    EXPECT_EQ(card->line, u"€29.25 across 3 payments in the past year."_s);
    // The newest payment is 40 days old, which gives the lower base of 0.5.
    EXPECT_EQ(card->relevance, 0.5 + 3.0 / 200);
}

TEST_F(SpendingCard, RelevanceFromRecencyAndCount)
{
    // The base is 0.7 when a payment is at most 30 days old or lies ahead, and 0.5 from 31 days
    // on. The count adds count / 200 up to 0.2, reached at 40; 55 would otherwise add 0.275. The
    // last row shows that payments older than a year still make a card.
    const struct
    {
        int count;
        int daysAgo;
        double relevance;
    } rows[] = {
        {3, 0, 0.7 + 3.0 / 200}, {3, 30, 0.7 + 3.0 / 200},  {3, 31, 0.5 + 3.0 / 200}, {10, 31, 0.5 + 0.05},
        {10, -5, 0.7 + 0.05},    {39, 2, 0.7 + 39.0 / 200}, {40, 2, 0.7 + 0.2},       {55, 400, 0.5 + 0.2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.count << " payments " << row.daysAgo << " days ago");
        const std::optional<Insight> card = Insights::spending(context(receipts(row.count, row.daysAgo)));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->relevance, row.relevance);
    }
}

TEST_F(SpendingCard, FuturePaymentsCountInTheLine)
{
    // Each amount doubles the one before, so a sum tells which payments are in it: 3 is 1 + 2, the
    // two dated this month.
    const std::optional<Insight> card = Insights::spending(
        context({paid(u"A.pdf"_s, 1, 2), paid(u"B.pdf"_s, 2, -3), paid(u"C.pdf"_s, 4, -40), paid(u"D.pdf"_s, 8, 800)}));
    ASSERT_TRUE(card);
    // The one dated next month adds to no listed month, yet counts as a payment of the year.
    EXPECT_EQ(card->line, u"€3 across 3 payments in the past year."_s);
}

TEST_F(SpendingCard, CardCurrencyIsTheMostCommon)
{
    QList<InsightFile> files;
    for (int index = 0; index < 5; ++index)
        files.append(paid(u"Euro %1.pdf"_s.arg(index), 10, 1));
    // Dollars go in at positions 0, 2 and 4, so they come first in the list, and their 300
    // outweighs the 50 euros. The euro still wins, since the number of payments decides.
    for (int index = 0; index < 3; ++index)
        files.insert(index * 2, paid(u"Dollar %1.pdf"_s.arg(index), 100, 1, u"Shop"_s, u"USD"_s));
    const std::optional<Insight> card = Insights::spending(context(files));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->monthUnit, Insight::MonthUnit::inMoney(u"EUR"_s));
    EXPECT_EQ(card->figure, u"€50"_s);
    QList<FileUrl> euros;
    for (const InsightFile &file : files) {
        if (file.details->currency == u"EUR"_s)
            euros.append(file.url);
    }
    EXPECT_EQ(card->files, euros);
}

TEST_F(SpendingCard, EqualCountsTakeTheCurrencyFirstInTextOrder)
{
    // Three payments each, with either currency first in the files, so the order of the files
    // cannot settle the tie.
    for (const QStringList &order : {QStringList{u"USD"_s, u"INR"_s}, QStringList{u"INR"_s, u"USD"_s}}) {
        QList<InsightFile> files;
        for (int index = 0; index < 6; ++index)
            files.append(paid(u"%1.pdf"_s.arg(index), 10, 1, std::nullopt, order[index % 2]));
        const std::optional<Insight> card = Insights::spending(context(files));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->monthUnit, Insight::MonthUnit::inMoney(u"INR"_s));
    }
}

TEST_F(SpendingCard, TopPayeeByTotalThenTextOrder)
{
    // Abe has more payments in the first row, but 30 beats 10 + 15. In the second, "abe" counts as
    // Abe, 10 + 10 = 20, and the tie with Zed goes to the name first in text order. In the third,
    // "Invoice 12" has the largest amount but is no payee, so Bob's wins with 10. Such amounts
    // still count in the total: 10 + 30 + 5 = 45.
    const struct
    {
        const char *name;
        QList<std::pair<const char *, double>> payments;
        const char *line;
    } rows[] = {
        {"largest total",
         {{"Zed", 30}, {"Abe", 10}, {"Abe", 15}},
         "€55 across 3 payments in the past year; most to Zed."},
        {"equal totals",
         {{"Zed", 20}, {"Abe", 10}, {"abe", 10}},
         "€40 across 3 payments in the past year; most to Abe."},
        {"headings name no payee",
         {{"Bob's", 10}, {"Invoice 12", 30}, {"amy", 5}},
         "€45 across 3 payments in the past year; most to Bob's."},
        {"no usable vendor", {{"Total", 10}, {"#123", 10}, {"x", 10}}, "€30 across 3 payments in the past year."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QList<InsightFile> files;
        // The growing list size gives each payment its own file name.
        for (const auto &[vendor, value] : row.payments)
            files.append(paid(u"%1.pdf"_s.arg(files.size()), value, 3, QString::fromUtf8(vendor)));
        const std::optional<Insight> card = Insights::spending(context(files));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->line, QString::fromUtf8(row.line));
    }
}

TEST_F(SpendingCard, NoneWithoutKeyDetails)
{
    // Four papers of the right categories would be enough for a card, but without details there is
    // no amount to add up.
    EXPECT_FALSE(Insights::spending(context(
        {file(u"A.pdf"_s, FileCategory::receipt, inDays(0)), file(u"B.pdf"_s, FileCategory::invoice, inDays(-1)),
         file(u"C.pdf"_s, FileCategory::receipt, inDays(-2)), file(u"D.pdf"_s, FileCategory::receipt, inDays(-3))})));
}

} // namespace
