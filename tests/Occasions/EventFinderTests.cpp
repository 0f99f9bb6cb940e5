// Gathering pictures into occasions: runs, home, trips, kinds and trip names.
#include "Occasions/EventFinder.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const QTimeZone utc = QTimeZone::utc();
const EventFinder::Place paris{48.8566, 2.3522};
const EventFinder::Place marseille{43.2965, 5.3698}; // about 660 km from Paris

// Dates fall in 2024 and in UTC, and the tests that check dates or kinds pass the same zone on, so
// days and hours are the ones written here whatever the machine's zone.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), utc);
}

Moment moment(std::optional<QDateTime> taken, QStringList labels = {}, QString text = {})
{
    return Moment{taken, std::nullopt, std::nullopt, labels, 0, text};
}

Moment located(const QDateTime &taken, const EventFinder::Place &place, QStringList labels = {})
{
    return Moment{taken, place.latitude, place.longitude, labels, 0, {}};
}

// Pictures named p0, p1, ... in the order given.
QList<EventFinder::Picture> pictures(const QList<Moment> &moments)
{
    // The number is the list's size before the append, so it equals the moment's index. Tests rely
    // on this when they name the expected members.
    QList<EventFinder::Picture> made;
    for (const Moment &each : moments)
        made.append({FileUrl::fromPath(u"/photos/p%1.jpg"_s.arg(made.size())), each});
    return made;
}

QStringList names(const QList<FileUrl> &urls)
{
    QStringList made;
    for (const FileUrl &url : urls)
        made.append(url.path().section(u'/', -1).section(u'.', 0, 0));
    return made;
}

// Eight pictures at home over four days, none of them proving anything.
QList<Moment> homeDays()
{
    // Two pictures a day at 9:00 and 14:00, March 1 to 4. Gaps of five and nineteen hours put each
    // in a run of its own, too short for an event, while eight located pictures are just enough
    // for home(). They take the names p0 to p7, so what a test adds begins at p8.
    QList<Moment> made;
    for (int index = 0; index < 8; ++index)
        made.append(located(at(3, 1 + index / 2, 9 + 5 * (index % 2)), paris));
    return made;
}

// Two labels, because one label of a kind is no support for it, as a row in Kinds shows. The mixed
// case proves that labels are matched without regard to it.
const QStringList partyLabels{u"Balloon"_s, u"cake"_s};

} // namespace

TEST(EventFinder, Distance)
{
    EXPECT_NEAR(EventFinder::kilometres(paris, EventFinder::Place{51.5074, -0.1278}), 343.6, 0.5);
    EXPECT_NEAR(EventFinder::kilometres(paris, marseille), 660.5, 1.0);
    EXPECT_EQ(EventFinder::kilometres(paris, paris), 0);
}

TEST(EventFinder, TooFewDatedPicturesGiveNothing)
{
    // The labels would make a party of three such pictures, so what is missing here is the third
    // dated one. In the second call four pictures count for nothing because none has a date.
    EXPECT_TRUE(EventFinder::occasions(pictures({moment(at(5, 1, 10), partyLabels), moment(at(5, 1, 11), partyLabels)}))
                    .isEmpty());
    EXPECT_TRUE(EventFinder::occasions(pictures({moment({}, partyLabels), moment({}, partyLabels),
                                                 moment({}, partyLabels), moment({}, partyLabels)}))
                    .isEmpty());
}

