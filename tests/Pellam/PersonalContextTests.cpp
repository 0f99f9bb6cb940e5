// Calendar events and birthdays around occasions, read only from stores the user allowed.
#include "Model/Consent.h"
#include "Model/ConsentedCalendar.h"
#include "Model/PersonalContext.h"

#include "PersonalFixture.h"
#include "Support/AsyncTest.h"
#include "Support/InTimeZone.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks which events and birthdays PersonalContext and ConsentedCalendar return for given
// occasions, depending on what a Consent allows. A test builds a PersonalFixture, whose defaults
// name files in a temporary folder, hands those defaults to a Consent and waits for the
// asynchronous calls with test::await. Permission is either set directly with setAllowed or given
// by the fixture's queue when the consent asks, which works only after personal.answer(consent)
// has connected the two. A ConsentedCalendar also has to be attached to the consent before it
// reads anything.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Two occasions on 14 June 2025: the window runs from 13 June 10:00 to 15 June 20:00 (UTC).
const QList<Occasion> june{{.start = at("2025-06-14T10:00:00Z"), .end = at("2025-06-14T12:00:00Z")},
                           {.start = at("2025-06-14T18:00:00Z"), .end = at("2025-06-14T20:00:00Z")}};

// Keeps the events' order, so comparing the result with a list checks order as well as content.
QStringList titles(const QList<CalendarEvent> &events)
{
    QStringList titles;
    for (const CalendarEvent &event : events)
        titles.append(event.title);
    return titles;
}

} // namespace

TEST(PersonalContext, EventsInTheWindowAndUsableBirthdays)
{
    // The occasions are in UTC; a fixed local zone keeps the result from depending on the
    // machine's own.
    const test::InTimeZone zone("Europe/Berlin");
    test::PersonalFixture personal;
    Consent consent(personal.defaults);
    consent.setAllowed(Consent::Store::calendar, true);
    consent.setAllowed(Consent::Store::contacts, true);
    const auto snapshot = test::await(PersonalContext::load(june, consent));
    // The last expected entry is an event without a title: it is kept, and QString treats null and
    // empty as equal.
    EXPECT_EQ(titles(snapshot.events),
              (QStringList{u"Just inside early"_s, u"Lena's party"_s, u"Summer fair"_s, u"Choir"_s, QString()}));
    EXPECT_TRUE(snapshot.events[2].allDay);
    // The numbers are month, then day. Birthdays are not cut to the June window (24 December
    // stays), and 29 February is kept although 2025 has no such day.
    EXPECT_EQ(snapshot.birthdays, (QList<Birthday>{{u"Annie"_s, 3, 5}, {u"Chidi"_s, 12, 24}, {u"Big, Tom"_s, 2, 29}}));
    // Without occasions even the birthdays are left out, though both stores are allowed.
    EXPECT_EQ(test::await(PersonalContext::load({}, consent)), PersonalContext::Snapshot{});
}

TEST(PersonalContext, OnlyAuthorisedStoresAreReadAndNothingIsAsked)
{
    struct Case
    {
        const char *name;
        // No value means setAllowed is never called and the store stays undecided; false is an
        // explicit refusal. Both must yield nothing.
        std::optional<bool> calendar;
        std::optional<bool> contacts;
        bool events;
        bool birthdays;
    };
    const Case cases[] = {
        {"not determined", std::nullopt, std::nullopt, false, false},
        {"both denied", false, false, false, false},
        {"calendar only", true, false, true, false},
        {"contacts only", std::nullopt, true, false, true},
    };
    for (const Case &item : cases) {
        test::PersonalFixture personal;
        Consent consent(personal.defaults);
        // Connected although no question is expected: without it `asked` would stay empty whatever
        // the consent did, and the check below would prove nothing.
        personal.answer(consent);
        if (item.calendar)
            consent.setAllowed(Consent::Store::calendar, *item.calendar);
        if (item.contacts)
            consent.setAllowed(Consent::Store::contacts, *item.contacts);
        const auto snapshot = test::await(PersonalContext::load(june, consent));
        EXPECT_EQ(!snapshot.events.isEmpty(), item.events) << item.name;
        EXPECT_EQ(!snapshot.birthdays.isEmpty(), item.birthdays) << item.name;
        EXPECT_TRUE(personal.asked.isEmpty()) << item.name;
    }
}

