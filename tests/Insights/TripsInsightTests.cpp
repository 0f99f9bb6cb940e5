// The trips card: tickets split at today, the rows of each side, the line, figure and relevance.
#include "CardFiles.h"
#include "Insights/TripsInsight.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the trips card. Dates are counted in days from the fixture's now, 20 March 2025: a
// positive number is a trip ahead and a negative one a journey taken. The locale is British unless
// a derived fixture passes another.
class TripsCard : public CardTest
{
protected:
    // TEST_F creates its fixture without arguments, so the locale needs a default here, and
    // another locale needs a class of its own.
    explicit TripsCard(QLocale locale = QLocale(QLocale::English, QLocale::UnitedKingdom)) : CardTest(locale) {}

    InsightFile ticket(const QString &name, int days) const { return file(name, FileCategory::ticket, inDays(days)); }
    // Trip n lies n weeks back. Counting from 1 keeps every ticket in the past and gives the list
    // newest first.
    QList<InsightFile> pastTickets(int count) const
    {
        QList<InsightFile> made;
        for (int index = 1; index <= count; ++index)
            made.append(ticket(u"Trip %1.pdf"_s.arg(index), -7 * index));
        return made;
    }
};

// Runs the same ticket helpers under American English, to show that the dates on the card follow
// the locale.
class TripsCardInAmerica : public TripsCard
{
protected:
    TripsCardInAmerica() : TripsCard(QLocale(QLocale::English, QLocale::UnitedStates)) {}
};

// One journey in the past is too little for a card, while two are enough, however old. One trip
// ahead is enough by itself, as the next test shows.
TEST_F(TripsCard, NeedsATripAheadOrTwoTickets)
{
    EXPECT_FALSE(Insights::trips(context({})));
    EXPECT_FALSE(Insights::trips(context({ticket(u"Train.pdf"_s, -1)})));
    // Not tickets.
    EXPECT_FALSE(Insights::trips(context(
        {file(u"Hotel.pdf"_s, FileCategory::receipt, inDays(3)), file(u"Plan.pdf"_s, std::nullopt, inDays(3))})));
    EXPECT_TRUE(Insights::trips(context({ticket(u"Train.pdf"_s, -1), ticket(u"Bus.pdf"_s, -300)})));
}

// The rows sit on both sides of each limit: urgent up to 2 days ahead, relevance 0.9 up to 30 days
// and 0.7 from 31. 90 days ahead is 18 June, two full months and some days after 20 March, so it
// reads "In 2 months"; 31 days is still told in days.
TEST_F(TripsCard, OneTripAhead)
{
    const struct
    {
        int days;
        const char *detail;
        const char *value;
        bool urgent;
        double relevance;
    } rows[] = {
        {0, "Today", "20 Mar 2025", true, 0.9},         {1, "Tomorrow", "21 Mar 2025", true, 0.9},
        {2, "In 2 days", "22 Mar 2025", true, 0.9},     {3, "In 3 days", "23 Mar 2025", false, 0.9},
        {30, "In 30 days", "19 Apr 2025", false, 0.9},  {31, "In 31 days", "20 Apr 2025", false, 0.7},
        {90, "In 2 months", "18 Jun 2025", false, 0.7},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.days);
        // The date at the start of the name is left out of the title and doesn't date the trip. It
        // is in the past, so using it would move the flight out of "Coming up".
        const InsightFile flight = ticket(u"2025-03-01 Flight to Rome.pdf"_s, row.days);
        const std::optional<Insight> card = Insights::trips(context({flight}));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->kind, InsightKind::trips);
        ASSERT_EQ(sectionTitles(*card), QStringList{u"Coming up"_s});
        EXPECT_EQ(card->sections[0].note, u"soonest first"_s);
        EXPECT_EQ(card->sections[0].rows, (QList<Insight::Row>{{u"Flight to Rome"_s,
                                                                QString::fromUtf8(row.detail),
                                                                QString::fromUtf8(row.value),
                                                                std::nullopt,
                                                                flight.date,
                                                                row.urgent,
                                                                {flight.url}}}));
        const QString when = QString::fromUtf8(row.detail);
        // The row's detail stands inside a sentence here, so its first letter becomes small:
        // "Today" gives "Next: Flight to Rome, today."
        EXPECT_EQ(card->line, u"Next: Flight to Rome, "_s + when.left(1).toLower() + when.mid(1) + u"."_s);
        EXPECT_EQ(card->figure, u"1"_s);
        EXPECT_EQ(card->figureLabel, u"trip coming up"_s);
        EXPECT_EQ(card->relevance, row.relevance);
        // The side without trips is shown as 0, not left out.
        EXPECT_EQ(minisOf(*card),
                  (QList<std::pair<QString, QString>>{{u"1"_s, u"coming up"_s}, {u"0"_s, u"in the past year"_s}}));
        EXPECT_EQ(card->files, QList<FileUrl>{flight.url});
        EXPECT_EQ(card->monthUnit, Insight::MonthUnit(Insight::MonthUnit::count));
    }
}

