// The bills card: which papers are due soon, which press, and how recurring payees' bills compare.
#include "CardFiles.h"
#include "Insights/BillsInsight.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// These tests build small sets of papers, hand them to Insights::bills in a context and compare
// the resulting card's text, figures, order and files. One helper makes papers that fall due and
// another makes dated bills from a payee, matching the card's two sections, "Due soon" and "Bills
// that come back". A paper can feed both sections, and without either there is no card. Dates are
// counted from the fixture's today, and the locale given to the fixture decides how money is
// written.
class BillsCard : public CardTest
{
protected:
    explicit BillsCard(QLocale locale = QLocale(QLocale::English, QLocale::UnitedKingdom)) : CardTest(locale) {}

    // Sets no vendor, so the row's title comes from the file name unless a test adds one. The file
    // itself is dated 40 days back, which keeps that date well away from the due dates under test.
    InsightFile due(const QString &name, int days, std::optional<QString> amount = std::nullopt,
                    std::optional<double> value = std::nullopt, std::optional<QString> currency = std::nullopt,
                    FileCategory category = FileCategory::invoice) const
    {
        return file(name, category, inDays(-40),
                    KeyDetails{.amount = amount, .value = value, .currency = currency, .due = inDays(days)});
    }
    // An invoice from `vendor` with an amount, dated on the paper `daysAgo` days before today.
    InsightFile bill(const QString &name, const QString &vendor, double value, int daysAgo,
                     std::optional<QString> currency = u"EUR"_s) const
    {
        return file(name, FileCategory::invoice, inDays(-1),
                    KeyDetails{.vendor = vendor,
                               .amount = u"€"_s + QString::number(value, 'f', 2),
                               .value = value,
                               .currency = currency,
                               .date = inDays(-daysAgo)});
    }
};

// Reruns the same helpers under the American locale, where the dollar needs no country mark.
class BillsCardInAmerica : public BillsCard
{
protected:
    BillsCardInAmerica() : BillsCard(QLocale(QLocale::English, QLocale::UnitedStates)) {}
};

TEST_F(BillsCard, NoneWithoutKeyDetails)
{
    // Neither the category nor similar names are enough: a paper whose details were not read has
    // no due date and no amount, so it enters neither section.
    EXPECT_FALSE(Insights::bills(context({file(u"Power.pdf"_s, FileCategory::invoice, inDays(0)),
                                          file(u"Power 2.pdf"_s, FileCategory::invoice, inDays(-30)),
                                          file(u"Bank.pdf"_s, FileCategory::bankStatement, inDays(1))})));
}

TEST_F(BillsCard, DueWindowUrgencyFigureAndRelevance)
{
    // The window runs from 3 days overdue to 30 days ahead, both included. Up to 3 days ahead a
    // paper is urgent and gives relevance 1.3, up to 14 days 1.0, and up to 30 days 0.7. The
    // figure counts papers up to 14 days ahead, overdue ones among them. Rows on both sides of
    // each limit pin it down, such as 3 and 4, 14 and 15, 30 and 31.
    const struct
    {
        int days;
        const char *detail; // nullptr: no card
        bool urgent;
        const char *figure;
        double relevance;
    } rows[] = {
        {-4, nullptr, false, "", 0},
        {-3, "Due 3 days ago", true, "1", 1.3},
        {-1, "Due yesterday", true, "1", 1.3},
        {0, "Due today", true, "1", 1.3},
        {1, "Due tomorrow", true, "1", 1.3},
        {3, "Due in 3 days", true, "1", 1.3},
        {4, "Due in 4 days", false, "1", 1.0},
        {14, "Due in 14 days", false, "1", 1.0},
        {15, "Due in 15 days", false, "0", 0.7},
        {30, "Due in 30 days", false, "0", 0.7},
        {31, nullptr, false, "", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.days);
        const InsightFile paper = due(u"Water.pdf"_s, row.days);
        const std::optional<Insight> card = Insights::bills(context({paper}));
        if (!row.detail) {
            EXPECT_FALSE(card);
            continue;
        }
        ASSERT_TRUE(card);
        EXPECT_EQ(card->kind, InsightKind::bills);
        ASSERT_EQ(sectionTitles(*card), QStringList{u"Due soon"_s});
        EXPECT_EQ(card->sections[0].note, u"the next 30 days"_s);
        const Insight::Row &shown = card->sections[0].rows.at(0);
        // With no vendor known, the title is the file name without its extension.
        EXPECT_EQ(shown.title, u"Water"_s);
        EXPECT_EQ(shown.detail, QString::fromUtf8(row.detail));
        EXPECT_EQ(shown.value, QString());
        EXPECT_EQ(shown.urgent, row.urgent);
        EXPECT_EQ(shown.date, paper.details->due);
        EXPECT_FALSE(shown.fraction);
        EXPECT_EQ(shown.files, QList<FileUrl>{paper.url});
        EXPECT_EQ(card->figure, QString::fromUtf8(row.figure));
        // Compared exactly, as the same decimal literals give the same doubles; a relevance
        // computed by arithmetic might need a tolerance.
        EXPECT_EQ(card->relevance, row.relevance);
        EXPECT_TRUE(card->months.isEmpty());
        EXPECT_EQ(card->monthUnit, Insight::MonthUnit(Insight::MonthUnit::count));
        EXPECT_EQ(card->files, QList<FileUrl>{paper.url});
        // Overdue papers count in neither the line nor the first small figure.
        const bool upcoming = row.days >= 0;
        // A paper 3 days overdue therefore shows figure 1 beside a small figure of 0.
        EXPECT_EQ(card->minis.at(0).value, upcoming ? u"1"_s : u"0"_s);
        // Dropping the first four characters, "Due ", lets the row's own words be reused: "Due in
        // 4 days" becomes "Next: Water, due in 4 days." An overdue paper alone leaves nothing to
        // come next, so the line speaks of recurring bills, of which there are 0.
        EXPECT_EQ(card->line, upcoming ? u"Next: Water, due "_s + shown.detail.mid(4) + u"."_s
                                       : u"0 bills come back regularly; how each compares with the last is inside."_s);
    }
}

