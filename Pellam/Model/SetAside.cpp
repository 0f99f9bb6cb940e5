// Files set aside on the pool, each move an entry of one batch or one failure sentence.
#include "Model/SetAside.h"

#include "Async/Async.h"
#include "Moving/Organizer.h"
#include "Moving/UndoReport.h"
#include "Platform/Trash.h"

#include <QDateTime>

#include <optional>

namespace pellam::SetAside {

QCoro::Task<Done> intoOldFiles(QList<Proposal> proposals, QUuid batch, CancelToken stop)
{
    // Setting aside is no sort: nothing is tagged or noted.
    PellamSettings settings;
    settings.tagsFiles = false;
    settings.notesForSpotlight = false;
    QList<MoveRun> runs;
    for (qsizetype first = 0; first < proposals.size();) {
        const FileUrl folder = proposals[first].destinationFolder.value_or(proposals[first].original().parent());
        qsizetype end = first + 1;
        while (end < proposals.size() && proposals[end].destinationFolder == folder)
            ++end;
        runs.append(MoveRun{proposals.mid(first, end - first), batch, settings, folder.parent(), {}});
        first = end;
    }
    Done done = co_await MoveRun::inTurn(std::move(runs), stop);
    for (HistoryEntry &entry : done.entries)
        entry.category = std::nullopt;
    co_return done;
}

QCoro::Task<Done> intoTrash(QList<FileUrl> files, QStringList summaries, QUuid batch, CancelToken stop)
{
    co_return co_await onPool([files, summaries, batch, stop] {
        Done done;
        for (qsizetype index = 0; index < files.size() && !stop.isCancelled(); ++index) {
            const FileUrl &file = files[index];
            try {
                const Organizer::Identity before = Organizer::identity(file);
                HistoryEntry entry{.id = QUuid::createUuid(),
                                   .batch = batch,
                                   .date = QDateTime::currentDateTimeUtc(),
                                   .from = file,
                                   .to = Trash::move(file),
                                   .summary = summaries.value(index)};
                // The Trash keeps a file on its own drive, so the identity read before still names it at undo.
                entry.fileID = before.fileID;
                entry.device = before.device;
                done.entries.append(entry);
            } catch (...) {
                done.failures.append(UndoReport::description(std::current_exception()));
            }
        }
        return done;
    });
}

} // namespace pellam::SetAside
