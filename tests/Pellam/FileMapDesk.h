// The File Map page over a model in a test profile, for its tests and pictures.
#pragma once

#include "Screens/FileMap/FileMapPage.h"
#include "Shell/ScreenParts.h"

#include "Model/WatchedFolders.h"

#include "HistoryDesk.h"

namespace pellam::test {

// The page over the desk's model, with details read by `details` (none: the model's).
struct MapDesk : HistoryDesk
{
    explicit MapDesk(std::function<QCoro::Task<KeyDetails>(FileUrl)> details = {})
    {
        FileMapPage::Parts parts = ScreenParts::fileMap(*model);
        if (details)
            parts.details = std::move(details);
        map = std::make_unique<FileMapPage>(std::move(parts),
                                            FileMapPage::Services{.now = [this] { return now.toUTC(); }});
    }
    ~MapDesk() { map.reset(); }
    // Real files moved into Documents by one sort, oldest first, recorded as of `kind`.
    QList<HistoryEntry> sort(const QStringList &names, std::optional<FileCategory> kind = std::nullopt)
    {
        const QUuid batch = QUuid::createUuid();
        QList<HistoryEntry> entries;
        for (const QString &name : names) {
            entries.append(moved(u"Downloads"_s, name, u"Documents"_s, u"Sorted "_s + name, batch));
            if (kind)
                entries.last().category = kind;
        }
        model->watchedFolders().setFolders(
            {FileUrl::fromPath(home.filePath(u"Downloads"_s)), FileUrl::fromPath(home.filePath(u"Documents"_s))});
        model->historyKeeping().append(entries);
        return entries;
    }
    std::unique_ptr<FileMapPage> map;
};

} // namespace pellam::test
