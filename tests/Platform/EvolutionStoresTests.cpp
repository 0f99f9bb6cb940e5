// Evolution Data Server on a private session bus with throw-away folders: a reminder lands in the default task list
// with its alarm; events and birthdays read back. Skipped where the server isn't installed.
#include "Platform/EvolutionStores.h"
#include "Support/PrivateBus.h"
#include "Support/ScopedVariable.h"

#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>
// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libebook/libebook.h>
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>
#pragma pop_macro("signals")

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// Checks EvolutionStores against a real server by using a second route for each direction. Events
// and a contact go in through the library's own clients and are read back with EvolutionStores;
// the reminder goes in with EvolutionStores::add and is read back through a client. The private
// bus must run and its address must be in the environment before the first connection, or the
// calls could reach the user's own data.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// A client of one built-in source of the server, for the test's own writes and reads.
EClient *builtin(ESourceRegistry *registry, ESource *(*source)(ESourceRegistry *), ECalClientSourceType type)
{
    // The source functions passed in hand over a reference, released below once the client exists.
    // The client comes back with a reference too, which the caller has to release.
    ESource *found = source(registry);
    GError *error = nullptr;
    // The LAST value names no kind of calendar; here it marks the address book, which is reached
    // through another connect call.
    EClient *client = type == E_CAL_CLIENT_SOURCE_TYPE_LAST
                          ? e_book_client_connect_sync(found, guint32(-1), nullptr, &error)
                          : e_cal_client_connect_sync(found, type, guint32(-1), nullptr, &error);
    EXPECT_TRUE(client) << (error ? error->message : "");
    g_clear_error(&error);
    g_object_unref(found);
    return client;
}

} // namespace

TEST(EvolutionStores, RemindersEventsAndBirthdaysOnAPrivateBus)
{
    if (!QFileInfo::exists(u"/usr/libexec/evolution-source-registry"_s))
        GTEST_SKIP() << "Evolution Data Server is not installed";
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const test::ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    ASSERT_TRUE(EvolutionStores::present());

    GError *error = nullptr;
    ESourceRegistry *registry = e_source_registry_new_sync(nullptr, &error);
    ASSERT_TRUE(registry) << (error ? error->message : "");

    EClient *calendar = builtin(registry, e_source_registry_ref_builtin_calendar, E_CAL_CLIENT_SOURCE_TYPE_EVENTS);
    ASSERT_TRUE(calendar);
    for (const char *event : {"BEGIN:VEVENT\r\nUID:party\r\nSUMMARY:Lena's party\r\nDTSTART:20250614T150000Z\r\n"
                              "DTEND:20250614T180000Z\r\nEND:VEVENT\r\n",
                              "BEGIN:VEVENT\r\nUID:choir\r\nSUMMARY:Choir\r\nDTSTART:20250301T180000Z\r\n"
                              "DTEND:20250301T200000Z\r\nRRULE:FREQ=WEEKLY;COUNT=30\r\nEND:VEVENT\r\n"}) {
        // Each pass clears the error and releases its component, because GLib expects an empty
        // error pointer at the start of every call.
        ICalComponent *component = i_cal_component_new_from_string(event);
        EXPECT_TRUE(e_cal_client_create_object_sync(E_CAL_CLIENT(calendar), component, E_CAL_OPERATION_FLAG_NONE,
                                                    nullptr, nullptr, &error))
            << (error ? error->message : "");
        g_clear_error(&error);
        g_object_unref(component);
    }
    // Choir is stored once, starting on 1 March, and repeats weekly 30 times. 14 June is 105 days
    // or 15 weeks later, so its 16th evening falls in the window, and the rule has to be expanded
    // for it to be found.
    const auto events = EvolutionStores::events(utc("2025-06-13T10:00:00Z"), utc("2025-06-15T20:00:00Z"));
    ASSERT_EQ(events.size(), 2);
    // Sorted by title, so that the check doesn't depend on the order in which the events come
    // back.
    QStringList titles{events[0].title, events[1].title};
    titles.sort();
    EXPECT_EQ(titles, (QStringList{u"Choir"_s, u"Lena's party"_s}));

    EClient *book = builtin(registry, e_source_registry_ref_builtin_address_book, E_CAL_CLIENT_SOURCE_TYPE_LAST);
    ASSERT_TRUE(book);
    EContact *anna = e_contact_new_from_vcard("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\n"
                                              "NICKNAME:Annie\r\nBDAY:1990-03-05\r\nEND:VCARD\r\n");
    EXPECT_TRUE(
        e_book_client_add_contact_sync(E_BOOK_CLIENT(book), anna, E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, &error))
        << (error ? error->message : "");
    g_clear_error(&error);
    g_object_unref(anna);
    // Given name, nickname, month and day are expected; the birth year 1990 is no part of the
    // result.
    EXPECT_TRUE(EvolutionStores::contacts().contains(StoredContact{u"Anna"_s, u"Annie"_s, 3, 5}));

    const QDateTime due(QDate(2025, 6, 28), QTime(9, 0), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(EvolutionStores::add({u"Pay Stadtwerke"_s, std::nullopt, u"/home/me/bill.pdf"_s, due}), std::nullopt);
    EClient *tasks = builtin(registry, e_source_registry_ref_default_task_list, E_CAL_CLIENT_SOURCE_TYPE_TASKS);
    ASSERT_TRUE(tasks);
    GSList *todos = nullptr;
    // The query #t matches every object, so the count below also shows that add wrote just one
    // task.
    ASSERT_TRUE(e_cal_client_get_object_list_as_comps_sync(E_CAL_CLIENT(tasks), "#t", &todos, nullptr, &error))
        << (error ? error->message : "");
    ASSERT_EQ(g_slist_length(todos), 1u);
    ECalComponent *todo = E_CAL_COMPONENT(todos->data);
    EXPECT_TRUE(e_cal_component_has_alarms(todo));
    gchar *text = e_cal_component_get_as_string(todo);
    // The text is copied before g_free releases the library's string.
    const QByteArray written(text);
    g_free(text);
    EXPECT_TRUE(written.contains("SUMMARY:Pay Stadtwerke")) << written.constData();
    EXPECT_TRUE(written.contains("DUE;TZID=Europe/Berlin:20250628T090000")) << written.constData();
    // The alarm is written in UTC: 09:00 in Berlin is 07:00Z in June, when summer time is two
    // hours ahead.
    EXPECT_TRUE(written.contains("TRIGGER;VALUE=DATE-TIME:20250628T070000Z")) << written.constData();
    g_slist_free_full(todos, g_object_unref);
    for (EClient *client : {calendar, book, tasks})
        g_object_unref(client);
    g_object_unref(registry);
}
