// Occasion names from calendar events and birthdays: word tests, cleaning, choosing an event, birthday names.
#include "Occasions/OccasionNames.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two hours ahead of UTC in July 2024, so midnight on the 14th here is 22:00 UTC on the 13th; the
// all-day rows count their days from such midnights.
const QTimeZone zone("Europe/Berlin");

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2024, 7, day), QTime(hour, minute, second), zone);
}

Occasion occasion(OccasionKind kind, const QDateTime &start, const QDateTime &end)
{
    return Occasion{kind, kind.title(), start, end, {}};
}

CalendarEvent timed(const QString &title, const QDateTime &start, const QDateTime &end)
{
    return CalendarEvent{title, start, end, false};
}

CalendarEvent allDay(const QString &title, const QDateTime &start, const QDateTime &end)
{
    return CalendarEvent{title, start, end, true};
}

// Includes the first moment: at(14, 12) with a count of 4 gives 12:00, 13:00, 14:00 and 15:00.
QList<QDateTime> hourly(const QDateTime &first, int count)
{
    QList<QDateTime> made;
    for (int index = 0; index < count; ++index)
        made.append(first.addSecs(3600 * index));
    return made;
}

} // namespace

// A word counts when no plain letter touches it: "Weddings" fails on its s, while the digits in
// "2024wedding" and the hyphen in "café-eid" are boundaries. So is an accented letter, which is
// why "Éeid" matches. Case is ignored, and the mark in B-DAY can't be just any character, or
// "bxday" would pass.
TEST(OccasionNames, KindWordsStandAlone)
{
    const struct
    {
        const char *title;
        OccasionKind kind;
        bool matches;
    } rows[] = {
        {"Bday brunch", OccasionKind::birthday, true},        {"Weddings", OccasionKind::wedding, false},
        {"2024wedding", OccasionKind::wedding, true},         {"Jo's B-DAY", OccasionKind::birthday, true},
        {"Annual B'day", OccasionKind::birthday, true},       {"bxday", OccasionKind::birthday, false},
        {"New Year’s Eve", OccasionKind::newYear, true},      {"Festivals", OccasionKind::festival, false},
        {"Tour de France", OccasionKind::concert, true},      {"Tour de France", OccasionKind::trip, true},
        {"Get-together at Sam’s", OccasionKind::party, true}, {"Éeid", OccasionKind::festival, true},
        {"café-eid", OccasionKind::festival, true},           {"", OccasionKind::party, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(OccasionNames::matches(QString::fromUtf8(row.title), row.kind), row.matches);
    }
    // Pins the length of the list, so adding or dropping a routine word has to change this number
    // too.
    EXPECT_EQ(OccasionNames::routineWords().size(), 26);
    for (OccasionKind kind : OccasionKind::allCases())
        EXPECT_FALSE(OccasionNames::kindWords(kind).isEmpty()) << kind.rawValue().toStdString();
}

// Emoji go and the gap they leave closes up, a colon becomes a spaced dash, and titles with too
// little left, such as OK, give nullopt. The two ends differ: an opening bracket or quote is
// trimmed, a closing one stays, as ’ is also the apostrophe in "Mum’s". © and ™ stay although
// Unicode gives them its emoji property.
TEST(OccasionNames, Cleaned)
{
    // Has 59 characters; its row adds "!" to make 60. The limit of 48 falls inside
    // "grandchildren", which starts at the 47th character, so the cut goes back to the word before
    // and leaves 45. The row of 60 x has no space to go back to and is cut at 48 exactly.
    const QString sixty = u"Summer barbecue with the neighbours and their grandchildren"_s;
    ASSERT_EQ(sixty.size(), 59);
    const struct
    {
        QString title;
        std::optional<QString> cleaned;
    } rows[] = {
        {u"Team 🎉 Party!!"_s, u"Team Party"_s},
        {u"(Summer) "_s, u"Summer)"_s},
        {u"OK"_s, std::nullopt},
        {u"🎂🎈"_s, std::nullopt},
        {u"  Q&A:\tnight  "_s, u"Q&A - night"_s},
        {u"Mum’s"_s, u"Mum’s"_s},
        {u"‘Sam’"_s, u"Sam’"_s},
        {u"Dinner © 2024 ™"_s, u"Dinner © 2024 ™"_s},
        {sixty + u"!"_s, u"Summer barbecue with the neighbours and their"_s},
        {QString(60, u'x'), QString(48, u'x')},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        EXPECT_EQ(OccasionNames::cleaned(row.title), row.cleaned);
    }
}

// A timed event reaches an hour past both ends, edges included: 14:00 to 16:00 covers 13:00 and
// 17:00, not 17:00:01. An all-day event covers whole days, so one ending at 12:00 still covers
// 20:00. Its end at a later midnight is exclusive, and an end equal to the start still means one
// day, up to and including the next midnight. It gets no margin before: 23:00 on the 12th is
// outside an event starting on the 13th.
TEST(OccasionNames, EventSpans)
{
    // One picture, a party occasion and an event titled "Party": the event is chosen exactly when it covers it.
    const struct
    {
        const char *name;
        CalendarEvent event;
        QDateTime picture;
        bool covered;
    } rows[] = {
        {"an hour before a timed event", timed(u"Party"_s, at(14, 14), at(14, 16)), at(14, 13), true},
        {"an hour after", timed(u"Party"_s, at(14, 14), at(14, 16)), at(14, 17), true},
        {"just outside", timed(u"Party"_s, at(14, 14), at(14, 16)), at(14, 17, 0, 1), false},
        {"one day to 23:59:59", allDay(u"Party"_s, at(14, 0), at(14, 23, 59, 59)), at(14, 20), true},
        {"one day ending later that day, early", allDay(u"Party"_s, at(14, 0), at(14, 12)), at(14, 0), true},
        {"one day ending later that day, evening", allDay(u"Party"_s, at(14, 0), at(14, 12)), at(14, 20), true},
        {"one day ending at a later midnight", allDay(u"Party"_s, at(14, 0), at(15, 0)), at(14, 23), true},
        {"the day after an exclusive end", allDay(u"Party"_s, at(14, 0), at(15, 0)), at(15, 9), false},
        {"end equal to start", allDay(u"Party"_s, at(14, 0), at(14, 0)), at(14, 18), true},
        {"end equal to start, next midnight", allDay(u"Party"_s, at(14, 0), at(14, 0)), at(15, 0), true},
        {"end equal to start, the next day", allDay(u"Party"_s, at(14, 0), at(14, 0)), at(15, 0, 0, 1), false},
        {"three days", allDay(u"Party"_s, at(13, 0), at(16, 0)), at(15, 23), true},
        {"before the first day", allDay(u"Party"_s, at(13, 0), at(16, 0)), at(12, 23), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The occasion's kind matches the title, so the choice turns on cover alone. Without a
        // match an all-day event can lose even when it covers the pictures, as "Visit" does in the
        // next test.
        const auto found = OccasionNames::bestEvent(occasion(OccasionKind::party, row.picture, row.picture),
                                                    {row.picture}, {row.event}, zone);
        EXPECT_EQ(found.has_value(), row.covered);
    }
}

// Two things count: how many pictures an event covers and whether its title matches the kind. Full
// cover is enough for a timed lunch but not for the all-day "Visit", and a match without cover
// gives nothing. One routine word rules an event out however well it covers.
TEST(OccasionNames, BestEventScores)
{
    const Occasion birthday = occasion(OccasionKind::birthday, at(14, 12), at(14, 15));
    const Occasion trip = occasion(OccasionKind::trip, at(10, 9), at(14, 18));
    const QList<QDateTime> afternoon = hourly(at(14, 12), 4);
    // Ten pictures: three on the 10th, three on the 12th, four on the 14th. The half-hour flight
    // with its margin covers 9:00 and 10:00 on the 10th, two of ten, and isn't chosen; the all-day
    // flight and "Getaway" cover the first six and are.
    const QList<QDateTime> tripDays = hourly(at(10, 9), 3) + hourly(at(12, 9), 3) + hourly(at(14, 9), 4);
    const auto lunch = [](const QString &title) { return timed(title, at(14, 12), at(14, 15)); };
    const struct
    {
        const char *name;
        Occasion occasion;
        // When empty, the occasion's start and end stand in, here 12:00 and 15:00. An event from
        // 10:00 to 11:00 reaches 12:00 with its margin and so covers one of the two: enough with a
        // kind match, not without.
        QList<QDateTime> taken;
        QList<CalendarEvent> events;
        std::optional<QString> chosen;
    } rows[] = {
        {"kind match beats an earlier event",
         birthday,
         afternoon,
         {lunch(u"Lunch"_s), lunch(u"Birthday lunch"_s)},
         u"Birthday lunch"_s},
        {"equal scores: the first", birthday, afternoon, {lunch(u"Lunch A"_s), lunch(u"Lunch B"_s)}, u"Lunch A"_s},
        {"routine word", birthday, afternoon, {lunch(u"Weekly team sync"_s)}, std::nullopt},
        {"routine word among others", birthday, afternoon, {lunch(u"Dinner party at the office"_s)}, std::nullopt},
        {"a hyphen is a boundary", birthday, afternoon, {lunch(u"Office-party"_s)}, std::nullopt},
        {"no dates: start and end, half covered, kind match",
         birthday,
         {},
         {timed(u"Birthday brunch"_s, at(14, 10), at(14, 11))},
         u"Birthday brunch"_s},
        {"no dates: half covered, no kind match", birthday, {}, {timed(u"Brunch"_s, at(14, 10), at(14, 11))}, {}},
        {"an all-day event without kind match", birthday, afternoon, {allDay(u"Visit"_s, at(14, 0), at(15, 0))}, {}},
        {"an all-day event with kind match",
         birthday,
         afternoon,
         {allDay(u"Sam’s birthday"_s, at(14, 0), at(15, 0))},
         u"Sam’s birthday"_s},
        {"a short timed event on a trip",
         trip,
         tripDays,
         {timed(u"Flight to the coast"_s, at(10, 9), at(10, 9, 30))},
         std::nullopt},
        {"an all-day event on a trip",
         trip,
         tripDays,
         {allDay(u"Flight to the coast"_s, at(10, 0), at(13, 0))},
         u"Flight to the coast"_s},
        {"a long timed event on a trip", trip, tripDays, {timed(u"Getaway"_s, at(10, 8), at(12, 12))}, u"Getaway"_s},
        {"nothing covered", birthday, afternoon, {timed(u"Birthday"_s, at(13, 10), at(13, 11))}, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = OccasionNames::bestEvent(row.occasion, row.taken, row.events, zone);
        EXPECT_EQ(found ? std::optional(found->title) : std::nullopt, row.chosen);
    }
}

// An event is looked for first, and birthdays count when none is chosen. A birthday then gives a
// name if it is the sole one on that day and the kind is party or birthday.
TEST(OccasionNames, Names)
{
    const Occasion party = occasion(OccasionKind::party, at(14, 19), at(14, 23));
    const Occasion birthday = occasion(OccasionKind::birthday, at(14, 19), at(14, 23));
    const Occasion concert = occasion(OccasionKind::concert, at(14, 19), at(14, 23));
    const QList<QDateTime> evening = hourly(at(14, 19), 4);
    // The balloon shows that a person's name is cleaned as well: the results read "Sam’s", without
    // it.
    const Birthday sam{u"Sam 🎈"_s, 7, 14};
    const Birthday kim{u"Kim"_s, 7, 14};
    const Birthday lee{u"Lee"_s, 7, 15};
    const CalendarEvent dinner = timed(u"Garden dinner 🌿"_s, at(14, 19), at(14, 23));
    // Covers the evening and is chosen, but its title leaves two letters and cleans to nullopt.
    // The name is then nullopt too: Sam's birthday on the same day does not step in.
    const CalendarEvent tooShort = timed(u"🎉 Go! 🎉"_s, at(14, 19), at(14, 23));
    const struct
    {
        const char *name;
        Occasion occasion;
        OccasionContext context;
        std::optional<QString> expected;
    } rows[] = {
        {"the event's cleaned title", party, {{dinner}, {sam}}, u"Garden dinner"_s},
        {"one birthday on a party's day", party, {{}, {sam, lee}}, u"Sam’s birthday party"_s},
        {"one birthday on a birthday's day", birthday, {{}, {lee, sam}}, u"Sam’s birthday"_s},
        {"two birthdays that day", party, {{}, {sam, kim}}, std::nullopt},
        {"no birthday that day", party, {{}, {lee}}, std::nullopt},
        {"birthdays only name parties and birthdays", concert, {{}, {sam}}, std::nullopt},
        {"a chosen event too short to clean", party, {{tooShort}, {sam}}, std::nullopt},
        {"nothing handed in", party, {}, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OccasionNames::name(row.occasion, evening, row.context, zone), row.expected);
    }
}