// With nothing ahead there is no "Coming up" section, and figure, label and sentence turn to the
// past year instead.
TEST_F(TripsCard, OnlyPastTrips)
{
    // 400 days back is 14 February 2024, more than a year ago: the ferry gets a row but isn't in
    // the figure.
    const InsightFile old = ticket(u"Ferry.pdf"_s, -400);
    const InsightFile recent = ticket(u"Train to Leeds.pdf"_s, -5);
    const std::optional<Insight> card = Insights::trips(context({old, recent}));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList{u"Journeys taken"_s});
    EXPECT_EQ(card->sections[0].note, u"newest first"_s);
    EXPECT_EQ(card->sections[0].rows,
              (QList<Insight::Row>{
                  {u"Train to Leeds"_s, QString(), u"15 Mar 2025"_s, std::nullopt, recent.date, false, {recent.url}},
                  {u"Ferry"_s, QString(), u"14 Feb 2024"_s, std::nullopt, old.date, false, {old.url}}}));
    EXPECT_EQ(card->figure, u"1"_s);
    EXPECT_EQ(card->figureLabel, u"journey in the past year"_s);
    EXPECT_EQ(card->line, u"1 journey in the past year; the latest was Train to Leeds."_s);
    // Both tickets count towards relevance, also the one older than a year: 2 / 50 adds 0.04.
    EXPECT_EQ(card->relevance, 0.3 + std::min(2.0 / 50, 0.15));
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"0"_s, u"coming up"_s}, {u"1"_s, u"in the past year"_s}}));
    // The file list keeps the order passed in, while the rows are newest first.
    EXPECT_EQ(card->files, (QList<FileUrl>{old.url, recent.url}));
}

TEST_F(TripsCard, PastYearStartsOneCalendarYearBack)
{
    // 20 March 2024 is a year back; the 19th is before it.
    const std::optional<Insight> card =
        Insights::trips(context({file(u"A.pdf"_s, FileCategory::ticket, at(2024, 3, 20, QTime(9, 0))),
                                 file(u"B.pdf"_s, FileCategory::ticket, at(2024, 3, 19)),
                                 file(u"C.pdf"_s, FileCategory::ticket, at(2024, 3, 20, QTime(8, 59)))}));
    ASSERT_TRUE(card);
    // The limit goes by the time of day as well as the date: A at 09:00 is counted, and C, one
    // minute earlier on the same day, is not.
    EXPECT_EQ(card->figure, u"1"_s);
    EXPECT_EQ(card->line, u"1 journey in the past year; the latest was A."_s);
}

TEST_F(TripsCard, RelevanceWithNothingAheadFollowsTheTicketCount)
{
    // The addition is count / 50 up to 0.15. 7 tickets give 0.14 and 8 would give 0.16, so these
    // two stand on either side of the cap.
    for (const int count : {2, 7, 8, 20}) {
        SCOPED_TRACE(count);
        const std::optional<Insight> card = Insights::trips(context(pastTickets(count)));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->relevance, 0.3 + std::min(count / 50.0, 0.15));
        EXPECT_EQ(card->figureLabel, u"journeys in the past year"_s);
    }
    // A plain number checks the result apart from the formula used in the loop.
    EXPECT_EQ(Insights::trips(context(pastTickets(7)))->relevance, 0.44);
}