TEST(PersonalContext, AccessIsAskedForTheCalendarThenContacts)
{
    struct Case
    {
        // Taken from the front, so the first answer goes to the calendar and the second to the
        // contacts.
        QList<bool> answers;
        bool expected;
    };
    // One yes is enough: {false, true} refuses the calendar, allows the contacts and still counts
    // as access.
    const Case cases[] = {{{false, true}, true}, {{true, false}, true}, {{false, false}, false}};
    for (const Case &item : cases) {
        test::PersonalFixture personal;
        Consent consent(personal.defaults);
        personal.answer(consent);
        personal.answers = item.answers;
        EXPECT_EQ(test::await(PersonalContext::requestAccess(consent)), item.expected);
        EXPECT_EQ(personal.asked, (QStringList{u"calendar"_s, u"contacts"_s}));
        // Answered once: asked again, nothing more is asked.
        test::await(PersonalContext::requestAccess(consent));
        EXPECT_EQ(personal.asked.size(), 2);
    }
}

TEST(PersonalContext, AYesWithoutAStoreIsNoAccess)
{
    test::PersonalFixture personal;
    // Removed before the Consent is built, so the consent never sees a calendar file.
    personal.defaults->remove(u"calendarFiles"_s);
    Consent consent(personal.defaults);
    consent.setAllowed(Consent::Store::calendar, true);
    EXPECT_EQ(consent.state(Consent::Store::calendar), Consent::State::denied);
    EXPECT_TRUE(test::await(PersonalContext::load(june, consent)).events.isEmpty());
}

TEST(ConsentedCalendar, ReadsAndGrantsOnlyWhatTheUserAllowed)
{
    const struct
    {
        const char *name;
        std::optional<bool> calendar;
        std::optional<bool> contacts;
        // True as soon as either store is allowed, as the last row shows with the calendar
        // refused.
        bool granted;
        bool events;
        bool birthdays;
    } rows[] = {
        {"not asked yet", std::nullopt, std::nullopt, false, false, false},
        {"calendar allowed", true, std::nullopt, true, true, false},
        {"calendar refused", false, std::nullopt, false, false, false},
        {"contacts allowed", false, true, true, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        test::PersonalFixture personal;
        // Declared after the fixture and so destroyed first; the connection made by answer()
        // writes into the fixture.
        Consent consent(personal.defaults);
        personal.answer(consent);
        if (row.calendar)
            consent.setAllowed(Consent::Store::calendar, *row.calendar);
        if (row.contacts)
            consent.setAllowed(Consent::Store::contacts, *row.contacts);
        ConsentedCalendar calendar;
        EXPECT_FALSE(calendar.granted()) << "nothing is allowed before the consent is told";
        EXPECT_EQ(test::await(calendar.around(june)), OccasionContext{});
        calendar.attach(consent);
        EXPECT_EQ(calendar.granted(), row.granted);
        const OccasionContext read = test::await(calendar.around(june));
        // Looks for one known title, so an unrelated event cannot satisfy the row.
        EXPECT_EQ(titles(read.events).contains(u"Lena's party"_s), row.events);
        EXPECT_EQ(!read.birthdays.isEmpty(), row.birthdays);
        EXPECT_TRUE(personal.asked.isEmpty());
    }
}

TEST(ConsentedCalendar, AsksTheUserThroughTheConsentAndFollowsTheAnswers)
{
    test::PersonalFixture personal;
    // Held by pointer so that the test can destroy the consent while the calendar still exists.
    auto consent = std::make_unique<Consent>(personal.defaults);
    personal.answer(*consent);
    personal.answers = {false, true};
    ConsentedCalendar calendar;
    // This call must not use up an answer: the two queued ones are needed after attach().
    EXPECT_FALSE(test::await(calendar.requestAccess())) << "no consent, no question";
    calendar.attach(*consent);
    EXPECT_TRUE(test::await(calendar.requestAccess()));
    EXPECT_EQ(personal.asked, (QStringList{u"calendar"_s, u"contacts"_s}));
    EXPECT_TRUE(calendar.granted());
    const OccasionContext read = test::await(calendar.around(june));
    EXPECT_TRUE(read.events.isEmpty());
    EXPECT_FALSE(read.birthdays.isEmpty());
    // The consent gone, the calendar allows and reads nothing rather than reaching for it.
    consent.reset();
    EXPECT_FALSE(calendar.granted());
    EXPECT_EQ(test::await(calendar.around(june)), OccasionContext{});
}
