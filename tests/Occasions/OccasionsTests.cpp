// Occasion kinds (titles, proving labels, days of the year) and occasion folder names.
#include "Occasions/Occasion.h"

#include "Support/InTimeZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Noon by default, well away from midnight, and in the system zone as it is at the time of the
// call.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::systemTimeZone());
}

} // namespace

// The rows must stand in the order of allCases, since both are read by the same index. Raw value
// and title are separate texts: sports is shown as "Match day". No label proves a new year or a
// trip, so their sets are empty.
TEST(OccasionKind, TitlesLabelsAndRawValues)
{
    const struct
    {
        OccasionKind kind;
        const char *raw;
        const char *title;
        QSet<QString> labels;
    } rows[] = {
        {OccasionKind::wedding,
         "wedding",
         "Wedding",
         {u"wedding"_s, u"wedding dress"_s, u"wedding cake"_s, u"bride"_s, u"groom"_s, u"bridesmaid"_s}},
        {OccasionKind::birthday, "birthday", "Birthday", {u"birthday cake"_s}},
        {OccasionKind::graduation, "graduation", "Graduation", {u"graduation"_s}},
        {OccasionKind::christmas,
         "christmas",
         "Christmas",
         {u"christmas tree"_s, u"christmas decoration"_s, u"santa claus"_s}},
        {OccasionKind::diwali, "diwali", "Diwali", {u"rangoli"_s}},
        {OccasionKind::halloween, "halloween", "Halloween", {u"jack o lantern"_s}},
        {OccasionKind::newYear, "newYear", "New Year", {}},
        {OccasionKind::concert, "concert", "Concert", {u"concert"_s}},
        {OccasionKind::festival,
         "festival",
         "Festival",
         {u"parade"_s, u"dragon parade"_s, u"carnival"_s, u"fairground"_s}},
        {OccasionKind::sports, "sports", "Match day", {u"stadium"_s}},
        {OccasionKind::party, "party", "Party", {u"celebration"_s}},
        {OccasionKind::trip, "trip", "Trip", {}},
    };
    // Stops on a mismatch, because the loop runs to count and with a row too few would read past
    // the end of the array.
    ASSERT_EQ(std::size(rows), size_t(OccasionKind::count));
    for (int index = 0; index < OccasionKind::count; ++index) {
        const auto &row = rows[index];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(OccasionKind::allCases()[size_t(index)], row.kind);
        EXPECT_EQ(row.kind.rawValue(), QString::fromLatin1(row.raw));
        EXPECT_EQ(OccasionKind::fromRawValue(QString::fromLatin1(row.raw)), row.kind);
        EXPECT_EQ(row.kind.title(), QString::fromLatin1(row.title));
        EXPECT_EQ(row.kind.strongLabels(), row.labels);
    }
    // Reading back takes the raw value, not the title: "newYear" gives the kind, "New Year"
    // nothing.
    EXPECT_FALSE(OccasionKind::fromRawValue(u"New Year").has_value());
}

// The seasons are tried at their edges: christmas fits 20 and 31 December but not the 19th or 1
// January; halloween fits 25 October and 2 November but not the day before or after; diwali fits 1
// October and 30 November but not 30 September; newYear fits both sides of the turn of the year.
TEST(OccasionKind, DaysOfTheYear)
{
    const struct
    {
        QDate day;
        // The whole answer for the day: a kind left out must not fit, so kinds without days of
        // their own, such as wedding, are checked to be false on each date.
        QList<OccasionKind> fitting;
    } rows[] = {
        {QDate(2023, 12, 19), {}},
        {QDate(2023, 12, 20), {OccasionKind::christmas}},
        {QDate(2023, 12, 25), {OccasionKind::christmas}},
        {QDate(2023, 12, 31), {OccasionKind::christmas, OccasionKind::newYear}},
        {QDate(2024, 1, 1), {OccasionKind::newYear}},
        {QDate(2024, 1, 2), {}},
        {QDate(2023, 10, 1), {OccasionKind::diwali}},
        {QDate(2023, 10, 24), {OccasionKind::diwali}},
        {QDate(2023, 10, 25), {OccasionKind::diwali, OccasionKind::halloween}},
        {QDate(2023, 10, 31), {OccasionKind::diwali, OccasionKind::halloween}},
        {QDate(2023, 11, 2), {OccasionKind::diwali, OccasionKind::halloween}},
        {QDate(2023, 11, 3), {OccasionKind::diwali}},
        {QDate(2023, 11, 30), {OccasionKind::diwali}},
        {QDate(2023, 9, 30), {}},
        {QDate(2023, 7, 14), {}},
    };
    const QTimeZone zone("Asia/Tokyo");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.day.toString(Qt::ISODate).toStdString());
        // Late in the evening there, which is still the morning of that day in UTC: the day is read in the zone.
        const QDateTime date(row.day, QTime(23, 30), zone);
        for (const OccasionKind kind : OccasionKind::allCases())
            EXPECT_EQ(kind.fits(date, zone), row.fitting.contains(kind)) << kind.rawValue().toStdString();
    }
    // 20:00 UTC on 31 December is already 05:00 on 1 January in Tokyo, which fits New Year as
    // well.
    EXPECT_TRUE(OccasionKind(OccasionKind::newYear)
                    .fits(QDateTime(QDate(2023, 12, 31), QTime(20, 0), QTimeZone::utc()), QTimeZone("Asia/Tokyo")));
    EXPECT_FALSE(OccasionKind(OccasionKind::christmas).fits(QDateTime(), zone));
}

