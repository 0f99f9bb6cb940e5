// The place policy of requests from outside: hidden, home and system places, judged on real paths.
#include "Files/SortablePlaces.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SortablePlaces {
namespace {

// The real path with every link resolved; for a place that doesn't exist, its folder's real path and its name.
QString realPath(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    if (const QString real = info.canonicalFilePath(); !real.isEmpty())
        return real;
    const QString folder = info.dir().canonicalPath();
    return folder.isEmpty() ? clean : QDir::cleanPath(folder + u'/' + info.fileName());
}

bool isWithin(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder == u"/"_s ? folder : folder + u'/');
}

bool hasHiddenPart(QStringView path)
{
    for (const QStringView part : path.split(u'/', Qt::SkipEmptyParts))
        if (part.startsWith(u'.'))
            return true;
    return false;
}

// Inside the home only the parts below it count: a home that is itself under a hidden folder is still the home.
bool isHidden(const QString &path, const QString &home)
{
    return hasHiddenPart(isWithin(path, home) ? QStringView(path).mid(home.size()) : QStringView(path));
}

bool isSystem(const QString &path)
{
    const QString top = path.section(u'/', 1, 1);
    if (path == u"/"_s || top.startsWith(u"lib"_s))
        return true;
    return systemFolders().contains(top);
}

// The user's own places inside system folders.
bool isUsersOwn(const QString &path)
{
    static const QStringList places{u"/run/media"_s, u"/var/tmp"_s};
    return std::any_of(places.begin(), places.end(), [&](const QString &place) { return isWithin(path, place); });
}

} // namespace

const QStringList &systemFolders()
{
    // Programs, libraries, settings, state, kernel views and boot files (the Filesystem Hierarchy Standard), root's
    // home, and the package stores of snap, Nix and Guix: moving anything there can break the computer or touch
    // other users' files. /tmp, /mnt, /media and /home stay open: people keep downloads, drives and homes there.
    static const QStringList folders{u"bin"_s,  u"boot"_s, u"dev"_s,        u"efi"_s,  u"etc"_s,  u"gnu"_s, u"lib"_s,
                                     u"nix"_s,  u"opt"_s,  u"lost+found"_s, u"proc"_s, u"root"_s, u"run"_s, u"sbin"_s,
                                     u"snap"_s, u"srv"_s,  u"sys"_s,        u"usr"_s,  u"var"_s};
    return folders;
}

std::optional<QString> refusal(const FileUrl &place, const QString &home)
{
    const QString real = realPath(place.path());
    const QString realHome = realPath(home);
    const QString named = u"“"_s + place.path() + u"”"_s;
    if (isHidden(QDir::cleanPath(place.path()), QDir::cleanPath(home)) || isHidden(real, realHome))
        return u"Quillory leaves %1 alone: it is hidden or inside a hidden folder."_s.arg(named);
    if (isSystem(real) && !isWithin(real, realHome) && !isUsersOwn(real))
        return u"Quillory leaves %1 alone: it belongs to the system."_s.arg(named);
    if (isWithin(realHome, real))
        return u"Quillory doesn't sort %1: it is your home folder or holds it."_s.arg(named);
    return std::nullopt;
}

} // namespace pellam::SortablePlaces
