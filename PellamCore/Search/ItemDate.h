// The one date search files an item under, and the clues it is read from.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileSystem.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Any thread. chosen() is pure except for the clock dateInName() reads; of() asks the file system and the first-seen
// registry, and dates a file that is gone by its name alone.
namespace pellam::ItemDate {

// A day printed in the base name, else a month stamp there ("2026-03", as its first day), else when the file was first
// seen in its folder, else the earlier of its birth and its last change of content (the distant past when neither is
// known). Never the status-change time: every copy, restore, mode change and rename moves it.
QDateTime chosen(const QString &baseName, const std::optional<QDateTime> &firstSeen, const FileStatus &status);
QDateTime of(const FileUrl &file, const FileSystem &system = FileSystem::real());

} // namespace pellam::ItemDate
