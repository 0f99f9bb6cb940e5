/*
 * Finds the default handler of folders in the freedesktop mimeapps.list files and compares it with
 * this application's desktop id. Environment variables give the places, mimeappsLists() turns them
 * into file paths in order of precedence, and both public queries walk that one order.
 * isQuillory() opens the lists until folderDefault() gets an answer from one, while listFolders()
 * opens none and only cuts off the file names. No state is kept between calls, so each answer
 * follows the environment and the files of that moment.
 */
#include "Model/FileViewer.h"

#include "Model/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileViewer {
namespace {

// An unset or empty variable gives the fallback. Relative entries are dropped, so "/a:b:/c" gives
// "/a" and "/c"; a value holding nothing but relative entries gives an empty list, not the
// fallback.
QStringList folders(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    QStringList found;
    for (const QString &folder : (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            found.append(folder);
    return found;
}

QString homeFolder(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // An empty string is not an absolute path, so this one test sends unset, empty and relative
    // values alike to the fallback, which must begin with a slash because it is joined straight to
    // the home path.
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

// The lists in the order the freedesktop specification gives them: each folder's desktop-specific lists first.
QStringList mimeappsLists()
{
    QStringList desktops;
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops.append(desktop.toLower());
    QStringList places{homeFolder("XDG_CONFIG_HOME", u"/.config"_s)};
    places += folders("XDG_CONFIG_DIRS", u"/etc/xdg"_s);
    places.append(homeFolder("XDG_DATA_HOME", u"/.local/share"_s) + u"/applications"_s);
    for (const QString &folder : folders("XDG_DATA_DIRS", u"/usr/local/share:/usr/share"_s))
        places.append(folder + u"/applications"_s);
    QStringList lists;
    for (const QString &place : places) {
        for (const QString &desktop : desktops)
            lists.append(place + u'/' + desktop + u"-mimeapps.list"_s);
        lists.append(place + u"/mimeapps.list"_s);
    }
    return lists;
}

// The first desktop id of the list's default for folders, when it names one. Spaces around "=" are no part of the
// key or the value; anything else is kept as written.
std::optional<QString> folderDefault(const QString &file)
{
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream lines(&list);
    bool inDefaults = false;
    QString line;
    while (lines.readLineInto(&line)) {
        if (line.startsWith(u'[')) {
            // Each group header sets this anew, so an "inode/directory" key under another group,
            // such as added associations, is not taken for the default.
            inDefaults = line.trimmed() == u"[Default Applications]"_s;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inDefaults || equals < 0 || line.left(equals).trimmed() != u"inode/directory"_s)
            continue;
        qsizetype start = equals + 1;
        while (start < line.size() && line[start] == u' ')
            ++start;
        // "a.desktop;b.desktop" gives "a.desktop". A value that is empty or starts with ";" gives
        // nothing, and the search goes on with the next line.
        const QString first = line.mid(start).section(u';', 0, 0);
        if (!first.isEmpty())
            return first;
    }
    return std::nullopt;
}

} // namespace

QString identifier()
{
    return QString::fromLatin1(applicationId);
}

bool isQuillory()
{
    // The first list naming a default settles it, even when it names another application; going on
    // would let a list of lower precedence overrule it.
    for (const QString &list : mimeappsLists())
        if (const auto found = folderDefault(list))
            return *found == identifier() + u".desktop"_s;
    return false;
}

QStringList listFolders()
{
    QStringList folders;
    for (const QString &list : mimeappsLists())
        folders.append(QFileInfo(list).path());
    // The desktop-specific and plain lists of one place share a folder, which would otherwise be
    // given once for each.
    folders.removeDuplicates();
    return folders;
}

} // namespace pellam::FileViewer
