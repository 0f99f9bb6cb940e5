// The watched folders' list and its changes.
#include "Model/WatchedFolders.h"

#include "Model/FolderChooser.h"
#include "Model/Observed.h"

#include "Platform/UserDefaults.h"
#include "Platform/UserFolders.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

WatchedFolders::WatchedFolders(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<FolderChooser> chooser)
    : m_defaults(std::move(defaults)), m_chooser(std::move(chooser))
{}

QList<FileUrl> WatchedFolders::defaultFolders()
{
    QList<FileUrl> folders;
    for (const auto &folder : {UserFolders::downloads(), UserFolders::desktop()}) {
        if (folder)
            folders.append(*folder);
    }
    const auto screenshots = UserFolders::screenshots();
    if (screenshots && !folders.contains(*screenshots))
        folders.append(*screenshots);
    return folders;
}

void WatchedFolders::setFolders(const QList<FileUrl> &value)
{
    assignObserved(*this, m_folders, value, &WatchedFolders::foldersChanged);
    QStringList paths;
    for (const auto &folder : m_folders)
        paths.append(folder.path());
    m_defaults->set(u"folders"_s, paths);
    emit assigned();
}

void WatchedFolders::addFolder()
{
    // A static coroutine with its arguments by value: the guarded pointer and a share of the
    // chooser live in its frame while the user decides, so nothing there depends on `this`.
    chooseAndAdd(QPointer<WatchedFolders>(this), m_chooser);
}

QCoro::Task<> WatchedFolders::chooseAndAdd(QPointer<WatchedFolders> self, std::shared_ptr<FolderChooser> chooser)
{
    const std::optional<FileUrl> folder = co_await chooser->chooseFolder();
    // The object may be gone by the time the chooser answers, so `self` is tested before any use.
    if (!self || !folder)
        co_return;
    // The list is read after the wait, so folders added meanwhile are kept. A folder already in it
    // leaves the list alone, but `chosen` is still emitted.
    if (!self->m_folders.contains(*folder))
        self->setFolders(self->m_folders + QList<FileUrl>{*folder});
    emit self->chosen(*folder);
}

void WatchedFolders::watch(const FileUrl &folder)
{
    if (m_folders.contains(folder))
        return;
    setFolders(m_folders + QList<FileUrl>{folder});
    emit added(folder);
}

void WatchedFolders::removeFolder(const FileUrl &folder)
{
    // Emitted while the list still holds the folder; `removed` follows once the shorter list is
    // stored and written. A folder that isn't in the list goes through the same steps, with the
    // list unchanged.
    emit removing(folder);
    QList<FileUrl> kept = m_folders;
    kept.removeAll(folder);
    setFolders(kept);
    emit removed(folder);
}

} // namespace pellam
