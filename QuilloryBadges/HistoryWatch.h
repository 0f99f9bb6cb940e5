// Tells when the application's history file may have changed.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

namespace pellam::badges {

// Listens for the application's notice, the session-bus signal "historyChanged" of interface "com.quillory.app" at
// "/com/quillory/app" (from any sender), and watches the history file's folder for the file being written or replaced
// (the application renames a new file over it), should a notice go astray. Both start at construction and stop with the
// object. `changed` runs on the main context of the thread that made the watch, that thread's default one, once per
// notice or file event; the caller rereads there.
//
// Owned by its maker and destroyed on the same thread. A null `bus` (no session bus) leaves the folder watch alone; a
// folder that can't be watched leaves the notice (one log line each).
class HistoryWatch
{
public:
    HistoryWatch(GDBusConnection *bus, const std::string &file, std::function<void()> changed);
    ~HistoryWatch();
    HistoryWatch(const HistoryWatch &) = delete;
    HistoryWatch &operator=(const HistoryWatch &) = delete;

private:
    static void onNotice(GDBusConnection *, const char *, const char *, const char *, const char *, GVariant *,
                         gpointer self);
    static void onFolderEvent(GFileMonitor *, GFile *file, GFile *other, GFileMonitorEvent, gpointer self);

    std::function<void()> m_changed;
    std::string m_name;
    GDBusConnection *m_bus = nullptr;
    guint m_subscription = 0;
    GFileMonitor *m_monitor = nullptr;
};

} // namespace pellam::badges
