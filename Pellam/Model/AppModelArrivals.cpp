// Arrivals runs: files that arrive in a watched folder while auto-sort is on are named and moved by themselves.
#include "Model/AppModel.h"
#include "Model/Preferences.h"

#include "Look/Thumbnails.h"

#include "Async/Async.h"
#include "Files/FileInspector.h"
#include "Foundation/Logging.h"
#include "Moving/Organizer.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace pellam {

void AppModel::pellamArrivals(const FileUrl &folder, const std::optional<QSet<FileUrl>> &changed)
{
    if (!preferences().settings().automatic || !m_automaticSince || !m_folders.contains(folder))
        return;
    if (m_arrivalRuns.contains(folder) || m_states.value(folder).sorting) {
        setArrivalsAgain(m_arrivalsAgain + QSet<FileUrl>{folder});
        return;
    }
    const CancelToken token;
    m_arrivalRuns[folder] = TaskHandle(token);
    emit arrivalRunsChanged();
    // Only a big folder is looked at by the files reported; listing any other whole is as quick and misses nothing.
    lookForArrivals(QPointer<AppModel>(this), folder, *m_automaticSince, isBig(folder) ? changed : std::nullopt);
}

QCoro::Task<> AppModel::lookForArrivals(QPointer<AppModel> model, FileUrl folder, QDateTime since,
                                        std::optional<QSet<FileUrl>> changed)
{
    const QList<FileUrl> found = co_await onPool([folder, since, changed] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (changed)
            return FileInspector::arrivals(changed->values(), since, now);
        try {
            return FileInspector::arrivals(folder, since, now);
        } catch (const std::exception &error) {
            qCInfo(logFiles) << "No arrivals looked for in" << folder.path() << error.what();
            return QList<FileUrl>();
        }
    });
    if (!model)
        co_return;
    model->m_arrivalRuns.erase(folder);
    emit model->arrivalRunsChanged();
    model->sortArrivals(found, folder, since);
}

void AppModel::sortArrivals(const QList<FileUrl> &arrivals, const FileUrl &folder, const QDateTime &since)
{
    // The folder was removed while its arrivals were looked for: nothing of it is sorted any more.
    if (!m_folders.contains(folder))
        return;
    const QSet<FileUrl> tidied = tidiedFiles();
    const QSet<FileUrl> putBack = putBackFiles();
    QList<FileUrl> files;
    for (const FileUrl &file : arrivals) {
        const FileUrl standardized = FileUrl::fromPath(file.path());
        if (!m_handledArrivals.contains(file) && !m_ignored.contains(file.path()) && !tidied.contains(standardized) &&
            !putBack.contains(standardized))
            files.append(file);
    }
    if (files.isEmpty()) {
        arrivalsEnded(folder);
        return;
    }
    if (files.size() > mostArrivalsAtOnce) {
        m_handledArrivals.unite(QSet<FileUrl>(files.cbegin(), files.cend()));
        setMessage(tr("%1 files arrived in “%2” at once. Auto-sort leaves a batch this big for you: open the folder "
                      "to sort it.")
                       .arg(QLocale().toString(files.size()), folder.fileName()));
        return;
    }
    ArrivalsRun run{folder, since, files, m_services.engine(preferences().settings(), m_lessons), CancelToken()};
    if (preferences().showsIsland())
        m_services.island->working(int(files.size()));
    m_arrivalRuns[folder] = TaskHandle(run.stop);
    emit arrivalRunsChanged();
    sortArrivalsTask(QPointer<AppModel>(this), std::move(run));
}

// One file at a time: each proposal is carried out before the next file is read, so the history grows file by file.
QCoro::Task<> AppModel::sortArrivalsTask(QPointer<AppModel> model, ArrivalsRun run)
{
    const QUuid batch = QUuid::createUuid();
    QList<Island::Sorted> sorted;
    for (const FileUrl &file : std::as_const(run.files)) {
        if (run.stop.isCancelled())
            break;
        const std::optional<Proposal> proposal = co_await run.engine->proposal(file, run.folder, arrivalSeconds);
        if (!model)
            co_return;
        if (run.stop.isCancelled())
            break;
        if (!proposal) {
            model->m_handledArrivals.insert(file);
            continue;
        }
        if (model->stopsArrivals(run.folder))
            break;
        // Gone before its turn: not handled, so a later run takes it should it come back.
        if (!QFileInfo::exists(file.path()))
            continue;
        model->m_handledArrivals.insert(file);
        if (!proposal->changesSomething() || !proposal->sure || !model->stillAnArrival(file, run.since))
            continue;
        try {
            const Organizer::Applied applied = co_await onPool(
                [proposal = *proposal, batch, settings = model->preferences().settings(), within = run.folder] {
                    return Organizer::apply(proposal, batch, settings, FileMover(), within);
                });
            if (!model)
                co_return;
            model->recordArrival(*proposal, run.folder, applied.entry, sorted);
            if (applied.sourceKept)
                model->setMessage(QString::fromUtf8(applied.sourceKept->what()));
        } catch (const Organizer::NotRecorded &error) {
            // Every later move would fail alike: the run stops here and says why.
            if (!model)
                co_return;
            model->setMessage(QString::fromUtf8(error.what()));
            break;
        } catch (const std::exception &error) {
            if (!model)
                co_return;
            model->setMessage(QString::fromUtf8(error.what()));
        }
    }
    if (run.stop.isCancelled()) {
        // Stopped from outside (the folder removed): its handle is gone already, and the files moved so far stay in
        // the history.
        model->arrivalsStopped(sorted);
        co_return;
    }
    co_await endArrivals(model, run.folder, std::move(sorted));
}