// Three ranges differ here and must not be mixed up: rows stop at 60, the file list holds all 75
// tickets, and the figure covers the past year alone.
TEST_F(TripsCard, SixtyLatestJourneysAreRowsAndEveryTicketCounts)
{
    const QList<InsightFile> tickets = pastTickets(75); // weekly, newest first
    const std::optional<Insight> card = Insights::trips(context(tickets));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->sections[0].rows.size(), 60);
    EXPECT_EQ(card->sections[0].rows.first().title, u"Trip 1"_s);
    EXPECT_EQ(card->sections[0].rows.last().title, u"Trip 60"_s);
    EXPECT_EQ(card->files, urls(tickets));
    // 20 March 2024 is 365 days back: 52 weekly trips fall in the past year.
    EXPECT_EQ(card->figure, u"52"_s);
    double charted = 0;
    for (const Insight::Month &month : card->months)
        charted += month.value;
    EXPECT_EQ(card->months.size(), 12);
    // Trip 50 is 350 days back and the chart begins 353 days back. Trips 51 and 52, in late March
    // 2024, are therefore in the figure of 52 but in no charted month.
    EXPECT_EQ(charted, 50); // from 1 April 2024: 7 to 350 days back
}

// The booking's file is dated 30 days back, but its details name a day 15 days ahead. The card
// must go by the latter for the side, the order, the row's date and the chart.
TEST_F(TripsCard, KeyDateWinsOverTheFileDate)
{
    InsightFile booked = ticket(u"Booking.pdf"_s, -30);
    booked.details = KeyDetails{.date = inDays(15)};
    const InsightFile other = ticket(u"Other.pdf"_s, 40);
    // The later trip is passed first, so the expected order can only come from sorting by the key
    // date.
    const std::optional<Insight> card = Insights::trips(context({other, booked}));
    ASSERT_TRUE(card);
    EXPECT_EQ(titlesOf(card->sections[0]), (QStringList{u"Booking"_s, u"Other"_s}));
    EXPECT_EQ(card->sections[0].rows[0].date, booked.details->date);
    EXPECT_EQ(card->line, u"Next: Booking, in 15 days."_s);
    EXPECT_EQ(card->figureLabel, u"trips coming up"_s);
    // Both journeys are next month: no listed month counts them, nor the booking's own file date in February.
    ASSERT_EQ(card->months.size(), 12);
    for (const Insight::Month &month : card->months)
        EXPECT_EQ(month.value, 0);
}

// The names run against the alphabet on both sides, so a tie broken by title would fail. The past
// side sorts newest first yet must not turn ties around, as reversing an oldest-first list would.
TEST_F(TripsCard, EqualDatesKeepTheFileOrder)
{
    const QList<InsightFile> tickets{ticket(u"Zulu.pdf"_s, 4), ticket(u"Alpha.pdf"_s, 4), ticket(u"Mike.pdf"_s, -4),
                                     ticket(u"Bravo.pdf"_s, -4)};
    const std::optional<Insight> card = Insights::trips(context(tickets));
    ASSERT_TRUE(card);
    EXPECT_EQ(titlesOf(card->sections[0]), (QStringList{u"Zulu"_s, u"Alpha"_s}));
    EXPECT_EQ(titlesOf(card->sections[1]), (QStringList{u"Mike"_s, u"Bravo"_s}));
    EXPECT_EQ(minisOf(*card),
              (QList<std::pair<QString, QString>>{{u"2"_s, u"coming up"_s}, {u"2"_s, u"in the past year"_s}}));
}

TEST_F(TripsCardInAmerica, DatesInTheLocalesOrder)
{
    const std::optional<Insight> card =
        Insights::trips(context({ticket(u"Flight.pdf"_s, 5), ticket(u"Bus.pdf"_s, -5)}));
    ASSERT_TRUE(card);
    // The same day in the British fixture would read "25 Mar 2025".
    EXPECT_EQ(card->sections[0].rows[0].value, u"Mar 25, 2025"_s);
    EXPECT_EQ(card->sections[1].rows[0].value, u"Mar 15, 2025"_s);
}

} // namespace
