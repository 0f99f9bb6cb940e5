// The IDs and expiry dates card: the expiry window, urgency, the line and the ID papers' places.
#include "CardFiles.h"
#include "Insights/ExpiringInsight.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the two kinds of file the card draws on: papers with an expiry date and ID papers without
// one. Both are dated 100 days back, so a file's own date cannot be mistaken for its expiry. The
// locale is passed down so that a derived fixture can run the same helpers in another one.
class ExpiringCard : public CardTest
{
protected:
    explicit ExpiringCard(QLocale locale = QLocale(QLocale::English, QLocale::UnitedKingdom)) : CardTest(locale) {}

    // The expiry is noon of the day counted from today. With 0 days it is still three hours ahead
    // of now, and with -1 it is yesterday.
    InsightFile paper(const QString &name, int days, std::optional<FileCategory> category = FileCategory::document,
                      QString folder = u"Papers"_s) const
    {
        return file(name, category, inDays(-100), KeyDetails{.expires = inDays(days)}, std::move(folder));
    }
    // Has no key details at all, so it can count as an ID paper but never as one that runs out.
    InsightFile id(const QString &name, QString folder = u"IDs"_s) const
    {
        return file(name, FileCategory::idDocument, inDays(-100), std::nullopt, std::move(folder));
    }
};

// One paper is moved through the days on both sides of each limit. It shows from 30 days past its
// expiry and is urgent up to 60 days ahead, also when it has run out. The count within a year
// includes papers that have run out; the count within two months does not. Relevance is highest
// from 0 to 60 days, lower for the rest within a year, and lowest beyond.
TEST_F(ExpiringCard, ExpiryWindowUrgencyFigureAndRelevance)
{
    const struct
    {
        int days;
        const char *detail; // nullptr: no card
        const char *value;
        bool urgent;
        const char *figure;
        const char *withinTwoMonths;
        double relevance;
    } rows[] = {
        {-31, nullptr, "", false, "", "", 0},
        {-30, "Ran out 30 days ago", "18 Feb 2025", true, "1", "0", 0.6},
        {-1, "Ran out yesterday", "19 Mar 2025", true, "1", "0", 0.6},
        {0, "Runs out today", "20 Mar 2025", true, "1", "1", 0.95},
        {5, "Runs out in 5 days", "25 Mar 2025", true, "1", "1", 0.95},
        {60, "Runs out in 60 days", "19 May 2025", true, "1", "1", 0.95},
        {61, "Runs out in 2 months", "20 May 2025", false, "1", "0", 0.6},
        {365, "Runs out in 12 months", "20 Mar 2026", false, "1", "0", 0.6},
        {400, "Runs out in 13 months", "24 Apr 2026", false, "0", "0", 0.35},
        {3650, "Runs out in 9 years", "18 Mar 2035", false, "0", "0", 0.35},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.days);
        const InsightFile passport = paper(u"Passport.pdf"_s, row.days);
        const std::optional<Insight> card = Insights::expiring(context({passport}));
        // The row at -31 days is just outside the window. As the only file it leaves nothing to
        // show, so there is no card at all.
        if (!row.detail) {
            EXPECT_FALSE(card);
            continue;
        }
        ASSERT_TRUE(card);
        EXPECT_EQ(card->kind, InsightKind::expiring);
        ASSERT_EQ(sectionTitles(*card), QStringList{u"Runs out"_s});
        EXPECT_EQ(card->sections[0].note, u"soonest first"_s);
        const Insight::Row &shown = card->sections[0].rows.at(0);
        // The title is the file name without its ending, and the row carries the expiry date
        // itself besides the formatted text.
        EXPECT_EQ(shown, (Insight::Row{u"Passport"_s,
                                       QString::fromUtf8(row.detail),
                                       QString::fromUtf8(row.value),
                                       std::nullopt,
                                       passport.details->expires,
                                       row.urgent,
                                       {passport.url}}));
        EXPECT_EQ(card->figure, QString::fromUtf8(row.figure));
        // Only a count of one takes the singular; zero reads as "papers run out".
        EXPECT_EQ(card->figureLabel, std::string_view(row.figure) == "1" ? u"paper runs out within a year"_s
                                                                         : u"papers run out within a year"_s);
        EXPECT_EQ(card->relevance, row.relevance);
        EXPECT_EQ(minisOf(*card),
                  (QList<std::pair<QString, QString>>{{QString::fromUtf8(row.withinTwoMonths), u"within two months"_s},
                                                      {u"0"_s, u"ID papers"_s}}));
        // Takes what follows " out " in the detail: "Runs out in 5 days" gives "in 5 days", "Runs
        // out today" gives "today".
        const QString when = shown.detail.section(u" out "_s, 1);
        // A paper that has run out cannot be the next to do so. The line then falls back to the
        // number of ID papers, which is 0 here because the passport is filed as a plain document.
        EXPECT_EQ(card->line, row.days >= 0 ? u"Next to run out: Passport, "_s + when + u"."_s
                                            : u"0 ID papers in your folders, each a click away."_s);
        EXPECT_TRUE(card->months.isEmpty());
        EXPECT_EQ(card->files, QList<FileUrl>{passport.url});
    }
}