// A single day gives one date, even from 00:01 to 23:59. From 12 to 19 July the end shrinks to its
// two-digit day, while 28 July to 3 August writes out both dates. Characters unfit for file names
// are replaced or dropped: "Lunch: Anna/Ben" becomes "Lunch - Anna-Ben" and "Party?" loses its
// mark.
TEST(Occasion, FolderNames)
{
    // Has to come before the rows, whose at() calls read the system zone while the table is built.
    const test::InTimeZone zone("Pacific/Auckland");
    const struct
    {
        const char *name;
        QDateTime start;
        QDateTime end;
        PellamSettings::DatePosition position;
        const char *expected;
    } rows[] = {
        {"Birthday", at(2023, 7, 14, 9), at(2023, 7, 14, 22), PellamSettings::DatePosition::end, "Birthday 2023-07-14"},
        {"Birthday", at(2023, 7, 14, 0, 1), at(2023, 7, 14, 23, 59), PellamSettings::DatePosition::start,
         "2023-07-14 Birthday"},
        {"Beach trip", at(2023, 7, 12), at(2023, 7, 19), PellamSettings::DatePosition::start,
         "2023-07-12 to 19 Beach trip"},
        {"Beach trip", at(2023, 7, 1), at(2023, 7, 9), PellamSettings::DatePosition::end,
         "Beach trip 2023-07-01 to 09"},
        {"Trip", at(2023, 7, 28), at(2023, 8, 3), PellamSettings::DatePosition::end, "Trip 2023-07-28 to 2023-08-03"},
        {"Winter", at(2022, 12, 30), at(2023, 12, 5), PellamSettings::DatePosition::end, "Winter 2022-12-30 to 05"},
        {"Lunch: Anna/Ben", at(2023, 7, 14), at(2023, 7, 14), PellamSettings::DatePosition::end,
         "Lunch - Anna-Ben 2023-07-14"},
        {"Party?", at(2023, 7, 14), at(2023, 7, 15), PellamSettings::DatePosition::start, "2023-07-14 to 15 Party"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.expected);
        // The kind is party in each row, so a result such as "Beach trip" shows that the title is
        // used and not the kind.
        const Occasion occasion{OccasionKind::party, QString::fromUtf8(row.name), row.start, row.end, {}};
        EXPECT_EQ(occasion.folderName(row.position), QString::fromUtf8(row.expected));
    }
    // The day is the local one: late in the evening in UTC is the next morning here.
    const QDateTime evening(QDate(2023, 7, 14), QTime(22, 0), QTimeZone::utc());
    const Occasion late{OccasionKind::party, u"Party"_s, evening, evening, {}};
    // Auckland is twelve hours ahead in July, which makes it 10:00 on the 15th. Without an
    // argument the date goes at the end.
    EXPECT_EQ(late.folderName(), u"Party 2023-07-15"_s);
}

TEST(Occasion, EqualityAndHashByValue)
{
    const Occasion first{OccasionKind::trip,
                         u"Trip"_s,
                         at(2023, 7, 1),
                         at(2023, 7, 3),
                         {FileUrl::fromPath(u"/photos/a.jpg"_s), FileUrl::fromPath(u"/photos/b.jpg"_s)}};
    Occasion second = first;
    EXPECT_EQ(first, second);
    // Equal values must hash alike to be found in a QSet or QHash. Hashes of unequal values may
    // collide, so they aren't compared below.
    EXPECT_EQ(qHash(first), qHash(second));
    second.members.removeLast();
    EXPECT_NE(first, second);
    // Starts again from an equal copy, so that the next inequality rests on the kind alone and not
    // on the missing member.
    second = first;
    second.kind = OccasionKind::party;
    EXPECT_NE(first, second);
}
