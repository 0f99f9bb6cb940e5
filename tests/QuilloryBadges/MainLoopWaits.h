// Waiting as GLib code waits: on the thread's default main context, woken by the events awaited.
#pragma once

#include "Support/Patience.h"

#include <gio/gio.h>

#include <functional>

namespace pellam::test {

// Runs the thread's default main context until `done` holds or the test's patience runs out; whether it holds.
inline bool runUntil(const std::function<bool()> &done)
{
    bool late = false;
    const guint timer = g_timeout_add(
        guint(patience()), [](gpointer flag) { return *static_cast<bool *>(flag) = true, G_SOURCE_REMOVE; }, &late);
    while (!done() && !late)
        g_main_context_iteration(nullptr, TRUE);
    if (!late)
        g_source_remove(timer);
    return done();
}

// A call to the bus and its answer: the bus handles one connection's messages in order, so once this returns, the
// match rules the connection asked for before hold.
inline bool roundTrip(GDBusConnection *connection)
{
    GVariant *id =
        g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!id)
        return false;
    g_variant_unref(id);
    return true;
}

} // namespace pellam::test
