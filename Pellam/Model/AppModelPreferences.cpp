// The watched folders and the pages: reading them at start, and what each assignment writes and sets off.
#include "Look/Studio.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"

#include "Platform/UserDefaults.h"

#include <QDir>

namespace pellam {

namespace {

using namespace Qt::StringLiterals;

// An owed refresh waits this long once the computer is no longer easy-going.
constexpr std::chrono::seconds releasedRefreshDelay{2};

// A stored path: a leading "~" is the home folder.
FileUrl folderOf(const QString &path)
{
    if (path == u"~"_s || path.startsWith(u"~/"_s))
        return FileUrl::fromPath(QDir::homePath() + path.mid(1));
    return FileUrl::fromPath(path);
}

QStringList pathsOf(const QList<FileUrl> &folders)
{
    QStringList paths;
    for (const auto &folder : folders)
        paths.append(folder.path());
    return paths;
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
    if (paths) {
        for (const auto &path : *paths)
            m_folders.append(folderOf(path));
    } else if (m_preferences->welcomed() && !m_services.profile.isTest) {
        m_folders = defaultFolders();
    }

    if (const auto page = SidebarItem::saved(stored.string(u"lastPage"_s), m_folders))
        m_selection = *page;
    else if (!m_folders.isEmpty())
        m_selection = SidebarItem::folderPage(m_folders.first());
}

void AppModel::writeKey(const QString &key, const QVariant &value)
{
    m_services.profile.defaults->set(key, value);
}

void AppModel::setFolders(const QList<FileUrl> &value)
{
    assign(m_folders, value, &AppModel::foldersChanged);
    writeKey(u"folders"_s, pathsOf(m_folders));
    watchFolders();
    refreshIndexSoon();
}

void AppModel::refreshIndexSoon(std::chrono::seconds after)
{
    if (easyGoing())
        m_indexWaitsForPower = true;
    else
        m_services.search->refreshIndex(after);
}

void AppModel::refreshOwedIndex()
{
    if (!std::exchange(m_indexWaitsForPower, false))
        return;
    if (easyGoing())
        m_indexWaitsForPower = true;
    else
        m_services.search->refreshIndex(releasedRefreshDelay);
}

void AppModel::setSelection(const SidebarItem &value)
{
    if (!(m_selection == value)) {
        m_folderPages->setOpenGroup(std::nullopt);
        m_folderPages->setFocusedCard(std::nullopt);
    }
    assign(m_selection, value, &AppModel::selectionChanged);
    writeKey(u"lastPage"_s, value.textForm());
}

} // namespace pellam
