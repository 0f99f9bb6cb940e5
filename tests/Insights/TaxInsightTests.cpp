// The tax papers card and the tax year of a file: marks in names, dates, the years' order and missing papers.
#include "CardFiles.h"
#include "Insights/TaxInsight.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the tax papers card. The tests build papers with paper() and pass them to
// Insights::tax() with either context(), whose day is in March 2025 and so out of season, or
// inJuly(), which differs in the date it gives as now.
class TaxCard : public CardTest
{
protected:
    // Without a suggested name the file's own name is the one read for marks and titles, so most
    // tests pass just a name and a date.
    static InsightFile paper(const QString &name, QDateTime date, std::optional<QString> suggested = std::nullopt)
    {
        InsightFile made = file(name, FileCategory::taxDocument, std::move(date));
        made.suggestedName = std::move(suggested);
        return made;
    }
    // Now in July, the season of Indian returns.
    Insights::Context inJuly(QList<InsightFile> files) const { return {std::move(files), at(2025, 7, 10), calendar}; }
};

// Each row gives one file and the year it must get. A mark in the name comes first. Without one
// the date decides, and the flag chooses between a calendar year and a financial year starting on
// 1 April.
TEST_F(TaxCard, TaxYearOfAFile)
{
    // Many rows carry a date that disagrees with the mark, so a result taken from the date by
    // mistake would fail. "Return AY 2025-26" is dated 2020 and must still give FY 2024-25, as an
    // assessment year follows its financial year by one.
    const struct
    {
        const char *name;
        const char *suggested;
        QDateTime date;
        // Matters just for names without a mark: 15 March 2024 is "2024" when false and "FY
        // 2023-24" when true. Marked names give a financial year even when it is false.
        bool indian;
        // The second year is written with two digits however the name spells it, also across the
        // century: "FY 1999-2000" becomes "FY 1999-00".
        const char *year;
    } rows[] = {
        {"Form 16 FY 2023-24.pdf", nullptr, at(2025, 1, 1), false, "FY 2023-24"},
        {"statement fy2024-2025.pdf", nullptr, at(2020, 1, 1), false, "FY 2024-25"},
        {"Proof fy 2024 - 25.pdf", nullptr, at(2020, 1, 1), false, "FY 2024-25"},
        {"Old FY 1999-2000.pdf", nullptr, at(2020, 1, 1), false, "FY 1999-00"},
        {"Return AY 2025-26.pdf", nullptr, at(2020, 1, 1), false, "FY 2024-25"},
        {"return ay2000-01.pdf", nullptr, at(2020, 1, 1), false, "FY 1999-00"},
        // Unicode digits are digits.
        {"Form FY ٢٠٢٤-٢٥.pdf", nullptr, at(2020, 1, 1), false, "FY 2024-25"},
        // A financial-year mark wins over an assessment-year one, wherever it stands.
        {"AY 2030-31 FY 2024-25.pdf", nullptr, at(2020, 1, 1), false, "FY 2024-25"},
        // "FY" inside a word is no mark.
        {"MYFY 2024-25.pdf", nullptr, at(2023, 5, 1), false, "2023"},
        {"Payslip.pdf", nullptr, at(2024, 3, 15), false, "2024"},
        {"Payslip.pdf", nullptr, at(2024, 3, 15), true, "FY 2023-24"},
        {"Payslip.pdf", nullptr, at(2024, 4, 1), true, "FY 2024-25"},
        // Half past midnight on 1 April in London is still 31 March in UTC.
        {"Payslip.pdf", nullptr, at(2024, 4, 1, QTime(0, 30)), true, "FY 2024-25"},
        {"Payslip.pdf", nullptr, at(2024, 3, 31, QTime(23, 59)), true, "FY 2023-24"},
        {"Payslip.pdf", nullptr, at(2000, 1, 10), true, "FY 1999-00"},
        // The proposed name is read, not the file's own; its extension is dropped first.
        {"scan001.pdf", "Tax proof AY 2024-25.pdf", at(2020, 6, 1), false, "FY 2023-24"},
        {"Tax FY 2022-23.pdf", "Tax proof.pdf", at(2020, 6, 1), true, "FY 2020-21"},
        {"Notes.FY 2022-23", nullptr, at(2021, 6, 1), false, "2021"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A null pointer must become an empty optional, not an empty string, because a proposed
        // name that is present replaces the file's own name.
        const auto suggested =
            row.suggested ? std::optional<QString>(QString::fromUtf8(row.suggested)) : std::optional<QString>();
        EXPECT_EQ(Insights::taxYear(paper(QString::fromUtf8(row.name), row.date, suggested), calendar, row.indian),
                  QString::fromUtf8(row.year));
    }
}

// No name here has a mark, so both papers fall in calendar year 2024, though 1 April lies between
// their dates and would part them in financial years.
TEST_F(TaxCard, TwoPapersMakeACard)
{
    const InsightFile march = paper(u"Rent receipt.pdf"_s, at(2024, 3, 15));
    const InsightFile may = paper(u"Donation.pdf"_s, at(2024, 5, 1));
    EXPECT_FALSE(Insights::tax(context({march})));
    // Other kinds are not tax papers.
    EXPECT_FALSE(Insights::tax(context({march, file(u"Bill.pdf"_s, FileCategory::invoice, at(2024, 5, 1))})));

    // Passed with the later paper last: the rows come out as Donation, Rent receipt, while the
    // card's file list keeps the order given here.
    const std::optional<Insight> card = Insights::tax(context({march, may}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, InsightKind::tax);
    EXPECT_EQ(card->figure, u"2"_s);
    EXPECT_EQ(card->figureLabel, u"tax papers for 2024"_s);
    EXPECT_EQ(card->line, u"Donation, Rent receipt."_s);
    ASSERT_EQ(card->sections.size(), 1);
    EXPECT_EQ(card->sections[0].title, u"2024"_s);
    EXPECT_EQ(card->sections[0].note, u"2 papers"_s);
    EXPECT_EQ(card->sections[0].rows,
              (QList<Insight::Row>{
                  {u"Donation"_s, QString(), u"1 May 2024"_s, std::nullopt, may.date, false, {may.url}},
                  {u"Rent receipt"_s, QString(), u"15 Mar 2024"_s, std::nullopt, march.date, false, {march.url}}}));
    // The first figure counts years and the second counts papers over all years, unlike the card's
    // own figure, which covers the latest year.
    EXPECT_EQ(minisOf(*card), (QList<std::pair<QString, QString>>{{u"1"_s, u"year"_s}, {u"2"_s, u"papers in all"_s}}));
    EXPECT_EQ(card->files, (QList<FileUrl>{march.url, may.url}));
    EXPECT_TRUE(card->months.isEmpty());
    // Two papers add 0.02 to the base of 0.45. EXPECT_EQ compares doubles exactly, so the value is
    // written as the sum of its two terms.
    EXPECT_EQ(card->relevance, 0.02 + 0.45);
}

// A single mark changes how the unmarked papers are grouped too: 15 March 2024 goes to FY 2023-24
// and 1 May 2024 to FY 2024-25, where calendar years would have kept them together.
TEST_F(TaxCard, OneMarkedNameTurnsEveryPaperToFinancialYears)
{
    const InsightFile march = paper(u"Rent receipt.pdf"_s, at(2024, 3, 15));
    const InsightFile may = paper(u"Donation.pdf"_s, at(2024, 5, 1));
    // The mark stands in the proposed name alone. AY 2024-25 means FY 2023-24, although the file's
    // date of 1 February 2025 would by itself give FY 2024-25.
    const InsightFile marked = paper(u"scan.pdf"_s, at(2025, 2, 1), u"Investment proof AY 2024-25.pdf"_s);
    const std::optional<Insight> card = Insights::tax(context({march, may, marked}));
    ASSERT_TRUE(card);
    // Only Donation is in the latest year, so the figure is 1 and its label takes the singular,
    // while the card holds three papers.
    EXPECT_EQ(card->figure, u"1"_s);
    EXPECT_EQ(card->figureLabel, u"tax paper for FY 2024-25"_s);
    EXPECT_EQ(card->line, u"Donation."_s);
    ASSERT_EQ(sectionTitles(*card), (QStringList{u"FY 2024-25"_s, u"FY 2023-24"_s}));
    EXPECT_EQ(card->sections[0].note, u"1 paper"_s);
    EXPECT_EQ(card->sections[1].note, u"2 papers"_s);
    // The title keeps its assessment-year mark as written, even under the heading of the financial
    // year before it.
    EXPECT_EQ(titlesOf(card->sections[1]), (QStringList{u"Investment proof AY 2024-25"_s, u"Rent receipt"_s}));
    EXPECT_EQ(minisOf(*card), (QList<std::pair<QString, QString>>{{u"2"_s, u"years"_s}, {u"3"_s, u"papers in all"_s}}));
}

TEST_F(TaxCard, YearsLatestFirstWhateverTheFileOrder)
{
    // The years come in as 2019, 2023, 2021, 2023, neither rising nor falling, so the order of the
    // sections can't be an accident of the input. The two papers of 2023 are apart in the list and
    // must still share a section.
    const std::optional<Insight> card =
        Insights::tax(context({paper(u"A.pdf"_s, at(2019, 6, 1)), paper(u"B.pdf"_s, at(2023, 6, 1)),
                               paper(u"C.pdf"_s, at(2021, 6, 1)), paper(u"D.pdf"_s, at(2023, 1, 1))}));
    ASSERT_TRUE(card);
    EXPECT_EQ(sectionTitles(*card), (QStringList{u"2023"_s, u"2021"_s, u"2019"_s}));
    EXPECT_EQ(titlesOf(card->sections[0]), (QStringList{u"B"_s, u"D"_s}));
    EXPECT_EQ(card->figureLabel, u"tax papers for 2023"_s);
}

// When the latest financial year has a Form 16, the card names the companion papers that are
// absent: Form 26AS and the ITR acknowledgement. The rows try the title matching: case doesn't
// matter, "Form 16" may end the title, and "Form 160" is not a Form 16.
TEST_F(TaxCard, PapersUsuallyFiledWithForm16)
{
    const struct
    {
        const char *name;
        QStringList titles; // the latest year's papers, all dated in FY 2024-25
        // The sentence drops a bare year range, so "Form 26AS 2024-25" reads "Form 26AS", but
        // keeps one that follows FY. Absent papers go in a second sentence, which is left out when
        // there are none.
        const char *line;
        QStringList missing;
    } rows[] = {
        {"acknowledgement missing",
         {u"Form 16 FY 2024-25"_s, u"Form 26AS 2024-25"_s},
         "Form 16 FY 2024-25, Form 26AS. Not here yet: ITR acknowledgement.",
         {u"ITR acknowledgement"_s}},
        {"ITR V counts",
         {u"Form 16 FY 2024-25"_s, u"Form 26AS 2024-25"_s, u"ITR V 2024-25"_s},
         "Form 16 FY 2024-25, Form 26AS, ITR V.",
         {}},
        {"ITR-V does not",
         {u"Form 16 FY 2024-25"_s, u"Form 26AS 2024-25"_s, u"ITR-V 2024-25"_s},
         "Form 16 FY 2024-25, Form 26AS, ITR-V. Not here yet: ITR acknowledgement.",
         {u"ITR acknowledgement"_s}},
        {"two missing",
         {u"form 16 FY 2024-25"_s, u"Rent receipt"_s},
         "Rent receipt, form 16 FY 2024-25. Not here yet: Form 26AS, ITR acknowledgement.",
         {u"Form 26AS"_s, u"ITR acknowledgement"_s}},
        {"bare Form 16 title",
         {u"Form 16"_s, u"ITR acknowledgement"_s},
         "Form 16, ITR acknowledgement. Not here yet: Form 26AS.",
         {u"Form 26AS"_s}},
        {"no Form 16", {u"Form 160 FY 2024-25"_s, u"Rent receipt"_s}, "Form 160 FY 2024-25, Rent receipt.", {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // August 2024 lies in FY 2024-25, so titles without a mark, such as "Rent receipt", join
        // the marked ones in the latest year.
        QList<InsightFile> papers;
        for (const QString &title : row.titles)
            papers.append(paper(title + u".pdf"_s, at(2024, 8, 1)));
        // An earlier marked year, so that financial years are in use.
        papers.append(paper(u"Form 16 FY 2023-24.pdf"_s, at(2023, 8, 1)));
        const std::optional<Insight> card = Insights::tax(context(papers));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->line, QString::fromUtf8(row.line));
        // With nothing to report there is no "Not here yet" section at all, rather than an empty
        // one. The "no Form 16" row also shows that the Form 16 of the earlier year doesn't start
        // the check.
        if (row.missing.isEmpty()) {
            EXPECT_EQ(sectionTitles(*card), (QStringList{u"FY 2024-25"_s, u"FY 2023-24"_s}));
            continue;
        }
        // The absent papers stand before the years. This is an assertion because the lines below
        // index the first section.
        ASSERT_EQ(sectionTitles(*card), (QStringList{u"Not here yet"_s, u"FY 2024-25"_s, u"FY 2023-24"_s}));
        EXPECT_EQ(card->sections[0].note, u"FY 2024-25"_s);
        QList<Insight::Row> expected;
        // An absent paper has no file behind it, so its row has no value, date or link, just the
        // name and the reason.
        for (const QString &name : row.missing)
            expected.append({name, u"Usually filed with Form 16"_s, QString(), std::nullopt, std::nullopt, false, {}});
        EXPECT_EQ(card->sections[0].rows, expected);
    }
}

TEST_F(TaxCard, CalendarYearsReportNothingMissing)
{
    // A bare "2024" is not a financial-year mark, so calendar years stay in use. The Form 16 then
    // asks for no companions, although Form 26AS and the acknowledgement are both absent.
    const std::optional<Insight> card =
        Insights::tax(context({paper(u"Form 16 2024.pdf"_s, at(2024, 8, 1)), paper(u"Other.pdf"_s, at(2024, 9, 1))}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->line, u"Form 16 2024, Other."_s);
    EXPECT_EQ(sectionTitles(*card), QStringList{u"2024"_s});
}

TEST_F(TaxCard, SentenceOfManyPapers)
{
    QList<InsightFile> papers;
    // All five share one date, which leaves the title to order them. Capitals sort before small
    // letters, so "alpha" comes after "Echo".
    for (const QString &title : {u"Echo"_s, u"Delta"_s, u"alpha"_s, u"Charlie"_s, u"Bravo"_s})
        papers.append(paper(title + u".pdf"_s, at(2024, 8, 1)));
    papers.append(paper(u"Old.pdf"_s, at(2020, 8, 1)));
    const std::optional<Insight> card = Insights::tax(context(papers));
    ASSERT_TRUE(card);
    // Two titles are named and the other three counted. The paper of 2020 belongs to an earlier
    // year and is not among the "3 more".
    EXPECT_EQ(card->line, u"Bravo, Charlie and 3 more."_s);
    EXPECT_EQ(titlesOf(card->sections[0]), (QStringList{u"Bravo"_s, u"Charlie"_s, u"Delta"_s, u"Echo"_s, u"alpha"_s}));
    EXPECT_EQ(card->figure, u"5"_s);
}

// Relevance is a part for the number of papers plus a part for the season. The season's part is
// 0.8 in June and July when financial years are in use, and 0.45 otherwise.
TEST_F(TaxCard, RelevanceRisesInJuneAndJulyForFinancialYears)
{
    QList<InsightFile> financial;
    QList<InsightFile> plain;
    // Twenty papers at 0.01 each would add 0.2, so this number shows the cap of 0.1. Three papers
    // stay below it and add 0.03.
    for (int index = 0; index < 20; ++index) {
        financial.append(paper(u"Proof %1 FY 2024-25.pdf"_s.arg(index), at(2024, 8, 1)));
        plain.append(paper(u"Proof %1.pdf"_s.arg(index), at(2024, 8, 1)));
    }
    EXPECT_EQ(Insights::tax(inJuly(financial))->relevance, 0.1 + 0.8);
    // July alone is not enough: the same dates without a mark leave calendar years in use and the
    // lower base.
    EXPECT_EQ(Insights::tax(inJuly(plain))->relevance, 0.1 + 0.45);
    EXPECT_EQ(Insights::tax(context(financial))->relevance, 0.1 + 0.45);
    EXPECT_EQ(Insights::tax(context(financial.first(3)))->relevance, 0.03 + 0.45);

    // June begins at midnight in London, an hour before it does in UTC.
    const Insights::Context firstOfJune(financial.first(2), at(2025, 6, 1, QTime(0, 30)), calendar);
    EXPECT_EQ(Insights::tax(firstOfJune)->relevance, 0.02 + 0.8);
    // The last evening of July still counts as the season, and the last evening of May, below,
    // doesn't yet.
    const Insights::Context endOfJuly(financial.first(2), at(2025, 7, 31, QTime(23, 30)), calendar);
    EXPECT_EQ(Insights::tax(endOfJuly)->relevance, 0.02 + 0.8);
    const Insights::Context lastOfMay(financial.first(2), at(2025, 5, 31, QTime(23, 30)), calendar);
    EXPECT_EQ(Insights::tax(lastOfMay)->relevance, 0.02 + 0.45);
}

} // namespace