void AppModel::arrivalsStopped(const QList<Island::Sorted> &sorted)
{
    if (preferences().showsIsland() && m_arrivalRuns.empty())
        m_services.island->working(0);
    if (!sorted.isEmpty())
        saveHistory();
}

// The user started sorting the folder (the run comes again once that ends), or stopped watching it.
bool AppModel::stopsArrivals(const FileUrl &folder)
{
    if (!m_folders.contains(folder))
        return true;
    if (!m_states.value(folder).sorting)
        return false;
    setArrivalsAgain(m_arrivalsAgain + QSet<FileUrl>{folder});
    return true;
}

void AppModel::recordArrival(const Proposal &proposal, const FileUrl &folder, const HistoryEntry &entry,
                             QList<Island::Sorted> &sorted)
{
    setHistory(m_history + QList<HistoryEntry>{entry});
    Thumbnails::shared().moved(entry.from, entry.to);
    sorted.append({entry, proposal.category});
    const auto state = m_states.find(folder);
    if (state != m_states.end() &&
        state->proposals.removeIf([&](const Proposal &p) { return p.original() == proposal.original(); }) > 0)
        emit statesChanged();
}

QCoro::Task<> AppModel::endArrivals(QPointer<AppModel> model, FileUrl folder, QList<Island::Sorted> sorted)
{
    model->m_arrivalRuns.erase(folder);
    emit model->arrivalRunsChanged();
    if (model->m_states.contains(folder) && model->m_folders.contains(folder))
        model->scan(folder, true);
    Island &island = *model->m_services.island;
    if (model->preferences().showsIsland() && model->m_arrivalRuns.empty())
        island.working(0);
    if (!sorted.isEmpty()) {
        model->saveHistory();
        if (model->preferences().showsIsland())
            island.show(sorted);
        if (model->preferences().sendsNotifications() && !model->m_services.profile.isTest) {
            QList<HistoryEntry> entries;
            for (const Island::Sorted &one : std::as_const(sorted))
                entries.append(one.entry);
            const std::shared_ptr<Notices> notices = model->m_services.notices;
            co_await notices->tidied(entries);
            if (!model)
                co_return;
        }
    }
    model->arrivalsEnded(folder);
}

void AppModel::arrivalsEnded(const FileUrl &folder)
{
    if (!startQueuedArrivals(folder) && m_folders.contains(folder))
        checkAgainIfUnfinished(folder);
}

bool AppModel::startQueuedArrivals(const FileUrl &folder)
{
    if (!m_arrivalsAgain.contains(folder))
        return false;
    setArrivalsAgain(m_arrivalsAgain - QSet<FileUrl>{folder});
    pellamArrivals(folder, std::nullopt);
    return true;
}

// A download still being written is looked at again after the folder's quiet wait, until it is done.
void AppModel::checkAgainIfUnfinished(const FileUrl &folder)
{
    [](QPointer<AppModel> model, FileUrl watched) -> QCoro::Task<> {
        const bool unfinished = co_await onPool(
            [watched] { return FileInspector::hasUnfinishedFiles(watched, QDateTime::currentDateTimeUtc()); });
        if (unfinished && model)
            model->folderChanged(watched, std::nullopt);
    }(QPointer<AppModel>(this), folder);
}

QSet<FileUrl> AppModel::putBackFiles() const
{
    QSet<FileUrl> files;
    for (const HistoryEntry &entry : m_history) {
        if (entry.undone)
            files.insert(FileUrl::fromPath(entry.from.path()));
    }
    return files;
}

bool AppModel::stillAnArrival(const FileUrl &file, const QDateTime &since) const
{
    if (!preferences().settings().automatic || !m_automaticSince || *m_automaticSince > since)
        return false;
    const std::optional<QDateTime> added = FileInspector::dateAdded(file);
    return added && *added > *m_automaticSince && !placedOrPutBack(FileUrl::fromPath(file.path())) &&
           !m_ignored.contains(file.path());
}

// Read from the history as it is now, without building its sets: a run asks once per file.
bool AppModel::placedOrPutBack(const FileUrl &file) const
{
    return std::any_of(m_history.cbegin(), m_history.cend(), [&](const HistoryEntry &entry) {
        return entry.undone ? FileUrl::fromPath(entry.from.path()) == file : FileUrl::fromPath(entry.to.path()) == file;
    });
}

void AppModel::setArrivalsAgain(const QSet<FileUrl> &value)
{
    assign(m_arrivalsAgain, value, &AppModel::arrivalsAgainChanged);
}

} // namespace pellam
