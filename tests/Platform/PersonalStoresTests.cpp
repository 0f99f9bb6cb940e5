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

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QDateTime berlin(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone("Europe/Berlin"));
}

} // namespace

TEST(PersonalStores, EventsOverlappingTheWindowWithRecurrencesExpanded)
{
    const test::InTimeZone zone("Europe/Berlin");
    const auto events =
        PersonalStores::eventsIn(calendarFixture, utc("2025-06-13T10:00:00Z"), utc("2025-06-15T20:00:00Z"));
    const QList<StoredEvent> expected{
        {u"Just inside early"_s, utc("2025-06-13T08:00:00Z"), utc("2025-06-13T10:00:01Z"), false},
        {u"Lena's party"_s, utc("2025-06-14T15:00:00Z"), utc("2025-06-14T18:00:00Z"), false},
        {u"Summer fair"_s, QDate(2025, 6, 15).startOfDay(), QDate(2025, 6, 16).startOfDay(), true},
        {u"Choir"_s, berlin(2025, 6, 14, 19), berlin(2025, 6, 14, 21), false},
        {QString(), utc("2025-06-15T19:59:59Z"), utc("2025-06-15T21:00:00Z"), false},
    };
    ASSERT_EQ(events.size(), expected.size());
    for (qsizetype i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        EXPECT_EQ(events[i].title, expected[i].title);
        EXPECT_EQ(events[i].start.toMSecsSinceEpoch(), expected[i].start.toMSecsSinceEpoch());
        EXPECT_EQ(events[i].end.toMSecsSinceEpoch(), expected[i].end.toMSecsSinceEpoch());
        EXPECT_EQ(events[i].allDay, expected[i].allDay);
    }
}

TEST(PersonalStores, BrokenCalendarsGiveNothing)
{
    for (const QByteArray &text : {QByteArray(), QByteArray("not a calendar"), QByteArray("BEGIN:VCALENDAR\r\n")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(PersonalStores::eventsIn(text, utc("2025-01-01T00:00:00Z"), utc("2026-01-01T00:00:00Z")).isEmpty());
    }
}

TEST(PersonalStores, ContactsWithNicknamesAndPartialBirthdays)
{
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
    const test::TempFolder folder;
    const PersonalFiles files{.calendars = {folder.write(u"home.ics"_s, calendarFixture)},
                              .addressBooks = {folder.write(u"people.vcf"_s, contactsFixture)},
                              .tasks = folder.filePath(u"tasks.ics"_s)};
    const PersonalStores closed({}, files);
    EXPECT_TRUE(test::await(closed.events(utc("2025-01-01T00:00:00Z"), utc("2026-01-01T00:00:00Z"))).isEmpty());
    EXPECT_TRUE(test::await(closed.contacts()).isEmpty());
    EXPECT_EQ(test::await(closed.add({u"Pay"_s, std::nullopt, {}, berlin(2025, 6, 1, 9)})),
              PersonalStores::Failure::notAllowed);
    EXPECT_FALSE(QFile::exists(files.tasks));

    const PersonalStores open({.calendar = true, .contacts = true, .reminders = true}, files);
    EXPECT_EQ(test::await(open.events(utc("2025-06-13T10:00:00Z"), utc("2025-06-15T20:00:00Z"))).size(), 5);
    EXPECT_EQ(test::await(open.contacts()).size(), 7);
}

TEST(PersonalStores, RemindersAreAppendedAsTodosWithTheirAlarm)
{
    const test::TempFolder folder;
    const QString tasks = folder.filePath(u"tasks.ics"_s);
    const PersonalStores stores({.reminders = true}, {.tasks = tasks});
    const NewReminder bill{u"Pay Stadtwerke, 84,20 €"_s, FileUrl::fromPath(u"/home/me/Bills/power; June.pdf"_s),
                           u"/home/me/Bills/power; June.pdf"_s, berlin(2025, 6, 28, 9)};
    ASSERT_EQ(test::await(stores.add(bill)), std::nullopt);
    ASSERT_EQ(test::await(stores.add({u"Renew passport"_s, std::nullopt, {}, berlin(2025, 12, 1, 9)})), std::nullopt);

    QFile file(tasks);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VTODO_COMPONENT), 2);
    icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(todo)), bill.title);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(todo)), bill.notes);
    icalproperty *url = icalcomponent_get_first_property(todo, ICAL_URL_PROPERTY);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(QString::fromUtf8(icalproperty_get_url(url)), bill.file->toUrlText());
    icalproperty *due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    ASSERT_NE(due, nullptr);
    EXPECT_STREQ(icalparameter_get_tzid(icalproperty_get_first_parameter(due, ICAL_TZID_PARAMETER)), "Europe/Berlin");
    EXPECT_EQ(QString::fromUtf8(icaltime_as_ical_string(icalproperty_get_due(due))), u"20250628T090000"_s);
    icalcomponent *alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT);
    ASSERT_NE(alarm, nullptr);
    const icaltriggertype trigger =
        icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
    EXPECT_EQ(QString::fromUtf8(icaltime_as_ical_string(trigger.time)), u"20250628T070000Z"_s);
    icalcomponent *second = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT);
    EXPECT_EQ(icalcomponent_get_first_property(second, ICAL_URL_PROPERTY), nullptr);
    icalcomponent_free(calendar);
}

TEST(PersonalStores, AListThatIsNoCalendarIsLeftAlone)
{
    const test::TempFolder folder;
    const QString tasks = folder.write(u"tasks.ics"_s, "my shopping list\n");
    const PersonalStores stores({.reminders = true}, {.tasks = tasks});
    EXPECT_EQ(test::await(stores.add({u"Pay"_s, std::nullopt, {}, berlin(2025, 6, 1, 9)})),
              PersonalStores::Failure::writeFailed);
    QFile file(tasks);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "my shopping list\n");
    EXPECT_EQ(test::await(PersonalStores({.reminders = true}, {}).add({u"Pay"_s, std::nullopt, {}, {}})),
              PersonalStores::Failure::noList);
}
