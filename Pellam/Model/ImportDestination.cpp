// The import folder's default and the home folder's "~".
#include "Model/ImportDestination.h"

namespace pellam::ImportDestination {

using namespace Qt::Literals::StringLiterals;

FileUrl folder(const std::optional<FileUrl> &chosen, const std::optional<FileUrl> &pictures, const QString &home)
{
    if (chosen)
        return *chosen;
    return (pictures ? *pictures : FileUrl::fromPath(home)).appending(u"Quillory Imports"_s);
}

QString homeShortened(const QString &path, const QString &home)
{
    // A trailing slash is dropped so both spellings of the home folder match; a home of "/"
    // becomes empty and shortens nothing.
    const QString prefix = home.endsWith(u'/') ? home.chopped(1) : home;
    if (prefix.isEmpty() || !path.startsWith(prefix))
        return path;
    // For home "/home/ana", "/home/ana/Pictures" gives "~/Pictures" and "/home/anabel" stays. The
    // size test comes first, keeping at() within the path.
    if (path.size() == prefix.size() || path.at(prefix.size()) == u'/')
        return u"~"_s + path.mid(prefix.size());
    return path;
}

} // namespace pellam::ImportDestination
