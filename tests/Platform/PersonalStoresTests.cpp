// The file back end of the personal stores: events with recurrences, contacts with partial birthdays, appended
// to-dos, and the closed gate.
#include "Platform/PersonalStores.h"
#include "Support/AsyncTest.h"
#include "Support/InTimeZone.h"
#include "Support/PersonalFiles.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <libical/ical.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using pellam::test::calendarFixture;
using pellam::test::contactsFixture;

namespace {

// The trailing Z in the text makes Qt read it as UTC, whatever the local zone is. A text that does
// not parse gives an invalid time and no error, so a typo here shows up as a failed comparison in
// the test that uses it.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// A wall-clock hour in Berlin, which is two hours ahead of UTC in June and one in December: hour
// 19 on 14 June 2025 is 17:00 UTC.
QDateTime berlin(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone("Europe/Berlin"));
}

} // namespace

// The window is tested at both its edges as well as inside: the first event ends one second after
// the window opens and the last starts one second before it closes.
TEST(PersonalStores, EventsOverlappingTheWindowWithRecurrencesExpanded)
{
    // The all-day event is expected at startOfDay(), which is local midnight, so the local zone
    // has to be fixed before any of those values are built. In Berlin 15 June begins at 22:00 UTC
    // on the 14th; in another zone the instant would differ.
    const test::InTimeZone zone("Europe/Berlin");
    const auto events =
        PersonalStores::eventsIn(calendarFixture, utc("2025-06-13T10:00:00Z"), utc("2025-06-15T20:00:00Z"));
    // The comparison goes by index, so the order counts, and it is not the order of start: the
    // summer fair begins at 22:00 UTC on the 14th, yet stands before the choir at 17:00 UTC on the
    // same day. The event without a summary is listed with an empty title.
    const QList<StoredEvent> expected{
        {u"Just inside early"_s, utc("2025-06-13T08:00:00Z"), utc("2025-06-13T10:00:01Z"), false},
        {u"Lena's party"_s, utc("2025-06-14T15:00:00Z"), utc("2025-06-14T18:00:00Z"), false},
        {u"Summer fair"_s, QDate(2025, 6, 15).startOfDay(), QDate(2025, 6, 16).startOfDay(), true},
        {u"Choir"_s, berlin(2025, 6, 14, 19), berlin(2025, 6, 14, 21), false},
        {QString(), utc("2025-06-15T19:59:59Z"), utc("2025-06-15T21:00:00Z"), false},
    };
    // This has to stop the test when it fails, since the loop indexes both lists by the length of
    // one.
    ASSERT_EQ(events.size(), expected.size());
    for (qsizetype i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        EXPECT_EQ(events[i].title, expected[i].title);
        // Comparing milliseconds since the epoch compares instants, so a time told in UTC matches
        // the same moment told in Berlin time.
        EXPECT_EQ(events[i].start.toMSecsSinceEpoch(), expected[i].start.toMSecsSinceEpoch());
        EXPECT_EQ(events[i].end.toMSecsSinceEpoch(), expected[i].end.toMSecsSinceEpoch());
        EXPECT_EQ(events[i].allDay, expected[i].allDay);
    }
}

