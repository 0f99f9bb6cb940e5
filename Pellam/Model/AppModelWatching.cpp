// Folder changes and watched folders: the watcher's reports gathered per folder and acted on once it is quiet; adding,
// watching and removing folders.
#include "Model/AppModel.h"
#include "Model/Preferences.h"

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
                model->folderChanged(folder, files);
            },
            Qt::QueuedConnection);
    });
}

void AppModel::folderChanged(const FileUrl &folder, const std::optional<QSet<FileUrl>> &changed)
{
    // A report can still be on its way to the main thread when its folder is removed.
    if (!m_folders.contains(folder))
        return;
    if (changed && !m_changedEverything.contains(folder)) {
        m_changedFiles[folder].unite(*changed);
    } else {
        m_changedEverything.insert(folder);
        m_changedFiles.remove(folder);
    }
    const CancelToken token;
    m_pendingChanges[folder] = TaskHandle(token);
    debounce(QPointer<AppModel>(this), folder, token);
}

QCoro::Task<> AppModel::debounce(QPointer<AppModel> model, FileUrl folder, CancelToken stop)
{
    const Pause pause = model->m_services.pause;
    if (!co_await pause(quietSpell, stop))
        co_return;
    while (model && model->m_states.value(folder).sorting) {
        if (!co_await pause(heldStep, stop))
            co_return;
    }
    if (model && !stop.isCancelled())
        model->actOnChanges(folder);
}

void AppModel::actOnChanges(const FileUrl &folder)
{
    std::optional<QSet<FileUrl>> changed;
    if (!m_changedEverything.remove(folder) && m_changedFiles.contains(folder))
        changed = m_changedFiles.take(folder);
    m_changedFiles.remove(folder);
    if (preferences().settings().automatic && preferences().settings().timing == PellamSettings::Timing::arrival)
        pellamArrivals(folder, changed);
    refreshIndexSoon(indexAfterChange);
    if (m_states.contains(folder))
        scan(folder, true, changed);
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
    model->scan(*folder, false);
}

void AppModel::watch(const FileUrl &folder)
{
    if (m_folders.contains(folder))
        return;
    setFolders(m_folders + QList<FileUrl>{folder});
    scan(folder, false);
}

void AppModel::removeFolder(const FileUrl &folder)
{
    stopScanning(folder);
    // Nothing waits to act on a folder no longer watched, and its queued arrivals run is dropped.
    m_pendingChanges.erase(folder);
    m_changedFiles.remove(folder);
    m_changedEverything.remove(folder);
    if (m_arrivalsAgain.contains(folder))
        setArrivalsAgain(m_arrivalsAgain - QSet<FileUrl>{folder});

    QList<FileUrl> kept = m_folders;
    kept.removeAll(folder);
    setFolders(kept);
    if (m_states.remove(folder))
        emit statesChanged();
    if (m_selection == SidebarItem::folderPage(folder))
        setSelection(kept.isEmpty() ? SidebarItem::page(SidebarItem::Page::history)
                                    : SidebarItem::folderPage(kept.constFirst()));
}

} // namespace pellam
