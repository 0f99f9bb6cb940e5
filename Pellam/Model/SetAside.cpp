// Files set aside on the pool, each move an entry of one batch or one failure sentence.
#include "Model/SetAside.h"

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
    QList<Proposal> proposals;
    for (qsizetype index = 0; index < files.size(); ++index)
        proposals.append(Proposal(files[index], files[index].fileName(), std::nullopt, FileCategory::other,
                                  summaries.value(index), Proposal::Source::unchanged, std::nullopt));
    MoveRun run{proposals, batch, {}, {}, {}};
    run.mode = MoveRun::Mode::trash;
    co_return co_await MoveRun::inTurn({run}, stop);
}

} // namespace pellam::SetAside
