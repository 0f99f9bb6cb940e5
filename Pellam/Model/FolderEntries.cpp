// Listing one folder's names.
#include "Model/FolderEntries.h"

#include "Platform/FolderStream.h"

#include <QFile>

#include <cstring>

namespace pellam::FolderEntries {

std::optional<QStringList> names(const FileUrl &folder)
{
    FolderStream stream = FolderStream::open(folder, Links::dontFollow);
    if (!stream)
        return std::nullopt;
    QStringList found;
    while (const char *name = stream.next()) {
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            found.append(QFile::decodeName(name));
    }
    // A directory stream has no promised order; sorting makes the result repeatable, and visible()
    // keeps this order.
    found.sort();
    return found;
}

QList<FileUrl> visible(const FileUrl &folder)
{
    QList<FileUrl> files;
    // A folder that can't be opened looks empty here. Callers that must tell the two apart, as
    // FolderCovers::undress() does before removing anything, use names().
    for (const QString &name : names(folder).value_or(QStringList())) {
        if (!name.startsWith(u'.'))
            files.append(folder.appending(name));
    }
    return files;
}

} // namespace pellam::FolderEntries
