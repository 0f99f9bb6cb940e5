// What the file system says about files without reading their content: one file's facts, a folder's loose files.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileSystem.h"
#include "Records/ContentType.h"
#include "Records/FileFacts.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

// Look-ups holding no state. Each runs synchronously on the caller's thread (callers use a background task); any
// thread may call, several at once. Only the folder listings fail, and only when the folder itself can't be read;
// every other problem leaves a file out or a fact empty. The trailing FileSystem is the computer's own unless a test
// gives a stand-in.
namespace pellam::FileInspector {

struct Listing
{
    // The listed files, newest creation date first.
    QList<FileUrl> files;
    // Some file was left out because it is still being written or copied.
    bool unfinished = false;
    // listing(among:) only: the given files that no longer exist (empty when none).
    std::optional<QList<FileUrl>> removed;
    // listing(of:) only: the folder's loose files before the cut to the newest.
    int total = 0;

    friend bool operator==(const Listing &, const Listing &) = default;
};

// Extensions (lower case) of downloads still in progress.
const QSet<QString> &partialExtensions();
// arrivals(in:) looks at no more than this many of the newest files.
inline constexpr int arrivalsCap = 10000;

// Name, type (checked against the first bytes), size, dates, origins and the screenshot mark: a screenshot's name, or a
// PNG the size of a phone's or computer's screen (its first 24 bytes read).
FileFacts facts(const FileUrl &url, const FileSystem &system = FileSystem::real());

// The regular, visible, finished files directly inside the folder, all of them or the `newest` (not negative;
// std::invalid_argument otherwise). Throws std::system_error (permission denied) when the folder is missing,
// not a folder, unreadable or can't be opened.
Listing listing(const FileUrl &folder, std::optional<int> newest, const QDateTime &now,
                const FileSystem &system = FileSystem::real());
// The same rules over given files (such as those the folder watcher reported); also says which are gone.
Listing listing(const QList<FileUrl> &among, const QDateTime &now, const FileSystem &system = FileSystem::real());

// The loose files that may be sorted: none in a project folder, nor in a place SortablePlaces refuses (hidden, the
// home, the system; one log line). Throws as listing() does.
QList<FileUrl> candidates(const FileUrl &folder, const QDateTime &now, const FileSystem &system = FileSystem::real());
// Files added to the folder after `since`, among its newest arrivalsCap files; none in a project folder.
// Throws as listing() does.
QList<FileUrl> arrivals(const FileUrl &folder, const QDateTime &since, const QDateTime &now,
                        const FileSystem &system = FileSystem::real());
QList<FileUrl> arrivals(const QList<FileUrl> &among, const QDateTime &since, const QDateTime &now,
                        const FileSystem &system = FileSystem::real());
// False also when the folder can't be read, which is logged.
bool hasUnfinishedFiles(const FileUrl &folder, const QDateTime &now, const FileSystem &system = FileSystem::real());

// When the file came into its folder: its first sighting (FirstSeen), which later tags, comments, edits and mode
// changes don't move; the status-change time of a file never seen; nothing when the file is gone.
std::optional<QDateTime> dateAdded(const FileUrl &url, const FileSystem &system = FileSystem::real());
// When the file was first seen in its folder (FirstSeen) and nothing else: none for a file never seen or gone.
std::optional<QDateTime> firstSeen(const FileUrl &url, const FileSystem &system = FileSystem::real());
// Where the file came from: hosts of the recorded page and download addresses, page first.
QStringList origins(const FileUrl &url, const FileSystem &system = FileSystem::real());
// Judged by name: Linux screenshot tools leave no mark on the file.
bool isScreenshot(const FileUrl &url);
// The declared type, corrected when a declared PDF or picture holds the other inside. Reads at most 8 bytes.
std::optional<ContentType> sniffed(const FileUrl &url, const std::optional<ContentType> &declared,
                                   const FileSystem &system = FileSystem::real());
// The attribute's bytes; nothing when it is missing, empty or unreadable.
std::optional<QByteArray> extendedAttribute(const char *name, const FileUrl &url,
                                            const FileSystem &system = FileSystem::real());

} // namespace pellam::FileInspector
