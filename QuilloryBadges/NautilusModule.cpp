// The GNOME Files module: the blossom emblem on sorted files and the four commands for selected items.
//
// GNOME Files loads the module once, calls nautilus_module_initialize on its main thread and creates the provider
// from the type it lists; every call below arrives on that thread, so the process-wide state needs no lock.
//  1. At initialisation the badge set is read and the history watch started.
//  2. Each info request answers from the set and remembers, by weak reference, which file info it answered for.
//  3. Each notice or file event rereads the set; the remembered infos whose path gained or lost its badge are
//     invalidated, so GNOME Files asks for them again. Infos that are gone have dropped out of the memory already.
#include "BadgeLink.h"
#include "BadgeSet.h"
#include "HistoryWatch.h"

#include <gio/gio.h>
#include <gmodule.h>
// The module's three entry points are declared without C linkage there; GLib's headers are in already.
extern "C" {
#include <nautilus-extension.h>
}

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pellam::badges {
namespace {

constexpr const char *emblem = "emblem-quillory-sorted";
constexpr const char *menuIcon = "quillory-blossom";

struct Command
{
    const char *title;
    const char *host;
    bool onlyForOne;
};

// In menu order.
constexpr std::array<Command, 4> commands{{
    {"Rename with Quillory", "rename-now", false},
    {"Review Names First\u2026", "rename", false},
    {"Sort with Quillory", "sort", false},
    {"Why This Name?", "why", true},
}};

struct Badges
{
    BadgeSet set{historyFile()};
    // The path each live file info was last answered for.
    std::unordered_map<NautilusFileInfo *, std::string> answered;
    std::unique_ptr<HistoryWatch> watch;
};

Badges *badges = nullptr;
GType providerType = 0;

void forgetInfo(gpointer, GObject *gone)
{
    if (badges)
        badges->answered.erase(reinterpret_cast<NautilusFileInfo *>(gone));
}

void reload()
{
    const std::vector<std::string> changed = badges->set.reload();
    if (changed.empty())
        return;
    const std::unordered_set<std::string> paths(changed.begin(), changed.end());
    // Invalidating may lead GNOME Files to ask again at once: collect first, then invalidate.
    std::vector<NautilusFileInfo *> stale;
    for (const auto &[info, path] : badges->answered) {
        if (paths.contains(path))
            stale.push_back(NAUTILUS_FILE_INFO(g_object_ref(info)));
    }
    for (NautilusFileInfo *info : stale) {
        nautilus_file_info_invalidate_extension_info(info);
        g_object_unref(info);
    }
}

// The local path of a file info, standardized; empty for files with none (trash, remote places).
std::string pathOf(NautilusFileInfo *info)
{
    GFile *location = nautilus_file_info_get_location(info);
    char *path = location ? g_file_get_path(location) : nullptr;
    std::string standardized = path ? standardizedPath(path) : std::string();
    g_free(path);
    if (location)
        g_object_unref(location);
    return standardized;
}

NautilusOperationResult updateFileInfo(NautilusInfoProvider *, NautilusFileInfo *info, GClosure *,
                                       NautilusOperationHandle **)
{
    const std::string path = pathOf(info);
    if (path.empty())
        return NAUTILUS_OPERATION_COMPLETE;
    if (badges->answered.insert_or_assign(info, path).second)
        g_object_weak_ref(G_OBJECT(info), forgetInfo, nullptr);
    if (badges->set.isSorted(path))
        nautilus_file_info_add_emblem(info, emblem);
    return NAUTILUS_OPERATION_COMPLETE;
}

void runCommand(NautilusMenuItem *, gpointer link)
{
    // argv only, the program found on PATH: nothing in a file name reaches a shell.
    const char *argv[] = {"quillory", "--", static_cast<const std::string *>(link)->c_str(), nullptr};
    GError *error = nullptr;
    if (!g_spawn_async(nullptr, const_cast<char **>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                       &error)) {
        g_warning("Quillory not started: %s", error->message);
        g_error_free(error);
    }
}

void dropLink(gpointer link, GClosure *)
{
    delete static_cast<std::string *>(link);
}

GList *fileItems(NautilusMenuProvider *, GList *files)
{
    std::vector<std::string> paths;
    for (GList *file = files; file; file = file->next) {
        if (std::string path = pathOf(NAUTILUS_FILE_INFO(file->data)); !path.empty())
            paths.push_back(std::move(path));
    }
    // Only items with a local path can be handed over; a menu of commands that would do nothing is left out.
    if (paths.empty())
        return nullptr;
    const bool one = g_list_length(files) == 1;
    GList *items = nullptr;
    for (const Command &command : commands) {
        if (command.onlyForOne && !one)
            continue;
        const std::string name = std::string("QuilloryBadges::") + command.host;
        NautilusMenuItem *item = nautilus_menu_item_new(name.c_str(), command.title, nullptr, menuIcon);
        g_signal_connect_data(item, "activate", G_CALLBACK(runCommand), new std::string(*makeLink(command.host, paths)),
                              dropLink, GConnectFlags(0));
        items = g_list_append(items, item);
    }
    return items;
}

GList *backgroundItems(NautilusMenuProvider *, NautilusFileInfo *)
{
    return nullptr;
}

void initInfoProvider(gpointer iface, gpointer)
{
    static_cast<NautilusInfoProviderInterface *>(iface)->update_file_info = updateFileInfo;
}

void initMenuProvider(gpointer iface, gpointer)
{
    auto *menu = static_cast<NautilusMenuProviderInterface *>(iface);
    menu->get_file_items = fileItems;
    menu->get_background_items = backgroundItems;
}

void registerProvider(GTypeModule *module)
{
    const GTypeInfo info{sizeof(GObjectClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                         sizeof(GObject),      0,       nullptr, nullptr};
    providerType = g_type_module_register_type(module, G_TYPE_OBJECT, "QuilloryBadgesProvider", &info, GTypeFlags(0));
    const GInterfaceInfo infoProvider{initInfoProvider, nullptr, nullptr};
    g_type_module_add_interface(module, providerType, NAUTILUS_TYPE_INFO_PROVIDER, &infoProvider);
    const GInterfaceInfo menuProvider{initMenuProvider, nullptr, nullptr};
    g_type_module_add_interface(module, providerType, NAUTILUS_TYPE_MENU_PROVIDER, &menuProvider);
}

} // namespace
} // namespace pellam::badges

extern "C" {

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule *module)
{
    using namespace pellam::badges;
    registerProvider(module);
    badges = new Badges;
    badges->set.reload();
    // GNOME Files holds the session bus already: getting it doesn't wait.
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_warning("Session bus not reached: %s", error->message);
        g_error_free(error);
    }
    badges->watch = std::make_unique<HistoryWatch>(bus, historyFile(), reload);
    if (bus)
        g_object_unref(bus);
}

G_MODULE_EXPORT void nautilus_module_list_types(const GType **types, int *count)
{
    *types = &pellam::badges::providerType;
    *count = 1;
}

G_MODULE_EXPORT void nautilus_module_shutdown()
{
    using namespace pellam::badges;
    if (!badges)
        return;
    for (const auto &[info, path] : badges->answered)
        g_object_weak_unref(G_OBJECT(info), forgetInfo, nullptr);
    delete badges;
    badges = nullptr;
}

} // extern "C"
