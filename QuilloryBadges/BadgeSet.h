// The files that carry the blossom badge: those the application sorted and did not put back, from its history file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pellam::badges {

using SortedPaths = std::unordered_set<std::string>;

// "history.json" in the application's support folder, "$XDG_DATA_HOME/Pellam" (by default "~/.local/share/Pellam"),
// as the environment says at the moment of the call. Any thread.
std::string historyFile();

// An absolute path as badges compare them: "." and ".." resolved, repeated and trailing slashes dropped, symbolic links
// left as they are, letter case kept. Any thread.
std::string standardizedPath(std::string_view path);

// The destinations, as standardized paths, of the entries in `json` (a JSON array of history entries) not put back.
// Nothing when the text is not an array whose every element has a string "to" and a Boolean "undone": one bad element
// voids the whole text. An entry whose "to" is not a file URL is skipped; other keys are ignored. Any thread.
std::optional<SortedPaths> sortedPaths(std::string_view json);

// The badge set of one process, read from one history file. Owned by its caller and used on one thread only, so a
// lookup never meets a half-made set. Never fails: a reload that can't read or decode the file keeps the set it had.
class BadgeSet
{
public:
    explicit BadgeSet(std::string file);

    // Reads the whole file again; gives the paths whose badge came or went. Blocking.
    std::vector<std::string> reload();
    // Whether the file at `path` (absolute) carries the badge: exact match of standardized paths, letter case included.
    bool isSorted(std::string_view path) const;

private:
    std::string m_file;
    SortedPaths m_sorted;
};

} // namespace pellam::badges