TEST(PersonalStores, BrokenCalendarsGiveNothing)
{
    // No bytes at all, text in another format, and a calendar that is opened but never closed. The
    // window spans a whole year, so an empty answer cannot come from its limits.
    for (const QByteArray &text : {QByteArray(), QByteArray("not a calendar"), QByteArray("BEGIN:VCALENDAR\r\n")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(PersonalStores::eventsIn(text, utc("2025-01-01T00:00:00Z"), utc("2026-01-01T00:00:00Z")).isEmpty());
    }
}

namespace {

// A calendar of `copies` copies of one event that starts at 11:00 UTC on 13 June 2025 and lasts ten minutes.
QByteArray repeated(const QByteArray &lines, int copies = 1)
{
    // A UID per copy keeps the copies separate events. The extra lines go in after DTEND and get
    // their line break here, so a caller passes them without a final one.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < copies; ++i)
        text += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) +
                "\r\nSUMMARY:Again\r\nDTSTART:20250613T110000Z\r\nDTEND:20250613T111000Z\r\n" + lines +
                "\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

} // namespace

// A rule walks only as far as its bounds: rules without an end, counted from long ago, or searching for a day that
// never comes give at most their share, and quickly.
TEST(PersonalStores, RecurrencesAreExpandedWithinBounds)
{
    struct Case
    {
        const char *name;
        QByteArray calendar;
        qsizetype expected;
    };
    // The counts follow from the window's end at 20:00 on the 15th, 57 hours after the first
    // start. By the minute that is 57 * 60 = 3420 steps, plus one for the start itself, so an
    // occurrence at exactly 20:00 counts. At minutes 0 and 30 it is 57 * 2 + 1 = 115. At six
    // o'clock it is the 14th and 15th alone, since 06:00 on the 13th lies before the first start.
    // Two thousand million seconds from 1970 reach into 2033, past the window, so that zero comes
    // from the bound on the walk and not from a rule that has run out.
    const Case cases[] = {
        {"every second without an end", repeated("RRULE:FREQ=SECONDLY"), PersonalStores::mostOccurrencesPerEvent},
        // 11:00 on the 13th to 20:00 on the 15th.
        {"every minute without an end", repeated("RRULE:FREQ=MINUTELY"), 57 * 60 + 1},
        {"every second counted from 1970",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:19700101T000000Z\r\nDTEND:19700101T000001Z\r\n"
         "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         0},
        {"every second of a day no month has", repeated("RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30"), 0},
        {"every minute of one hour", repeated("RRULE:FREQ=MINUTELY;BYHOUR=10"), 0},
        {"every day of a day no month has", repeated("RRULE:FREQ=DAILY;BYMONTH=4;BYMONTHDAY=31,-31"), 0},
        {"every fifth Monday, daily", repeated("RRULE:FREQ=DAILY;BYDAY=5MO;BYMONTH=2"), 0},
        {"every hour at two minutes", repeated("RRULE:FREQ=HOURLY;BYMINUTE=0,30"), 115},
        {"every day at six", repeated("RRULE:FREQ=DAILY;BYHOUR=6"), 2},
        {"the whole file's bound", repeated("RRULE:FREQ=SECONDLY", 11), PersonalStores::mostOccurrencesPerFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto events =
            PersonalStores::eventsIn(c.calendar, utc("2025-06-13T10:00:00Z"), utc("2025-06-15T20:00:00Z"));
        // An exact count, not an upper limit: for the rules by the second it pins that the list is
        // cut off at the bound, and that the occurrences found up to there are still given.
        EXPECT_EQ(events.size(), c.expected);
    }
}

// An end before the start is refused whether it comes from DTEND or from a negative DURATION, and
// a rule does not rescue it: the weekly event would fall on 15 June, inside the window, but is
// dropped too. An end equal to the start is allowed, so the instant is the one event left.
TEST(PersonalStores, EventsEndingBeforeTheyStartAreRefused)
{
    const QByteArray calendar =
        "BEGIN:VCALENDAR\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Backwards\r\nDTSTART:20250614T150000Z\r\nDTEND:20250614T140000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Shrinking\r\nDTSTART:20250614T150000Z\r\nDURATION:-PT1H\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Back weekly\r\nDTSTART:20250601T150000Z\r\nDTEND:20250601T140000Z\r\n"
        "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Instant\r\nDTSTART:20250614T150000Z\r\nDTEND:20250614T150000Z\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    const auto events = PersonalStores::eventsIn(calendar, utc("2025-06-13T10:00:00Z"), utc("2025-06-15T20:00:00Z"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().title, u"Instant"_s);
}

// Only a month and day that can be a birthday are kept; one broken part drops the other.
TEST(PersonalStores, BirthdaysOutOfRangeAreLeftOut)
{
    struct Case
    {
        const char *birthday;
        std::optional<int> month;
        std::optional<int> day;
    };
    // Two leading dashes leave out the year and three leave out the month as well, so "--12" is a
    // month alone and "---31" a day alone. A day is checked against its month: "--0230" loses
    // February along with the 30, while "--0229" stays, because without a year it may be a leap
    // day. In a full date the year is dropped, and so is a time after it.
    const Case cases[] = {
        {"---31", std::nullopt, 31},
        {"---32", std::nullopt, std::nullopt},
        {"---00", std::nullopt, std::nullopt},
        {"---5", std::nullopt, std::nullopt},
        {"---9x", std::nullopt, std::nullopt},
        {"---123", std::nullopt, std::nullopt},
        {"--0229", 2, 29},
        {"--0230", std::nullopt, std::nullopt},
        {"--04-30", 4, 30},
        {"--0431", std::nullopt, std::nullopt},
        {"--1301", std::nullopt, std::nullopt},
        {"--00", std::nullopt, std::nullopt},
        {"--12", 12, std::nullopt},
        {"--0a05", std::nullopt, std::nullopt},
        {"1990-02-30", std::nullopt, std::nullopt},
        {"19901301", std::nullopt, std::nullopt},
        {"1990-06", 6, std::nullopt},
        {"1990-06-15T08:00:00Z", 6, 15},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.birthday);
        const QList<StoredContact> contacts = PersonalStores::contactsIn(
            QByteArray("BEGIN:VCARD\r\nN:Berg;Ann;;;\r\nBDAY:") + c.birthday + "\r\nEND:VCARD\r\n");
        // A birthday that is refused does not cost the contact: the card is still listed, with
        // both parts empty.
        ASSERT_EQ(contacts.size(), 1);
        EXPECT_EQ(contacts.first().birthMonth, c.month);
        EXPECT_EQ(contacts.first().birthDay, c.day);
    }
}

TEST(PersonalStores, ContactsWithNicknamesAndPartialBirthdays)
{
    // Name, nickname, month and day, compared as a whole list, so the order counts too. Cards
    // without a name or without a birthday stay in the list, and the comma in "Big, Tom" belongs
    // to one nickname and does not split it in two.
    const QList<StoredContact> expected{
        {u"Anna"_s, u"Annie"_s, 3, 5},
        {u"Chidi"_s, QString(), 12, 24},
        {u"Maja"_s, QString(), 7, std::nullopt},
        {u"Ken"_s, QString(), std::nullopt, 9},
        {u"Jo"_s, QString(), std::nullopt, std::nullopt},
        {QString(), QString(), 2, 3},
        {u"Thomas"_s, u"Big, Tom"_s, 2, 29},
    };
    EXPECT_EQ(PersonalStores::contactsIn(contactsFixture), expected);
}

TEST(PersonalStores, NothingIsReadOrWrittenWithoutTheYes)
{
    // Both stores below get the same files, so the permissions are the one difference between
    // them. The task list is named but not created, which lets the test see whether a refused
    // reminder leaves a file behind.
    const test::TempFolder folder;
    const PersonalFiles files{.calendars = {folder.write(u"home.ics"_s, calendarFixture)},
                              .addressBooks = {folder.write(u"people.vcf"_s, contactsFixture)},
                              .tasks = folder.filePath(u"tasks.ics"_s)};
    const PersonalStores closed({}, files);
    // A whole year is asked for, so that the empty answer can come from the gate alone and not
    // from a narrow window.
    EXPECT_TRUE(test::await(closed.events(utc("2025-01-01T00:00:00Z"), utc("2026-01-01T00:00:00Z"))).isEmpty());
    EXPECT_TRUE(test::await(closed.contacts()).isEmpty());
    EXPECT_EQ(test::await(closed.add({u"Pay"_s, std::nullopt, {}, berlin(2025, 6, 1, 9)})),
              PersonalStores::Failure::notAllowed);
    EXPECT_FALSE(QFile::exists(files.tasks));

    // The counterpart that gives the empty answers above their meaning: with the permissions set,
    // the same files yield the 5 events and 7 contacts listed in the tests before.
    const PersonalStores open({.calendar = true, .contacts = true, .reminders = true}, files);
    EXPECT_EQ(test::await(open.events(utc("2025-06-13T10:00:00Z"), utc("2025-06-15T20:00:00Z"))).size(), 5);
    EXPECT_EQ(test::await(open.contacts()).size(), 7);
}

// The file is written through the store but read back with libical, so the test checks what
// another calendar program would find in it and not just that the store understands itself.
TEST(PersonalStores, RemindersAreAppendedAsTodosWithTheirAlarm)
{
    const test::TempFolder folder;
    const QString tasks = folder.filePath(u"tasks.ics"_s);
    const PersonalStores stores({.reminders = true}, {.tasks = tasks});
    // The comma, the semicolon and the space are there on purpose: iCalendar text must escape the
    // first two, and a URL must encode the space. Written raw, they would not read back as they
    // went in.
    const NewReminder bill{u"Pay Stadtwerke, 84,20 €"_s, FileUrl::fromPath(u"/home/me/Bills/power; June.pdf"_s),
                           u"/home/me/Bills/power; June.pdf"_s, berlin(2025, 6, 28, 9)};
    ASSERT_EQ(test::await(stores.add(bill)), std::nullopt);
    // The second reminder has no file and goes into a list that now exists, so it covers appending
    // as well as the missing link.
    ASSERT_EQ(test::await(stores.add({u"Renew passport"_s, std::nullopt, {}, berlin(2025, 12, 1, 9)})), std::nullopt);

    QFile file(tasks);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The parsed tree belongs to the test and is freed at the end. The components and properties
    // taken from it below are parts of it and must not be used after that, nor freed on their own.
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    ASSERT_NE(calendar, nullptr);
    // Both to-dos have to be found in the one calendar, so the second add must extend the first
    // one's calendar and not replace it.
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VTODO_COMPONENT), 2);
    icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(todo)), bill.title);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(todo)), bill.notes);
    icalproperty *url = icalcomponent_get_first_property(todo, ICAL_URL_PROPERTY);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(QString::fromUtf8(icalproperty_get_url(url)), bill.file->toUrlText());
    icalproperty *due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    ASSERT_NE(due, nullptr);
    // The due time is kept as wall-clock time with its zone named, so 09:00 stays 09:00 in Berlin.
    EXPECT_STREQ(icalparameter_get_tzid(icalproperty_get_first_parameter(due, ICAL_TZID_PARAMETER)), "Europe/Berlin");
    EXPECT_EQ(QString::fromUtf8(icaltime_as_ical_string(icalproperty_get_due(due))), u"20250628T090000"_s);
    icalcomponent *alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT);
    ASSERT_NE(alarm, nullptr);
    const icaltriggertype trigger =
        icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
    // The alarm is an absolute time in UTC, unlike the due time: 09:00 in Berlin in June is 07:00
    // UTC.
    EXPECT_EQ(QString::fromUtf8(icaltime_as_ical_string(trigger.time)), u"20250628T070000Z"_s);
    // Continues the walk over the calendar that the first to-do began. Starting another walk over
    // the calendar's components in between would move that position.
    icalcomponent *second = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT);
    EXPECT_EQ(icalcomponent_get_first_property(second, ICAL_URL_PROPERTY), nullptr);
    icalcomponent_free(calendar);
}

TEST(PersonalStores, AListThatIsNoCalendarIsLeftAlone)
{
    const test::TempFolder folder;
    // A file that exists but does not parse as a calendar may be something the user wrote by hand,
    // so the add must fail and leave its bytes as they were.
    const QString tasks = folder.write(u"tasks.ics"_s, "my shopping list\n");
    const PersonalStores stores({.reminders = true}, {.tasks = tasks});
    EXPECT_EQ(test::await(stores.add({u"Pay"_s, std::nullopt, {}, berlin(2025, 6, 1, 9)})),
              PersonalStores::Failure::writeFailed);
    QFile file(tasks);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "my shopping list\n");
    // With the permission given but no task file set, the failure is a different one from a failed
    // write, so callers can tell the two apart.
    EXPECT_EQ(test::await(PersonalStores({.reminders = true}, {}).add({u"Pay"_s, std::nullopt, {}, {}})),
              PersonalStores::Failure::noList);
}
