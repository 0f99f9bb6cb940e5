// An item's date from its name first, then from when the file first showed up, then from the file's own times.
#include "Search/ItemDate.h"

#include "Files/FileInspector.h"
#include "Naming/NameBuilder.h"
#include "Search/SearchItem.h"

namespace pellam::ItemDate {

QDateTime chosen(const QString &baseName, const std::optional<QDateTime> &firstSeen, const FileStatus &status)
{
    if (std::optional<QDateTime> printed = NameBuilder::dateInName(baseName))
        return *printed;
    if (std::optional<QDateTime> month = NameBuilder::monthInName(baseName))
        return *month;
    if (firstSeen)
        return *firstSeen;
    FileTime earliest = status.modified;
    if (status.born && *status.born != unknownFileTime && (earliest == unknownFileTime || *status.born < earliest))
        earliest = *status.born;
    return earliest == unknownFileTime ? SearchItem::distantPast() : toDateTime(earliest);
}

QDateTime of(const FileUrl &file, const FileSystem &system)
{
    const std::optional<FileStatus> status = system.status(file, Links::dontFollow);
    if (!status)
        return chosen(file.baseName(), std::nullopt, FileStatus{.modified = unknownFileTime});
    return chosen(file.baseName(), FileInspector::firstSeen(file, system), *status);
}

} // namespace pellam::ItemDate