TEST_F(ExpiringCard, IdPapersAloneNeedTwo)
{
    EXPECT_FALSE(Insights::expiring(context({})));
    // One ID paper with no expiry date is not enough for a card; the second one below makes the
    // difference.
    EXPECT_FALSE(Insights::expiring(context({id(u"Passport.pdf"_s)})));
    // Files without key details, as on the first pass of the insights screen.
    const InsightFile passport = id(u"Passport.pdf"_s, u"Travel/IDs"_s);
    // The leading date is dropped from the title, leaving "driving licence". The empty folder
    // makes the card fall back to "Documents", the folder in the file's path.
    const InsightFile licence = id(u"2024-06-01 driving licence.jpg"_s, QString());
    const std::optional<Insight> card = Insights::expiring(context({passport, licence}));
    ASSERT_TRUE(card);
    // With no expiry dates known, the figure counts ID papers instead of papers that run out
    // within a year.
    EXPECT_EQ(card->figure, u"2"_s);
    EXPECT_EQ(card->figureLabel, u"ID papers"_s);
    EXPECT_EQ(card->relevance, 0.35);
    EXPECT_EQ(card->line, u"2 ID papers in your folders, each a click away."_s);
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"0"_s, u"within two months"_s}, {u"2"_s, u"ID papers"_s}}));
    ASSERT_EQ(sectionTitles(*card), QStringList{u"Your ID papers"_s});
    EXPECT_EQ(card->sections[0].note, u"where each one is"_s);
    // Capitals before small letters; a file directly in a watched folder is placed by that folder's name.
    EXPECT_EQ(
        card->sections[0].rows,
        (QList<Insight::Row>{
            {u"Passport"_s, u"Travel/IDs"_s, QString(), std::nullopt, std::nullopt, false, {passport.url}},
            {u"driving licence"_s, u"Documents"_s, QString(), std::nullopt, std::nullopt, false, {licence.url}}}));
    EXPECT_EQ(card->files, (QList<FileUrl>{passport.url, licence.url}));
}

// Compared as raw text, the decomposed form would start with a plain "E" and land before "Zeta".
// Composed first, both forms start with U+00C9, which comes after the small "a" of "alpha".
TEST_F(ExpiringCard, IdPapersInPlainTextOrder)
{
    // "É" composed and decomposed are one title; code points, not the locale, order them after "Z".
    const QList<InsightFile> ids{id(u"Zeta.pdf"_s), id(u"E\u0301tat civil.pdf"_s), id(u"Alpha.pdf"_s),
                                 id(u"alpha.pdf"_s), id(u"\u00C9tat civil.pdf"_s)};
    const std::optional<Insight> card = Insights::expiring(context(ids));
    ASSERT_TRUE(card);
    EXPECT_EQ(titlesOf(card->sections[0]),
              (QStringList{u"Alpha"_s, u"Zeta"_s, u"alpha"_s, u"E\u0301tat civil"_s, u"\u00C9tat civil"_s}));
    // The two accented titles compare as equal, so they keep the order given, and each keeps its
    // own spelling.
    EXPECT_EQ(card->sections[0].rows[3].files, QList<FileUrl>{ids[1].url});
}

TEST_F(ExpiringCard, PapersSoonestFirstAndTheNextThatHasNotRunOut)
{
    // Given out of date order, with a paper already run out and two that share a day. The bank
    // card has no category, which shows that an expiry date alone is enough for the first section.
    const InsightFile insurance = paper(u"Insurance.pdf"_s, 200);
    const InsightFile visa = paper(u"Visa.pdf"_s, -10, FileCategory::idDocument, u"Travel"_s);
    const InsightFile card1 = paper(u"Bank card.pdf"_s, 90, std::nullopt);
    const InsightFile lease = paper(u"Lease.pdf"_s, 90, FileCategory::contract);
    const InsightFile passport = id(u"Passport.pdf"_s);
    const std::optional<Insight> card = Insights::expiring(context({insurance, visa, card1, passport, lease}));
    ASSERT_TRUE(card);
    EXPECT_EQ(sectionTitles(*card), (QStringList{u"Runs out"_s, u"Your ID papers"_s}));
    // Equal expiry dates keep the folder's order.
    EXPECT_EQ(titlesOf(card->sections[0]), (QStringList{u"Visa"_s, u"Bank card"_s, u"Lease"_s, u"Insurance"_s}));
    EXPECT_EQ(card->sections[0].rows[0].detail, u"Ran out 10 days ago"_s);
    // The rows go by title, but the card's files keep the order given for ID papers, so the list
    // checked at the end has the visa before the passport.
    EXPECT_EQ(titlesOf(card->sections[1]), (QStringList{u"Passport"_s, u"Visa"_s}));
    // The visa comes first in the section but has run out, so the line names the paper after it.
    // 90 days ahead is 18 June, two days short of three months, hence 2 months.
    EXPECT_EQ(card->line, u"Next to run out: Bank card, in 2 months."_s);
    // The visa still counts here, although it ran out 10 days ago.
    EXPECT_EQ(card->figure, u"4"_s);
    EXPECT_EQ(card->relevance, 0.6);
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"0"_s, u"within two months"_s}, {u"2"_s, u"ID papers"_s}}));
    // The visa stands twice: once as a paper that runs out, once as an ID paper.
    EXPECT_EQ(card->files, (QList<FileUrl>{visa.url, card1.url, lease.url, insurance.url, visa.url, passport.url}));
}

// The base constructor sets the default locale before a test body runs, so the card is built under
// the American one from the start.
class ExpiringCardInAmerica : public ExpiringCard
{
protected:
    ExpiringCardInAmerica() : ExpiringCard(QLocale(QLocale::English, QLocale::UnitedStates)) {}
};

TEST_F(ExpiringCardInAmerica, DayInTheUsersLocale)
{
    const std::optional<Insight> card = Insights::expiring(context({paper(u"Passport.pdf"_s, 61)}));
    ASSERT_TRUE(card);
    // The same 61 days give "20 May 2025" under the British locale, so the order of day and month
    // must come from the locale and not from a fixed pattern.
    EXPECT_EQ(card->sections[0].rows[0].value, u"May 20, 2025"_s);
}

} // namespace
