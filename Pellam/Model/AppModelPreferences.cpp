// The watched folders and the pages: reading them at start, and what each assignment writes and sets off.
#include "Look/Studio.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/WatchedFolders.h"

#include "Platform/UserDefaults.h"

#include <QDir>

namespace pellam {

namespace {

using namespace Qt::StringLiterals;

// A stored path: a leading "~" is the home folder.
FileUrl folderOf(const QString &path)
{
    if (path == u"~"_s || path.startsWith(u"~/"_s))
        return FileUrl::fromPath(QDir::homePath() + path.mid(1));
    return FileUrl::fromPath(path);
}

} // namespace

// The welcome (a history counts as one), the watched folders and the page last shown; assigned without writing them
// back.
void AppModel::loadPages()
{
    const UserDefaults &stored = *m_services.profile.defaults;
    const bool foldersStored = stored.object(u"folders"_s).isValid();
    if (foldersStored || !historyKeeping().history().isEmpty() || m_services.profile.isTest)
        m_preferences->countAsWelcomed();

    const auto &arguments = m_services.arguments;
    std::optional<QStringList> paths = arguments.strings(u"folders"_s);
    if (const auto path = arguments.string(u"folders"_s); !paths && path)
        paths = QStringList{*path};
    if (!paths)
        paths = stored.strings(u"folders"_s);
    QList<FileUrl> folders;
    if (paths) {
        for (const auto &path : *paths)
            folders.append(folderOf(path));
    } else if (m_preferences->welcomed() && !m_services.profile.isTest) {
        folders = WatchedFolders::defaultFolders();
    }
    m_watchedFolders->startWith(folders);

    if (const auto page = SidebarItem::saved(stored.string(u"lastPage"_s), folders))
        m_navigation->startOn(*page);
    else if (!folders.isEmpty())
        m_navigation->startOn(SidebarItem::folderPage(folders.first()));
}

} // namespace pellam
