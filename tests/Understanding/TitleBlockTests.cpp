// Short titles of decks, sheets and papers completed from the title blocks their texts open with.
#include "Understanding/SampleFiles.h"
#include "Understanding/TitleBlock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::contentOf;
using pellam::test::factsOf;

namespace {

// Stands in for a photo whose text was read from a page. The paper flag separates the two
// IMG_2041.jpg cases: with it "Chez Nous" gains "dinner menu", without it the same text leaves the
// title alone.
FileContent photographedPage(const QString &text)
{
    FileContent content = contentOf(text);
    content.paper = true;
    return content;
}

} // namespace

// Each case passes a short title, the file's facts, its content and its category to
// TitleBlock::completed. The result is either a fuller title built from the opening lines or the
// given title unchanged, so the cases whose title equals the expected text matter as much as the
// others: they show when the block must not interfere.
TEST(TitleBlock, CompletesTitlesFromTheBlock)
{
    const struct
    {
        const char *what;
        QString name;
        FileContent content;
        // The category helps decide whether the block is used at all. The same syllabus text
        // completes the title of a study material but leaves that of an invoice untouched.
        FileCategory category;
        // The given title, then the completed one. "Robots" occurs nowhere in its deck's text, so
        // the block replaces it, while "Household groceries" stays because "Groceries" stands
        // further down. After an organisation a third line is added only if it is a period:
        // "FY24-25" is, "Prepared by the office" is not.
        QString title, expected;
    } cases[] = {
        {"slides: title found nowhere", u"deck.pptx"_s, contentOf(u"Acme Robotics\nInvestor pitch deck\nMarch"_s),
         FileCategory::presentation, u"Robots"_s, u"Acme Robotics investor pitch deck"_s},
        {"subtitle after the first line", u"deck.pptx"_s, contentOf(u"Acme Robotics\nInvestor pitch deck"_s),
         FileCategory::presentation, u"Acme Robotics"_s, u"Acme Robotics investor pitch deck"_s},
        {"title taken from the second line", u"deck.pptx"_s, contentOf(u"Acme Corp\nPitch deck"_s),
         FileCategory::presentation, u"Pitch deck"_s, u"Acme Corp pitch deck"_s},
        {"long second line with a colon", u"qbr.pptx"_s, contentOf(u"Acme Corp\nQuarterly review: sales and margins"_s),
         FileCategory::presentation, u"Acme Corp"_s, u"Quarterly review - sales and margins"_s},
        {"welcome line", u"intro.odp"_s, contentOf(u"Welcome to: Northwind!\nOnboarding · HR team"_s),
         FileCategory::presentation, u"Northwind"_s, u"Northwind onboarding"_s},
        {"no kind word below", u"plan.key"_s, contentOf(u"Launch plan\nQ3 2024"_s), FileCategory::presentation,
         u"Launch plan"_s, u"Launch plan"_s},
        {"period on the first line", u"sales.xlsx"_s, contentOf(u"Sales Report FY24\nRegion totals"_s),
         FileCategory::spreadsheet, u"Sales report"_s, u"Sales Report FY24"_s},
        {"period already in the title", u"sales.xlsx"_s, contentOf(u"Sales Report FY24\nRegion totals"_s),
         FileCategory::spreadsheet, u"Sales report fy24"_s, u"Sales report fy24"_s},
        {"organisation without a kind", u"day.pptx"_s, contentOf(u"Annual Day\nGreenfield Public School"_s),
         FileCategory::presentation, u"Annual day"_s, u"Annual day"_s},
        {"organisation after a kind", u"ar.pptx"_s, contentOf(u"Annual Report\nGreenfield Public School"_s),
         FileCategory::presentation, u"Annual report"_s, u"Annual Report Greenfield Public School"_s},
        {"organisation and period", u"ar.pptx"_s,
         contentOf(u"Annual Report\nGreenfield Public School\nFY24-25\nPrincipal's note"_s), FileCategory::presentation,
         u"Annual report"_s, u"Annual Report Greenfield Public School FY24-25"_s},
        {"organisation, third line no period", u"ar.pptx"_s,
         contentOf(u"Annual Report\nGreenfield Public School\nPrepared by the office"_s), FileCategory::presentation,
         u"Annual report"_s, u"Annual Report Greenfield Public School"_s},
        {"label line of a syllabus", u"ds.pdf"_s, contentOf(u"Greenfield University\nSyllabus: Data Science"_s),
         FileCategory::studyMaterial, u"Greenfield University"_s, u"Data Science syllabus"_s},
        {"short kind line of a paper", u"menu.pdf"_s, contentOf(u"Chez Nous\nDinner menu\nSoups"_s),
         FileCategory::document, u"Chez Nous"_s, u"Chez Nous dinner menu"_s},
        {"paper kind line with a number", u"menu.pdf"_s, contentOf(u"Chez Nous\nMenu 2\nSoups"_s),
         FileCategory::document, u"Chez Nous"_s, u"Chez Nous"_s},
        {"photographed page", u"IMG_2041.jpg"_s, photographedPage(u"Chez Nous\nDinner menu"_s), FileCategory::document,
         u"Chez Nous"_s, u"Chez Nous dinner menu"_s},
        {"photo of no paper", u"IMG_2041.jpg"_s, contentOf(u"Chez Nous\nDinner menu"_s), FileCategory::document,
         u"Chez Nous"_s, u"Chez Nous"_s},
        {"paper of another category", u"inv.pdf"_s, contentOf(u"Greenfield University\nSyllabus: Data Science"_s),
         FileCategory::invoice, u"Greenfield University"_s, u"Greenfield University"_s},
        {"plain text file", u"notes.txt"_s, contentOf(u"Acme Corp\nPitch deck"_s), FileCategory::document,
         u"Pitch deck"_s, u"Pitch deck"_s},
        {"list under the first line", u"plan.pptx"_s, contentOf(u"Acme Corp\n- Pitch deck"_s),
         FileCategory::presentation, u"Acme Corp"_s, u"Acme Corp"_s},
        {"heading under the first line", u"plan.pptx"_s, contentOf(u"Acme Corp\n# Pitch deck"_s),
         FileCategory::presentation, u"Acme Corp"_s, u"Acme Corp"_s},
        {"title word found elsewhere", u"budget.xlsx"_s,
         contentOf(u"Household\nBudget\nMonthly view\nGroceries 300\nRent 900"_s), FileCategory::spreadsheet,
         u"Household groceries"_s, u"Household groceries"_s},
        {"minutes of the meeting", u"mom.xlsx"_s, contentOf(u"Board Meeting\nMinutes of the Meeting"_s),
         FileCategory::spreadsheet, u"Board meeting"_s, u"Board Meeting minutes"_s},
        {"one block line", u"deck.pptx"_s, contentOf(u"Acme Robotics"_s), FileCategory::presentation, u"Robots"_s,
         u"Robots"_s},
        {"long first line", u"deck.pptx"_s, contentOf(u"One two three four five six seven\nPitch deck"_s),
         FileCategory::presentation, u"Robots"_s, u"Robots"_s},
        {"German deck", u"plan.pptx"_s, contentOf(u"Müller & Söhne GmbH\nStrategy update 2025"_s),
         FileCategory::presentation, u"Müller Söhne"_s, u"Müller & Söhne GmbH strategy update"_s},
    };
    // Both sides become std::string so that a failing case prints readable text, including names
    // such as "Müller & Söhne".
    for (const auto &c : cases)
        EXPECT_EQ(TitleBlock::completed(c.title, factsOf(c.name), c.content, c.category).toStdString(),
                  c.expected.toStdString())
            << c.what;
}

