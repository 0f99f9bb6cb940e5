// Facts about the user's disk that many screens show: the standard folders, the names to show, free space.
#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace pellam {

// No instances. The standard folders come from xdg-user-dirs (QStandardPaths), read once on first use and kept for
// the run (that first read is thread-safe); each is a directory URL with a trailing slash, the home folder when the
// desktop names none. displayName() and freeSpace() keep caches without a lock: main thread only. Neither fails.
namespace DiskFacts {

QUrl home();
QUrl desktop();
QUrl documents();
QUrl downloads();
QUrl pictures();

// The text to show for a folder or file: its last path component, decoded; "/" for the root. Cached per URL text
// for the run (with and without a trailing slash are two entries with the same text).
QString displayName(const QUrl &url);

// The bytes available to the user on the URL's file system (statvfs), or nothing when that can't be read. A figure,
// or its absence, is trusted for 30 seconds after it was read.
std::optional<qint64> freeSpace(const QUrl &url);

using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::seconds freeSpaceTrusted{30};

// Tests: the clock the free-space cache is aged by (none puts the steady clock back), and emptying both caches.
void setClock(std::function<Clock::time_point()> now);
void forget();

} // namespace DiskFacts
} // namespace pellam
