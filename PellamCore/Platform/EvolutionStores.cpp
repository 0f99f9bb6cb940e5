// Evolution Data Server through its client libraries: instances, contacts, and to-dos created in the task list.
#include "Platform/EvolutionStores.h"

#include "Foundation/Logging.h"

#include <QTimeZone>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libebook/libebook.h>
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>
#pragma pop_macro("signals")

#include <memory>

namespace pellam::EvolutionStores {

namespace {

// Clients don't wait for a remote backend to come online: waiting needs a GLib loop turning on the caller's
// thread, and what a backend has cached is read at once all the same.
constexpr guint32 connectWait = guint32(-1);

// Deleter behind Owned: it gives back one reference, so each early return and continue below lets
// go of its client, source or component. Wrap only pointers whose reference belongs to the caller;
// a borrowed one would be released twice.
template <typename T> struct GObjectFree
{
    void operator()(T *object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using Owned = std::unique_ptr<T, GObjectFree<T>>;

// Takes over the error and frees it after printing, so callers don't clear it themselves. A null
// error prints an empty message.
void logged(const char *what, GError *error)
{
    qCWarning(logPlatform) << what << (error ? error->message : "");
    g_clear_error(&error);
}

Owned<ESourceRegistry> registry()
{
    GError *error = nullptr;
    // GLib's shared session connection ends the whole process when the bus goes; Quillory decides that itself.
    if (GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        // Set before the registry is made, so the setting is in place by the time the registry
        // works over the bus.
        g_dbus_connection_set_exit_on_close(bus, false);
        g_object_unref(bus);
    }
    Owned<ESourceRegistry> found(e_source_registry_new_sync(nullptr, &error));
    if (!found)
        logged("no Evolution sources:", error);
    return found;
}

// An all-day date has no zone, so it becomes the start of that day in local time: 3 May stays 3
// May for the user, where a trip through UTC midnight could show it as 2 May further west. A timed
// value is converted with the zone it carries and returned in UTC.
QDateTime instantOf(ICalTime *time, bool allDay)
{
    if (allDay)
        return QDate(i_cal_time_get_year(time), i_cal_time_get_month(time), i_cal_time_get_day(time)).startOfDay();
    return QDateTime::fromSecsSinceEpoch(i_cal_time_as_timet_with_zone(time, i_cal_time_get_timezone(time)),
                                         QTimeZone::utc());
}

// Called back once per instance while events() waits; `data` is that function's list. The strings
// are copied, since the component belongs to the library. Returning true asks for the next
// instance; false would end the run.
gboolean gather(ICalComponent *event, ICalTime *start, ICalTime *end, gpointer data, GCancellable *, GError **)
{
    // The start alone decides whether the event is all-day, and the end is then read the same way.
    const bool allDay = i_cal_time_is_date(start);
    static_cast<QList<StoredEvent> *>(data)->append(StoredEvent{QString::fromUtf8(i_cal_component_get_summary(event)),
                                                                instantOf(start, allDay), instantOf(end, allDay),
                                                                allDay});
    return true;
}

// For text fields only, because the value is cast to a C string. The contact keeps ownership of
// that string, hence the copy; a field the card lacks is null and gives an empty QString.
QString text(EContact *contact, EContactField field)
{
    return QString::fromUtf8(static_cast<const char *>(e_contact_get_const(contact, field))).trimmed();
}

} // namespace

bool present()
{
    return registry() != nullptr;
}

QList<StoredEvent> events(const QDateTime &from, const QDateTime &to)
{
    QList<StoredEvent> events;
    const auto sources = registry();
    if (!sources)
        return events;
    // The list and a reference to each source in it belong to this function until the
    // g_list_free_full below, so the loop must not return early.
    GList *calendars = e_source_registry_list_enabled(sources.get(), E_SOURCE_EXTENSION_CALENDAR);
    for (GList *each = calendars; each; each = each->next) {
        GError *error = nullptr;
        Owned<EClient> client(e_cal_client_connect_sync(E_SOURCE(each->data), E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                        connectWait, nullptr, &error));
        if (!client) {
            logged("calendar not reached:", error);
            continue;
        }
        // The call blocks and runs gather for each instance before it returns, so the address of
        // the local list stays valid throughout.
        e_cal_client_generate_instances_sync(E_CAL_CLIENT(client.get()), time_t(from.toSecsSinceEpoch()),
                                             time_t(to.toSecsSinceEpoch()), nullptr, gather, &events);
    }
    g_list_free_full(calendars, g_object_unref);
    // Tests the window again on the converted instants, with both ends included. For 10:00 to
    // 12:00, an event ending at exactly 10:00 stays, and one ending at 09:59 goes.
    events.removeIf([&](const StoredEvent &event) { return event.start > to || event.end < from; });
    return events;
}

QList<StoredContact> contacts()
{
    QList<StoredContact> contacts;
    const auto sources = registry();
    if (!sources)
        return contacts;
    GList *books = e_source_registry_list_enabled(sources.get(), E_SOURCE_EXTENSION_ADDRESS_BOOK);
    for (GList *each = books; each; each = each->next) {
        GError *error = nullptr;
        Owned<EClient> client(e_book_client_connect_sync(E_SOURCE(each->data), connectWait, nullptr, &error));
        GSList *found = nullptr;
        // A failed connection skips the query, and either failure passes over this book only;
        // `found` is still null after a failed connection.
        if (!client || !e_book_client_get_contacts_sync(E_BOOK_CLIENT(client.get()), "", &found, nullptr, &error)) {
            logged("address book not read:", error);
            continue;
        }
        for (GSList *item = found; item; item = item->next) {
            auto *contact = E_CONTACT(item->data);
            StoredContact stored{text(contact, E_CONTACT_GIVEN_NAME), text(contact, E_CONTACT_NICKNAME), {}, {}};
            // Unlike the text fields, the date comes as a fresh copy that must be freed here.
            if (auto *date = static_cast<EContactDate *>(e_contact_get(contact, E_CONTACT_BIRTH_DATE))) {
                // A part the card leaves out is 0.
                const auto part = [](guint value) { return value ? std::optional(int(value)) : std::nullopt; };
                // The year isn't passed on. A card with month 5 and day 0 hands over 5 and an
                // empty day.
                stored.setBirthday(part(date->month), part(date->day));
                e_contact_date_free(date);
            }
            contacts.append(stored);
        }
        // Comes after the loop because `contact` is borrowed from this list; the stored contacts
        // hold their own strings.
        g_slist_free_full(found, g_object_unref);
    }
    g_list_free_full(books, g_object_unref);
    return contacts;
}

// Works in a fixed order: registry, default list, connection, time zone, to-do. Without a registry
// or a default list the answer is noList; a failure to connect or to create the to-do is
// writeFailed. A zone that can't be added is only logged.
std::optional<PersonalStores::Failure> add(const NewReminder &reminder)
{
    const auto sources = registry();
    if (!sources)
        return PersonalStores::Failure::noList;
    const Owned<ESource> list(e_source_registry_ref_default_task_list(sources.get()));
    if (!list)
        return PersonalStores::Failure::noList;
    GError *error = nullptr;
    Owned<EClient> client(
        e_cal_client_connect_sync(list.get(), E_CAL_CLIENT_SOURCE_TYPE_TASKS, connectWait, nullptr, &error));
    if (!client) {
        logged("task list not reached:", error);
        return PersonalStores::Failure::writeFailed;
    }
    // The list must know the zone its due time is written in.
    if (ICalTimezone *zone = i_cal_timezone_get_builtin_timezone(reminder.due.timeZone().id().constData());
        zone && !e_cal_client_add_timezone_sync(E_CAL_CLIENT(client.get()), zone, nullptr, &error))
        logged("time zone not added:", error);
    Owned<ICalComponent> todo(i_cal_component_new_from_string(PersonalStores::todoText(reminder).constData()));
    gchar *uid = nullptr;
    if (!todo || !e_cal_client_create_object_sync(E_CAL_CLIENT(client.get()), todo.get(), E_CAL_OPERATION_FLAG_NONE,
                                                  &uid, nullptr, &error)) {
        logged("reminder not saved:", error);
        return PersonalStores::Failure::writeFailed;
    }
    // The new to-do's identifier isn't used, but the string belongs to the caller.
    g_free(uid);
    return std::nullopt;
}

} // namespace pellam::EvolutionStores

// The table is filled by position in the order of Calls, and being static it outlives the call.
// EvolutionStoresCalls.cpp defines the same four functions for the engine, so the two files can't
// be linked into one binary.
extern "C" Q_DECL_EXPORT const void *quilloryStores()
{
    using namespace pellam::EvolutionStores;
    static constexpr Calls table{&present, &events, &contacts, &add};
    return &table;
}