TEST_F(BillsCard, OnlyInvoicesBankStatementsAndTaxPapersFallDue)
{
    // A file with no category at all is among the rows and must not fall due either.
    const struct
    {
        std::optional<FileCategory> category;
        bool due;
    } rows[] = {
        {FileCategory::invoice, true},  {FileCategory::bankStatement, true}, {FileCategory::taxDocument, true},
        {FileCategory::receipt, false}, {FileCategory::contract, false},     {std::nullopt, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.category ? row.category->rawValue().toStdString() : "none");
        const InsightFile paper =
            file(u"Paper.pdf"_s, row.category, inDays(-2), KeyDetails{.vendor = u"Acme"_s, .due = inDays(5)});
        // One paper can't form a recurring group, so whether there is a card depends on the due
        // date being accepted and nothing else.
        EXPECT_EQ(Insights::bills(context({paper})).has_value(), row.due);
    }
}

TEST_F(BillsCard, FigureLabelCountsTheFortnight)
{
    // Both papers lie inside the 30 days but beyond the 14, so the card exists with a figure of 0,
    // and 0 takes the plural label.
    const std::optional<Insight> later = Insights::bills(context({due(u"A.pdf"_s, 20), due(u"B.pdf"_s, 25)}));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->figure, u"0"_s);
    EXPECT_EQ(later->figureLabel, u"bills due in the next two weeks"_s);
    EXPECT_EQ(later->relevance, 0.7);

    // Only the paper at 5 days counts, giving the singular label. The relevance follows the nearer
    // paper, 1.0, not the 0.7 of the one at 25 days.
    const std::optional<Insight> one = Insights::bills(context({due(u"A.pdf"_s, 5), due(u"B.pdf"_s, 25)}));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->figure, u"1"_s);
    EXPECT_EQ(one->figureLabel, u"bill due in the next two weeks"_s);
    EXPECT_EQ(one->relevance, 1.0);

    // Both papers fall within the fortnight, and the one at 2 days is urgent, which lifts the
    // whole card to 1.3.
    const std::optional<Insight> two = Insights::bills(context({due(u"A.pdf"_s, 2), due(u"B.pdf"_s, 9)}));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->figure, u"2"_s);
    EXPECT_EQ(two->figureLabel, u"bills due in the next two weeks"_s);
    EXPECT_EQ(two->relevance, 1.3);
}

