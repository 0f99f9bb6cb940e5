// The history notice on the session bus and the watch on the history file's folder.
#include "HistoryWatch.h"

#include <memory>

namespace pellam::badges {
namespace {

bool isNamed(GFile *file, const std::string &name)
{
    if (!file)
        return false;
    const std::unique_ptr<char, decltype(&g_free)> base(g_file_get_basename(file), g_free);
    return base && name == base.get();
}

} // namespace

HistoryWatch::HistoryWatch(GDBusConnection *bus, const std::string &file, std::function<void()> changed)
    : m_changed(std::move(changed))
{
    GFile *history = g_file_new_for_path(file.c_str());
    const std::unique_ptr<char, decltype(&g_free)> base(g_file_get_basename(history), g_free);
    m_name = base.get();
    if (bus) {
        m_bus = G_DBUS_CONNECTION(g_object_ref(bus));
        m_subscription = g_dbus_connection_signal_subscribe(m_bus, nullptr, "com.quillory.app", "historyChanged",
                                                            "/com/quillory/app", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                            &HistoryWatch::onNotice, this, nullptr);
    } else {
        g_warning("No session bus: badges follow the history file's folder only");
    }
    GFile *folder = g_file_get_parent(history);
    GError *error = nullptr;
    // A folder that doesn't exist yet is watched all the same: GIO notices when it appears.
    m_monitor = g_file_monitor_directory(folder, G_FILE_MONITOR_WATCH_MOVES, nullptr, &error);
    if (m_monitor) {
        g_signal_connect(m_monitor, "changed", G_CALLBACK(&HistoryWatch::onFolderEvent), this);
    } else {
        g_warning("History folder not watched: %s", error->message);
        g_error_free(error);
    }
    g_object_unref(folder);
    g_object_unref(history);
}

HistoryWatch::~HistoryWatch()
{
    if (m_monitor) {
        g_signal_handlers_disconnect_by_data(m_monitor, this);
        g_file_monitor_cancel(m_monitor);
        g_object_unref(m_monitor);
    }
    if (m_bus) {
        g_dbus_connection_signal_unsubscribe(m_bus, m_subscription);
        g_object_unref(m_bus);
    }
}

void HistoryWatch::onNotice(GDBusConnection *, const char *, const char *, const char *, const char *, GVariant *,
                            gpointer self)
{
    static_cast<HistoryWatch *>(self)->m_changed();
}

void HistoryWatch::onFolderEvent(GFileMonitor *, GFile *file, GFile *other, GFileMonitorEvent, gpointer self)
{
    auto *watch = static_cast<HistoryWatch *>(self);
    // A rename over the file names it as the other file; a write, a removal or a move in names it first.
    if (isNamed(file, watch->m_name) || isNamed(other, watch->m_name))
        watch->m_changed();
}

} // namespace pellam::badges