TEST(EventFinder, RunsEndAfterMoreThanThreeHours)
{
    // A gap of exactly three hours still joins: 10:00, 13:00 and 16:00 are one run. From 12:59 to
    // 16:00 is 3 h 1 min and starts a new one. Members come in order of time, so the input 12:00,
    // 10:00, 11:00 gives p1, p2, p0.
    const struct
    {
        const char *name;
        QList<QDateTime> times;
        QList<QStringList> members;
    } rows[] = {
        {"gap of exactly three hours", {at(5, 1, 10), at(5, 1, 13), at(5, 1, 16)}, {{u"p0"_s, u"p1"_s, u"p2"_s}}},
        {"gap of three hours and a minute",
         {at(5, 1, 10), at(5, 1, 11), at(5, 1, 12, 59), at(5, 1, 16), at(5, 1, 16, 10), at(5, 1, 16, 20)},
         {{u"p0"_s, u"p1"_s, u"p2"_s}, {u"p3"_s, u"p4"_s, u"p5"_s}}},
        {"a run of two is no event", {at(5, 1, 10), at(5, 1, 11), at(5, 1, 14, 1), at(5, 1, 15)}, {}},
        {"input order does not matter", {at(5, 1, 12), at(5, 1, 10), at(5, 1, 11)}, {{u"p1"_s, u"p2"_s, u"p0"_s}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QList<Moment> moments;
        for (const QDateTime &time : row.times)
            moments.append(moment(time, partyLabels));
        const auto found = EventFinder::occasions(pictures(moments), utc);
        ASSERT_EQ(found.size(), row.members.size());
        for (qsizetype index = 0; index < found.size(); ++index) {
            EXPECT_EQ(found[index].kind, OccasionKind::party);
            EXPECT_EQ(found[index].name, u"Party"_s);
            EXPECT_EQ(names(found[index].members), row.members[index]);
        }
    }
}

TEST(EventFinder, Home)
{
    // Eight moments in all, but the one added has no place, so only seven count.
    QList<Moment> seven = homeDays().mid(0, 7);
    seven.append(moment(at(3, 9, 10)));
    EXPECT_FALSE(EventFinder::home(seven)) << "seven located pictures are too few";

    const auto found = EventFinder::home(homeDays());
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->latitude, paris.latitude, 1e-9);
    EXPECT_NEAR(found->longitude, paris.longitude, 1e-9);

    // Three cells of 3, 3 and 3: the fullest holds a third, enough; one more elsewhere and it is not.
    QList<Moment> spread;
    for (const auto &place : {paris, marseille, EventFinder::Place{40.0, 3.0}}) {
        for (int index = 0; index < 3; ++index)
            spread.append(located(at(3, 1, 9), place));
    }
    EXPECT_TRUE(EventFinder::home(spread));
    spread.append(located(at(3, 1, 9), EventFinder::Place{10.0, 10.0}));
    EXPECT_FALSE(EventFinder::home(spread));
}

TEST(EventFinder, TripAwayFromHome)
{
    QList<Moment> moments = homeDays();
    // Five pictures away over two days, one without a place within the margin, one without a place outside it.
    for (const QDateTime &time : {at(4, 10, 9), at(4, 10, 15), at(4, 10, 20), at(4, 11, 9), at(4, 11, 17)})
        moments.append(located(time, marseille, {u"Beach"_s}));
    moments.append(moment(at(4, 11, 18))); // p13: an hour after the last, inside
    moments.append(moment(at(4, 11, 18, 1)));
    moments.append(located(at(4, 12, 10), paris));
    const auto found = EventFinder::occasions(pictures(moments), utc);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].kind, OccasionKind::trip);
    EXPECT_EQ(found[0].name, u"Beach trip"_s);
    EXPECT_EQ(found[0].start, at(4, 10, 9));
    // The span comes from the located pictures alone: p13 at 18:00 joins the members but does not
    // move the end from 17:00. p14 is 61 minutes after that end and stays out.
    EXPECT_EQ(found[0].end, at(4, 11, 17));
    EXPECT_EQ(names(found[0].members), (QStringList{u"p8"_s, u"p9"_s, u"p10"_s, u"p11"_s, u"p12"_s, u"p13"_s}));
}