TEST_F(BillsCard, RowsByDueDateAndTheNextPaperInTheLine)
{
    InsightFile power = due(u"Power.pdf"_s, 3, u"€54.20"_s, 54.2, u"EUR"_s);
    power.details->vendor = u"Acme Power"_s;
    InsightFile water = due(u"Water.pdf"_s, 1);
    // The doubled space and small letters are deliberate: the card must show this vendor as "Water
    // Board".
    water.details->vendor = u"water  board"_s;
    InsightFile phone = due(u"Phone.pdf"_s, -2, u"€20"_s, 20, u"EUR"_s);
    phone.details->vendor = u"Phonely"_s;

    // Given in the order 3, 1 and -2 days, so the expected titles can only come from sorting by
    // due date.
    const std::optional<Insight> card = Insights::bills(context({power, water, phone}));
    ASSERT_TRUE(card);
    EXPECT_EQ(titlesOf(card->sections[0]), (QStringList{u"Phonely"_s, u"Water Board"_s, u"Acme Power"_s}));
    EXPECT_EQ(card->sections[0].rows[2].value, u"€54.20"_s);
    // The overdue phone bill heads the rows but is passed over here, since the line names the
    // nearest paper still to come. Water has no amount, so none appears.
    EXPECT_EQ(card->line, u"Next: Water Board, due tomorrow."_s);
    EXPECT_EQ(card->files, (QList<FileUrl>{phone.url, water.url, power.url}));

    // With Water left out, Power comes next, and its amount is placed between the payee and the
    // due date.
    const std::optional<Insight> withAmount = Insights::bills(context({power, phone}));
    ASSERT_TRUE(withAmount);
    EXPECT_EQ(withAmount->line, u"Next: Acme Power, €54.20, due in 3 days."_s);
}