// A subtitle is one line shortened until it can follow a title. What comes after a separator dot,
// a comma or "by" is dropped, and so is a year at the end. "OUR ROADMAP 2025" also loses its first
// word and its capitals and becomes "roadmap", while the year that opens "2024 plan" stays.
TEST(TitleBlock, Subtitles)
{
    const struct
    {
        // Lowering the first letter depends on the word. "Investor" becomes "investor" while the
        // later words keep their capitals, but "AI", "McAllister" and "eBook" stay as written.
        // Lines wholly in capitals are lowered throughout, accented letters included, except that
        // "Q3 REVIEW" is kept.
        QString line, subtitle;
    } cases[] = {
        {u"Investor Pitch Deck · Spring 2024"_s, u"investor Pitch Deck"_s},
        {u"OUR ROADMAP 2025"_s, u"roadmap"_s},
        {u"Cloud strategy by the planning team"_s, u"cloud strategy"_s},
        {u"Sales plan, draft 3"_s, u"sales plan"_s},
        {u"eBook launch"_s, u"eBook launch"_s},
        {u"McAllister report"_s, u"McAllister report"_s},
        {u"AI roadmap"_s, u"AI roadmap"_s},
        {u"Q3 REVIEW"_s, u"Q3 REVIEW"_s},
        {u"ÉTAT DES LIEUX"_s, u"état des lieux"_s},
        {u"Überblick"_s, u"überblick"_s},
        {u"A"_s, u"A"_s},
        {u"2024 plan"_s, u"2024 plan"_s},
    };
    // The line itself labels a failure, since these cases have no description.
    for (const auto &c : cases)
        EXPECT_EQ(TitleBlock::subtitle(c.line).toStdString(), c.subtitle.toStdString()) << c.line.toStdString();
}

// A period needs more than a bare year: a month, a quarter, a fiscal year mark or a span of years.
// "Version 2024" therefore fails, and so does "Mayday 2024", where a month's name is only the
// start of a longer word.
TEST(TitleBlock, Periods)
{
    const struct
    {
        QString text;
        // Full dates must not count, even in part: "2024-05" within "2024-05-01" has the same
        // shape as the span "2023-24", yet the case expects no match.
        bool period;
    } cases[] = {
        {u"Sales March 2024"_s, true},
        {u"Sept. 2023 close"_s, true},
        {u"FY24"_s, true},
        {u"fy 23-24"_s, true},
        {u"FY24/25"_s, true},
        {u"Q3 2024"_s, true},
        {u"Budget 2023-24"_s, true},
        {u"2024/25 plan"_s, true},
        {u"Due 2024-05-01"_s, false},
        {u"Room 12 March 2024"_s, false}, // a day before the month
        {u"Q5 2024"_s, false},
        {u"Mayday 2024"_s, false},
        {u"Version 2024"_s, false},
    };
    // The pattern is searched for within the text, so words before or after the period, as in
    // "Sales March 2024", do not prevent a match.
    for (const auto &c : cases)
        EXPECT_EQ(TitleBlock::periodPattern().contains(c.text), c.period) << c.text.toStdString();
}

// Words come out in lower case and without punctuation, which lets titles and lines be compared
// whatever their typography.
TEST(TitleBlock, WordsArePlain)
{
    // The sign "#" becomes the word "number", while "&" and the dash leave no word behind. The
    // parentheses around the expected list are needed because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(TitleBlock::words(u"Invoice #42 — Müller & Söhne"_s),
              (QStringList{u"invoice"_s, u"number"_s, u"42"_s, u"müller"_s, u"söhne"_s}));
    // A text of separators alone gives an empty list, not a list holding an empty word.
    EXPECT_TRUE(TitleBlock::words(u" · "_s).isEmpty());
}