TEST(EventFinder, TripLengthsAndStretches)
{
    // Three pictures are too few and four enough, given 18 hours between first and last. April 1
    // 10:00 to April 4 10:00 is 72 hours and leaves two pairs, each too small, while April 1 10:00
    // to April 2 22:00 is exactly 36 and holds. In the last row a 48-hour gap leaves two stretches
    // of 24 hours with four pictures each.
    const struct
    {
        const char *name;
        QList<QDateTime> away;
        int trips;
    } rows[] = {
        {"17 h 59 min away is no trip", {at(4, 1, 6), at(4, 1, 10), at(4, 1, 20), at(4, 2, 0, 0).addSecs(-60)}, 0},
        {"18 h away is a trip", {at(4, 1, 6), at(4, 1, 10), at(4, 1, 20), at(4, 2, 0)}, 1},
        {"three pictures away are no trip", {at(4, 1, 6), at(4, 1, 10), at(4, 2, 10)}, 0},
        {"a gap over 36 h splits the stretch", {at(4, 1, 6), at(4, 1, 10), at(4, 4, 10), at(4, 4, 12)}, 0},
        {"a gap of 36 h does not", {at(4, 1, 6), at(4, 1, 10), at(4, 2, 22), at(4, 2, 23)}, 1},
        {"two stretches judged each by itself",
         {at(4, 1, 6), at(4, 1, 10), at(4, 1, 20), at(4, 2, 6), at(4, 4, 6), at(4, 4, 10), at(4, 4, 20), at(4, 5, 6)},
         2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // These days make Paris the home that the others are away from. In the last row Marseille
        // has eight pictures too, so the two trips expected there also depend on the tie going to
        // Paris; with Marseille as home there would be one trip, in March.
        QList<Moment> moments = homeDays();
        for (const QDateTime &time : row.away)
            moments.append(located(time, marseille));
        const auto found = EventFinder::occasions(pictures(moments), utc);
        EXPECT_EQ(found.size(), row.trips);
        for (const Occasion &trip : found)
            EXPECT_EQ(trip.kind, OccasionKind::trip);
    }
}

TEST(EventFinder, EventInsideTripTakesItsPictures)
{
    QList<Moment> moments = homeDays();
    // The single pictures at 9:00 and 22:00 are more than three hours from the wedding at 15:00 to
    // 15:20, so its run holds only the three labelled ones. They lie in the same stretch away, and
    // the event takes them out of the trip.
    for (const QDateTime &time : {at(4, 10, 9), at(4, 10, 22), at(4, 11, 9), at(4, 11, 20)})
        moments.append(located(time, marseille));
    for (int minute : {0, 10, 20})
        moments.append(located(at(4, 10, 15, minute), marseille, {u"Wedding"_s}));
    auto found = EventFinder::occasions(pictures(moments), utc);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].kind, OccasionKind::trip);
    EXPECT_EQ(found[0].start, at(4, 10, 9));
    EXPECT_EQ(names(found[0].members), (QStringList{u"p8"_s, u"p9"_s, u"p10"_s, u"p11"_s}));
    EXPECT_EQ(found[1].kind, OccasionKind::wedding);
    EXPECT_EQ(found[1].name, u"Wedding"_s);
    EXPECT_EQ(found[1].start, at(4, 10, 15));
    EXPECT_EQ(found[1].end, at(4, 10, 15, 20));
    EXPECT_EQ(names(found[1].members), (QStringList{u"p12"_s, u"p13"_s, u"p14"_s}));

    // With two pictures of its own left, the trip is dropped.
    moments.remove(9, 2);
    // The entries removed are p9 and p10, from April 10 22:00 and April 11 9:00. The stretch still
    // has five pictures over 35 hours, enough for a trip by itself, so the drop comes from what is
    // left after the wedding took three.
    found = EventFinder::occasions(pictures(moments), utc);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].kind, OccasionKind::wedding);
}

