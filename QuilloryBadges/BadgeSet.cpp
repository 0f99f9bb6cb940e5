// Reading the history file into the set of badged paths.
#include "BadgeSet.h"

#include <glib.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace pellam::badges {
namespace {

// Turns the history file into a set of standardized paths and answers lookups against it. reload()
// reads the file, has sortedPaths() decode it, and replaces the set only when both succeed.
// isSorted() passes its argument through the same standardizedPath() as the stored paths, without
// which two spellings of one path would not match. Text allocated by GLib is held in the owner
// below, so early returns free it too.
template <typename T> struct GFreeing
{
    void operator()(T *value) const { g_free(value); }
};
using GText = std::unique_ptr<char, GFreeing<char>>;

std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

} // namespace

std::string historyFile()
{
    // As the application finds its support folder: a relative XDG_DATA_HOME is no location at all.
    const char *data = std::getenv("XDG_DATA_HOME");
    const std::string folder = data && data[0] == '/' ? std::string(data) : homeFolder() + "/.local/share";
    return folder + "/Pellam/history.json";
}

std::string standardizedPath(std::string_view path)
{
    // The copy supplies the closing zero that a string_view may lack.
    const GText clean(g_canonicalize_filename(std::string(path).c_str(), "/"));
    return clean.get();
}

std::optional<SortedPaths> sortedPaths(std::string_view json)
{
    // With exceptions off, malformed JSON gives a discarded value, which is no array and so ends
    // in the return below.
    const nlohmann::json entries = nlohmann::json::parse(json, nullptr, false);
    if (!entries.is_array())
        return std::nullopt;
    SortedPaths sorted;
    for (const nlohmann::json &entry : entries) {
        if (!entry.is_object())
            return std::nullopt;
        const auto to = entry.find("to");
        const auto undone = entry.find("undone");
        if (to == entry.end() || !to->is_string() || undone == entry.end() || !undone->is_boolean())
            return std::nullopt;
        // Skips this entry only: another entry with the same destination that is not undone still
        // adds the path.
        if (undone->get<bool>())
            continue;
        // Escapes decoded; anything but a local file URL, or one with an escaped "/" or NUL, gives nothing.
        const GText path(g_filename_from_uri(to->get_ref<const std::string &>().c_str(), nullptr, nullptr));
        if (path)
            sorted.insert(standardizedPath(path.get()));
    }
    return sorted;
}

BadgeSet::BadgeSet(std::string file) : m_file(std::move(file)) {}

std::vector<std::string> BadgeSet::reload()
{
    gchar *bytes = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(m_file.c_str(), &bytes, &length, nullptr))
        return {};
    const GText text(bytes);
    std::optional<SortedPaths> sorted = sortedPaths(std::string_view(text.get(), length));
    if (!sorted)
        return {};
    // Must be worked out before the old set is replaced: from {a, b} to {b, c} it gives c, then a.
    std::vector<std::string> changed;
    for (const std::string &path : *sorted) {
        if (!m_sorted.contains(path))
            changed.push_back(path);
    }
    for (const std::string &path : m_sorted) {
        if (!sorted->contains(path))
            changed.push_back(path);
    }
    m_sorted = std::move(*sorted);
    return changed;
}

bool BadgeSet::isSorted(std::string_view path) const
{
    return m_sorted.contains(standardizedPath(path));
}

} // namespace pellam::badges
