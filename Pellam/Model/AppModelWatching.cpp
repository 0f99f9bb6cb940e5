// Watched folders: arming the watcher and taking in its reports.
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/WatchedFolders.h"

namespace pellam {

void AppModel::watchFolders()
{
    // The watcher reports on its own thread; the report hops to the main thread and is dropped once the model is gone.
    QPointer<AppModel> model(this);
    m_watcher->watch(
        m_watchedFolders->folders(), [model](const FileUrl &folder, const std::optional<QSet<FileUrl>> &files) {
            QMetaObject::invokeMethod(
                model, [model, change = FolderChange{folder, files}] { emit model->folderReported(change); },
                Qt::QueuedConnection);
        });
}

} // namespace pellam
