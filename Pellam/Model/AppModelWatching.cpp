// Watched folders: arming the watcher, adding, watching and removing folders.
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"

namespace pellam {

void AppModel::watchFolders()
{
    // The watcher reports on its own thread; the report hops to the main thread and is dropped once the model is gone.
    QPointer<AppModel> model(this);
    m_watcher->watch(m_folders, [model](const FileUrl &folder, const std::optional<QSet<FileUrl>> &files) {
        QMetaObject::invokeMethod(
            model,
            [model, folder, files] {
                emit model->folderReported(folder, files);
                model->arrivals().folderChanged(folder, files);
            },
            Qt::QueuedConnection);
    });
}

void AppModel::addFolder()
{
    chooseAndAdd(QPointer<AppModel>(this), m_services.chooser);
}

QCoro::Task<> AppModel::chooseAndAdd(QPointer<AppModel> model, std::shared_ptr<FolderChooser> chooser)
{
    const std::optional<FileUrl> folder = co_await chooser->chooseFolder();
    if (!model || !folder)
        co_return;
    if (!model->m_folders.contains(*folder))
        model->setFolders(model->m_folders + QList<FileUrl>{*folder});
    model->setSelection(SidebarItem::folderPage(*folder));
    model->folderPages().scan(*folder, false);
}

void AppModel::watch(const FileUrl &folder)
{
    if (m_folders.contains(folder))
        return;
    setFolders(m_folders + QList<FileUrl>{folder});
    folderPages().scan(folder, false);
}

void AppModel::removeFolder(const FileUrl &folder)
{
    folderPages().stopScanning(folder);
    // Nothing waits to act on a folder no longer watched, and its queued arrivals run is dropped.
    arrivals().forgetFolder(folder);

    QList<FileUrl> kept = m_folders;
    kept.removeAll(folder);
    setFolders(kept);
    folderPages().removePage(folder);
    if (m_selection == SidebarItem::folderPage(folder))
        setSelection(kept.isEmpty() ? SidebarItem::page(SidebarItem::Page::history)
                                    : SidebarItem::folderPage(kept.constFirst()));
}

} // namespace pellam
