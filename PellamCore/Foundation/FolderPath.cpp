// Relative folder paths cleaned part by part and built under a root folder that they cannot leave.
#include "Foundation/FolderPath.h"

#include "Foundation/SafeNames.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::FolderPath {

QStringList parts(const QString &relative)
{
    QStringList clean;
    for (const QString &piece : relative.split(u'/', Qt::SkipEmptyParts)) {
        // sanitize() already trims dots from both ends; the test stays so that no change there can open a way out.
        const QString part = SafeNames::sanitize(piece);
        if (part.isEmpty() || part == "."_L1 || part == ".."_L1)
            continue;
        clean.append(part);
    }
    return clean;
}

std::optional<FileUrl> under(const FileUrl &root, const QString &relative)
{
    const QStringList clean = parts(relative);
    if (clean.isEmpty())
        return std::nullopt;
    FileUrl folder = root;
    for (const QString &part : clean)
        folder = folder.appending(part);
    return folder;
}

} // namespace pellam::FolderPath