TEST_F(BillsCard, FirstSmallFigureSumsOneCurrencyElseCounts)
{
    // The sum needs a value on each paper and no more than one known currency. A paper without a
    // currency joins the one the others share, so 10 + 20 + 5 gives €35. With two currencies, a
    // missing value or no currency at all, the papers are counted instead. A whole sum drops its
    // decimals: 10.25 + 20.75 gives £31.
    const struct
    {
        const char *name;
        QList<std::pair<std::optional<double>, std::optional<QString>>> papers;
        const char *value;
    } rows[] = {
        {"one currency", {{10, u"EUR"_s}, {20.5, u"EUR"_s}}, "€30.50"},
        {"whole sum", {{10.25, u"GBP"_s}, {20.75, u"GBP"_s}}, "£31"},
        {"two currencies", {{10, u"EUR"_s}, {20, u"EUR"_s}, {5, u"USD"_s}}, "3"},
        {"one without currency", {{10, u"EUR"_s}, {20, u"EUR"_s}, {5, std::nullopt}}, "€35"},
        {"one without value", {{10, u"EUR"_s}, {std::nullopt, u"EUR"_s}}, "2"},
        {"no currency at all", {{10, std::nullopt}, {20, std::nullopt}}, "2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // This overdue paper must stay out of both the sum and the count; were it included, the
        // first case would give €129.50 and the third 4.
        QList<InsightFile> files{due(u"Overdue.pdf"_s, -1, u"€99"_s, 99, u"EUR"_s)};
        for (const auto &[value, currency] : row.papers) {
            // The overdue paper is already in the list, so the days run 2, 3, 4: distinct names,
            // and due dates inside the window.
            const int days = int(files.size()) + 1;
            files.append(due(u"Paper %1.pdf"_s.arg(days), days, std::nullopt, value, currency));
        }
        const std::optional<Insight> card = Insights::bills(context(files));
        ASSERT_TRUE(card);
        ASSERT_EQ(card->minis.size(), 2);
        EXPECT_EQ(card->minis[0].value, QString::fromUtf8(row.value));
        EXPECT_EQ(card->minis[0].label, u"due in the next 30 days"_s);
        // These papers carry no vendor and no two share a title, so no payee recurs.
        EXPECT_EQ(card->minis[1].value, u"0"_s);
        EXPECT_EQ(card->minis[1].label, u"bills come back"_s);
    }
}

TEST_F(BillsCard, RecurringPayeeComparesLatestWithPrevious)
{
    // The change is measured against the previous bill: 40 to 50 is 10/40, or 25% more, while 50
    // to 40 is 10/50, or 20% less. From 50.00 to 50.20 is 0.4%, which counts as the same. A
    // previous bill of zero gives no base for a percentage and another currency can't be compared,
    // so those rows keep the count alone.
    const struct
    {
        const char *name;
        double previous;
        double latest;
        std::optional<QString> previousCurrency;
        const char *detail;
    } rows[] = {
        {"within half a percent", 50.00, 50.20, u"EUR"_s, "2 bills · the same as last time"},
        {"more", 40, 50, u"EUR"_s, "2 bills · 25% more than last time"},
        {"less", 50, 40, u"EUR"_s, "2 bills · 20% less than last time"},
        {"previous of zero", 0, 50, u"EUR"_s, "2 bills"},
        {"other currency", 40, 50, u"USD"_s, "2 bills"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The latest bill stands first in the folder: the paper dates decide, not the order.
        const InsightFile latest = bill(u"Latest.pdf"_s, u"Acme Power"_s, row.latest, 3);
        // Only this bill's currency varies, the latest one being in euros by default. Its amount
        // text shows a euro sign even in the dollar case, so the comparison must go by the
        // currency field.
        const InsightFile previous = bill(u"Previous.pdf"_s, u"Acme Power"_s, row.previous, 33, row.previousCurrency);
        const std::optional<Insight> card = Insights::bills(context({latest, previous}));
        ASSERT_TRUE(card);
        ASSERT_EQ(sectionTitles(*card), QStringList{u"Bills that come back"_s});
        EXPECT_EQ(card->sections[0].note, u"latest first"_s);
        const Insight::Row &shown = card->sections[0].rows.at(0);
        EXPECT_EQ(shown.title, u"Acme Power"_s);
        EXPECT_EQ(shown.detail, QString::fromUtf8(row.detail));
        // The amount is repeated as the paper has it, not formatted anew from the value.
        EXPECT_EQ(shown.value, latest.details->amount);
        EXPECT_EQ(shown.date, latest.details->date);
        EXPECT_FALSE(shown.urgent);
        // Within a row the files run from the latest bill back, whatever their order in the
        // folder.
        EXPECT_EQ(shown.files, (QList<FileUrl>{latest.url, previous.url}));
    }
}

TEST_F(BillsCard, BothWithoutCurrencyCompareAndThreeBillsCount)
{
    // The bills are 70, 10 and 40 days old, so 112 is the latest and 100 the one before it: 12%
    // more. Two missing currencies count as equal, unlike a missing value, which would keep a bill
    // out of the group.
    const std::optional<Insight> card = Insights::bills(
        context({bill(u"1.pdf"_s, u"Acme"_s, 100, 70, std::nullopt), bill(u"3.pdf"_s, u"Acme"_s, 112, 10, std::nullopt),
                 bill(u"2.pdf"_s, u"Acme"_s, 100, 40, std::nullopt)}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->sections[0].rows.at(0).detail, u"3 bills · 12% more than last time"_s);
}

TEST_F(BillsCard, OnlyRecurringPayees)
{
    // Vendors that name no payee group by title: "Invoice" is a heading.
    const InsightFile first = file(u"2025-01-05 Electricity bill.pdf"_s, FileCategory::invoice, inDays(-60),
                                   KeyDetails{.vendor = u"Invoice"_s, .value = 70});
    // Its title matches the first bill's once the leading date is removed, which is what brings
    // the two together. Neither has a date on the paper, so their file dates order them.
    const InsightFile second = file(u"2025-02-05 Electricity bill.pdf"_s, FileCategory::invoice, inDays(-30),
                                    KeyDetails{.vendor = u"Invoice"_s, .value = 70});
    // The two spellings of this vendor must form one group, shown as "Gas Co".
    const InsightFile gas = bill(u"Gas.pdf"_s, u"gas co"_s, 30, 5);
    const InsightFile gasBefore = bill(u"Gas 2.pdf"_s, u"Gas Co"_s, 30, 35);
    // A single bill, a receipt and an invoice without amount make no group.
    const InsightFile once = bill(u"Once.pdf"_s, u"Once Ltd"_s, 30, 2);
    // Shares its vendor with the single bill, as does the paper without an amount below, so a rule
    // that counted papers by vendor alone would wrongly find three bills here.
    InsightFile receipt = bill(u"Receipt.pdf"_s, u"Once Ltd"_s, 30, 2);
    receipt.category = FileCategory::receipt;
    const InsightFile unvalued =
        file(u"Unvalued.pdf"_s, FileCategory::invoice, inDays(-3), KeyDetails{.vendor = u"Once Ltd"_s});

    // The groups are interleaved, so no payee's papers stand together in the input.
    const std::optional<Insight> card =
        Insights::bills(context({first, gas, once, receipt, second, unvalued, gasBefore}));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList{u"Bills that come back"_s});
    // Newest latest bill first.
    EXPECT_EQ(titlesOf(card->sections[0]), (QStringList{u"Gas Co"_s, u"Electricity bill"_s}));
    EXPECT_EQ(card->sections[0].rows[1].detail, u"2 bills · the same as last time"_s);
    // The row shows the amount's text, and these papers have only a numeric value. The 70s still
    // serve the comparison in the line above.
    EXPECT_EQ(card->sections[0].rows[1].value, QString());
    // With no date on the paper, the row falls back to the file's own date.
    EXPECT_EQ(card->sections[0].rows[1].date, second.date);
    EXPECT_EQ(card->figure, u"0"_s);
    // The relevance of a card with nothing due, below the 0.7 of a paper due late in the window.
    EXPECT_EQ(card->relevance, 0.5);
    EXPECT_EQ(card->line, u"2 bills come back regularly; how each compares with the last is inside."_s);
    EXPECT_EQ(minisOf(*card), (QList<std::pair<QString, QString>>{{u"0"_s, u"due in the next 30 days"_s},
                                                                  {u"2"_s, u"bills come back"_s}}));
    // Payees in text order, each one's bills in the folder's order.
    EXPECT_EQ(card->files, (QList<FileUrl>{first.url, second.url, gas.url, gasBefore.url}));
}

TEST_F(BillsCard, DuePaperOfARecurringPayeeStandsTwiceInFiles)
{
    InsightFile latest = bill(u"Latest.pdf"_s, u"Acme"_s, 60, 3);
    // Gives the latest bill a due date on top of its vendor and value, so that one paper enters
    // both sections.
    latest.details->due = inDays(10);
    const InsightFile previous = bill(u"Previous.pdf"_s, u"Acme"_s, 50, 33);
    const std::optional<Insight> card = Insights::bills(context({latest, previous}));
    ASSERT_TRUE(card);
    EXPECT_EQ(sectionTitles(*card), (QStringList{u"Due soon"_s, u"Bills that come back"_s}));
    // The due papers come first and the recurring payees' bills after them, without removing
    // repeats. Code reading this list can't take its length as the number of different papers.
    EXPECT_EQ(card->files, (QList<FileUrl>{latest.url, latest.url, previous.url}));
    EXPECT_EQ(card->line, u"Next: Acme, €60.00, due in 10 days."_s);
    // The sum is formatted anew and drops the decimals, €60, while the line above repeats the
    // paper's own €60.00. One recurring payee takes the singular label.
    EXPECT_EQ(minisOf(*card), (QList<std::pair<QString, QString>>{{u"€60"_s, u"due in the next 30 days"_s},
                                                                  {u"1"_s, u"bill comes back"_s}}));
    EXPECT_EQ(card->relevance, 1.0);
}

TEST_F(BillsCardInAmerica, MoneyAndPercentInTheUsersLocale)
{
    // The sum 1000 + 234.5 is formatted for the locale with two decimals, $1,234.50, whereas the
    // line quotes the first paper's "$1,000" unchanged.
    const std::optional<Insight> dollars = Insights::bills(
        context({due(u"A.pdf"_s, 2, u"$1,000"_s, 1000, u"USD"_s), due(u"B.pdf"_s, 4, u"$234.5"_s, 234.5, u"USD"_s)}));
    ASSERT_TRUE(dollars);
    EXPECT_EQ(dollars->minis[0].value, u"$1,234.50"_s);
    EXPECT_EQ(dollars->line, u"Next: A, $1,000, due in 2 days."_s);

    // A currency foreign to the locale keeps its own sign, and the whole sum of 2,500 again has no
    // decimals.
    const std::optional<Insight> rupees = Insights::bills(
        context({due(u"A.pdf"_s, 2, std::nullopt, 1500, u"INR"_s), due(u"B.pdf"_s, 4, std::nullopt, 1000, u"INR"_s)}));
    ASSERT_TRUE(rupees);
    EXPECT_EQ(rupees->minis[0].value, u"₹2,500"_s);

    // The change is 333/1000, or 33.3%, shown as a whole 33%.
    const std::optional<Insight> recurring =
        Insights::bills(context({bill(u"1.pdf"_s, u"Acme"_s, 1000, 40), bill(u"2.pdf"_s, u"Acme"_s, 1333, 10)}));
    ASSERT_TRUE(recurring);
    EXPECT_EQ(recurring->sections[0].rows[0].detail, u"2 bills · 33% more than last time"_s);
}

TEST_F(BillsCard, DollarsAreMarkedInBritain)
{
    const std::optional<Insight> card = Insights::bills(
        context({due(u"A.pdf"_s, 2, std::nullopt, 1000, u"USD"_s), due(u"B.pdf"_s, 4, std::nullopt, 234.5, u"USD"_s)}));
    ASSERT_TRUE(card);
    // The same two dollar values as in the American test, but under the British locale the sign
    // carries its country.
    EXPECT_EQ(card->minis[0].value, u"US$1,234.50"_s);
}

} // namespace