TEST(EventFinder, Kinds)
{
    const auto repeated = [](int count, const QDateTime &first, const QStringList &labels, const QString &text = {}) {
        QList<Moment> made;
        for (int index = 0; index < count; ++index)
            made.append(moment(first.addSecs(60 * index), labels, text));
        return made;
    };
    // Both labels speak for Christmas and for a party, so the date alone decides: December 24
    // brings the bonus, December 19 does not.
    const QStringList festive{u"decoration"_s, u"gift"_s};
    // For these sizes the bar is half the pictures, rounded down: three of seven pass, and one
    // more picture without labels raises the bar to four, which three don't reach.
    auto sevenWithThree = repeated(3, at(5, 1, 10), partyLabels) + repeated(4, at(5, 1, 11), {});
    auto eightWithThree = sevenWithThree + repeated(1, at(5, 1, 12), {});
    const struct
    {
        const char *name;
        QList<Moment> moments;
        std::optional<OccasionKind> kind;
    } rows[] = {
        {"christmas with the date bonus beats party", repeated(3, at(12, 24, 10), festive), OccasionKind::christmas},
        {"without the date it is a party", repeated(3, at(12, 19, 10), festive), OccasionKind::party},
        {"five party pictures", repeated(5, at(5, 1, 10), partyLabels), OccasionKind::party},
        {"eight party pictures clear the bar of four", repeated(8, at(5, 1, 10), partyLabels), OccasionKind::party},
        {"seven pictures, three for the party: bar three", sevenWithThree, OccasionKind::party},
        {"eight pictures, three for the party: bar four", eightWithThree, std::nullopt},
        {"two party pictures", repeated(2, at(5, 1, 10), partyLabels), std::nullopt},
        {"one label of a kind is no support", repeated(6, at(5, 1, 10), {u"cake"_s}), std::nullopt},
        {"birthday wins a tie with party", repeated(3, at(5, 1, 10), {}, u"Birthday Party!"_s), OccasionKind::birthday},
        {"written words count", repeated(2, at(5, 1, 10), {}, u"JUST MARRIED"_s), OccasionKind::wedding},
        {"one strong label is not enough", repeated(1, at(5, 1, 10), {u"Stadium"_s}), std::nullopt},
        {"a strong label with support",
         repeated(1, at(5, 1, 10), {u"stadium"_s}) + repeated(1, at(5, 1, 11), {u"trophy"_s, u"crowd"_s}),
         OccasionKind::sports},
        {"new year needs a score above one for its bonus", repeated(1, at(12, 31, 22), {u"fireworks"_s, u"crowd"_s}),
         std::nullopt},
        {"new year on its night", repeated(2, at(12, 31, 22), {u"fireworks"_s, u"crowd"_s}), OccasionKind::newYear},
        {"nothing shown", repeated(4, at(5, 1, 10), {}), std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EventFinder::kind(row.moments, utc), row.kind);
    }
}

TEST(EventFinder, TripNames)
{
    const auto trip = [](QList<std::pair<int, QStringList>> groups) {
        QList<Moment> made;
        for (const auto &[count, labels] : groups) {
            for (int index = 0; index < count; ++index)
                made.append(moment(at(6, 1, 10), labels));
        }
        return made;
    };
    // Two of ten are too few for a theme, three of ten enough. Between equally full themes the
    // finder's own order decides, not the input's: snow comes first in its row and the result is
    // still a beach trip.
    const struct
    {
        const char *name;
        QList<Moment> moments;
        const char *tripName;
    } rows[] = {
        {"two of ten at a beach", trip({{2, {u"beach"_s}}, {8, {}}}), "Trip"},
        {"three of ten at a beach", trip({{3, {u"Ocean"_s}}, {7, {}}}), "Beach trip"},
        {"equal counts: the earlier theme", trip({{3, {u"snow"_s}}, {3, {u"sand"_s}}}), "Beach trip"},
        {"the fullest theme", trip({{2, {u"pool"_s}}, {3, {u"museum"_s}}}), "City trip"},
        {"one picture counts for several themes", trip({{4, {u"forest"_s, u"street"_s}}}), "Mountain trip"},
        {"no theme", trip({{4, {u"dog"_s}}}), "Trip"},
        {"no pictures", {}, "Trip"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EventFinder::tripName(row.moments), QString::fromUtf8(row.tripName));
    }
}

TEST(EventFinder, AwayMeansEightyKilometresOrMore)
{
    // Offsets in degrees from Paris. A degree north is about 111 km, a degree east at this
    // latitude only about 73, so 1.2 east is some 88 km. The rows with both offsets need the
    // combined distance: 0.5 north is 56 km and 0.8 east about 58, neither enough alone, together
    // 80.5.
    const struct
    {
        double north;
        double east;
        bool trip;
    } rows[] = {
        {0.71, 0, false},   // 78.9 km
        {0.73, 0, true},    // 81.2 km
        {0.5, 0.75, false}, // 77.9 km
        {0.5, 0.8, true},   // 80.5 km
        {-0.73, 0, true},   {0, -1.2, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.north << ", " << row.east);
        QList<Moment> moments = homeDays();
        const EventFinder::Place there{paris.latitude + row.north, paris.longitude + row.east};
        // Four pictures over 24 hours meet the other conditions for a trip, so distance alone
        // decides.
        for (const QDateTime &time : {at(4, 1, 6), at(4, 1, 10), at(4, 1, 20), at(4, 2, 6)})
            moments.append(located(time, there));
        EXPECT_EQ(EventFinder::occasions(pictures(moments), utc).size(), row.trip ? 1 : 0);
    }
}
