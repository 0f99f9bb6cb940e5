// Folder changes and arrivals runs: reports gathered until the folder is quiet; arrivals named and moved by
// themselves.
#include "Model/Arrivals.h"

#include "Look/Localized.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Model/SortPace.h"
#include "Model/WatchedFolders.h"

#include "Async/Async.h"
#include "Files/FileInspector.h"
#include "Foundation/Logging.h"
#include "Moving/Organizer.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace pellam {

namespace {

// Only a sure proposal that changes something is ever carried out by itself.
bool mayMove(const Proposal &proposal)
{
    return proposal.changesSomething() && proposal.sure;
}

// Whether a named file is still an arrival when its turn comes, over copies of the model's state taken then (the
// history and the ignored paths are shared, not copied). Asked on the pool: it reads the disk.
struct ArrivalCheck
{
    bool automatic = false;
    std::optional<QDateTime> automaticSince;
    QDateTime since; // the run's
    QList<HistoryEntry> history;
    QSet<QString> ignored;

    // Gone: the file left before its turn. Moved only when the proposal changes something, is sure and the file is
    // still an arrival: auto-sort on since no later than the run began, the file added after it was switched on,
    // neither placed by the application nor put back there, not left out by the user.
    MoveRun::Verdict operator()(const Proposal &proposal) const
    {
        const FileUrl &file = proposal.original();
        if (!QFileInfo::exists(file.path()))
            return MoveRun::Verdict::gone;
        if (!mayMove(proposal) || !automatic || !automaticSince || *automaticSince > since)
            return MoveRun::Verdict::leave;
        const std::optional<QDateTime> added = FileInspector::dateAdded(file);
        const bool arrival = added && *added > *automaticSince && !placedOrPutBack(FileUrl::fromPath(file.path())) &&
                             !ignored.contains(file.path());
        return arrival ? MoveRun::Verdict::move : MoveRun::Verdict::leave;
    }
    // Read from the history as it was taken, without building its sets: a run asks once per file.
    bool placedOrPutBack(const FileUrl &place) const
    {
        return std::any_of(history.cbegin(), history.cend(), [&](const HistoryEntry &entry) {
            return entry.undone ? FileUrl::fromPath(entry.from.path()) == place
                                : FileUrl::fromPath(entry.to.path()) == place;
        });
    }
};

} // namespace

Arrivals::Arrivals(Sources sources) : m_sources(std::move(sources)) {}

Arrivals::~Arrivals() = default;

void Arrivals::folderChanged(const FolderChange &change)
{
    const FileUrl &folder = change.folder;
    const std::optional<QSet<FileUrl>> &changed = change.files;
    // A report can still be on its way to the main thread when its folder is removed.
    if (!m_sources.watchedFolders.folders().contains(folder))
        return;
    if (changed && !m_changedEverything.contains(folder)) {
        m_changedFiles[folder].unite(*changed);
    } else {
        m_changedEverything.insert(folder);
        m_changedFiles.remove(folder);
    }
    const CancelToken token;
    m_pendingChanges[folder] = TaskHandle(token);
    debounce(QPointer<Arrivals>(this), folder, token);
}

void Arrivals::forgetFolder(const FileUrl &folder)
{
    m_pendingChanges.erase(folder);
    m_changedFiles.remove(folder);
    m_changedEverything.remove(folder);
    if (m_arrivalsAgain.contains(folder))
        setArrivalsAgain(m_arrivalsAgain - QSet<FileUrl>{folder});
}

QCoro::Task<> Arrivals::debounce(QPointer<Arrivals> self, FileUrl folder, CancelToken stop)
{
    const Pause pause = self->m_sources.pause;
    if (!co_await pause(quietSpell, stop))
        co_return;
    while (self && self->m_sources.folderPages.state(folder).sorting) {
        if (!co_await pause(heldStep, stop))
            co_return;
    }
    if (self && !stop.isCancelled())
        self->actOnChanges(folder);
}

void Arrivals::actOnChanges(const FileUrl &folder)
{
    std::optional<QSet<FileUrl>> changed;
    if (!m_changedEverything.remove(folder) && m_changedFiles.contains(folder))
        changed = m_changedFiles.take(folder);
    m_changedFiles.remove(folder);
    const PellamSettings &settings = m_sources.preferences.settings();
    if (settings.automatic && settings.timing == PellamSettings::Timing::arrival)
        pellamArrivals(folder, changed);
    emit actedOnChanges(folder);
    if (m_sources.folderPages.states().contains(folder))
        m_sources.folderPages.scan(folder, true, changed);
}

void Arrivals::pellamArrivals(const FileUrl &folder, const std::optional<QSet<FileUrl>> &changed)
{
    const std::optional<QDateTime> since = m_sources.automaticSince();
    if (!m_sources.preferences.settings().automatic || !since || !m_sources.watchedFolders.folders().contains(folder))
        return;
    if (m_arrivalRuns.contains(folder) || m_sources.folderPages.state(folder).sorting) {
        setArrivalsAgain(m_arrivalsAgain + QSet<FileUrl>{folder});
        return;
    }
    const CancelToken token;
    m_arrivalRuns[folder] = TaskHandle(token);
    emit arrivalRunsChanged();
    // Only a big folder is looked at by the files reported; listing any other whole is as quick and misses nothing.
    lookForArrivals(QPointer<Arrivals>(this), folder, *since,
                    m_sources.folderPages.isBig(folder) ? changed : std::nullopt);
}

QCoro::Task<> Arrivals::lookForArrivals(QPointer<Arrivals> self, FileUrl folder, QDateTime since,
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
    if (!self)
        co_return;
    self->m_arrivalRuns.erase(folder);
    emit self->arrivalRunsChanged();
    self->sortArrivals(found, folder, since);
}

void Arrivals::sortArrivals(const QList<FileUrl> &arrivals, const FileUrl &folder, const QDateTime &since)
{
    // The folder was removed while its arrivals were looked for: nothing of it is sorted any more.
    if (!m_sources.watchedFolders.folders().contains(folder))
        return;
    const QSet<FileUrl> tidied = m_sources.tidied();
    const QSet<QString> &ignored = m_sources.ignored();
    const QSet<FileUrl> putBack = putBackFiles();
    QList<FileUrl> files;
    for (const FileUrl &file : arrivals) {
        const FileUrl standardized = FileUrl::fromPath(file.path());
        if (!m_handledArrivals.contains(file) && !ignored.contains(file.path()) && !tidied.contains(standardized) &&
            !putBack.contains(standardized))
            files.append(file);
    }
    if (files.isEmpty()) {
        arrivalsEnded(folder);
        return;
    }
    if (files.size() > mostArrivalsAtOnce) {
        m_handledArrivals.unite(QSet<FileUrl>(files.cbegin(), files.cend()));
        emit told(localized(QStringLiteral(
                                "%1 files arrived in “%2” at once. Auto-sort leaves a batch this big for you: open "
                                "the folder to sort it."))
                      .arg(QLocale().toString(files.size()), folder.fileName()));
        return;
    }
    ArrivalsRun run{folder, since, files, m_sources.engine(), CancelToken()};
    if (m_sources.preferences.showsIsland())
        m_sources.island->working(int(files.size()));
    m_arrivalRuns[folder] = TaskHandle(run.stop);
    emit arrivalRunsChanged();
    sortArrivalsTask(QPointer<Arrivals>(this), std::move(run));
}

// One file at a time: each file is named on the main thread, and one that may move is carried out before the next is
// named, so the history grows as files move and a stop (the folder removed, a sort of it started) comes between two
// files. A file that stays (its proposal changes nothing or is not sure) only owes a look on the pool at whether it is
// still there, which goes with the next move or the run's end: a long row of them costs one trip.
QCoro::Task<> Arrivals::sortArrivalsTask(QPointer<Arrivals> self, ArrivalsRun run)
{
    const QUuid batch = QUuid::createUuid();
    QList<FileUrl> named; // since the last trip, in order
    QList<Proposal> proposals;
    QList<Island::Sorted> sorted;
    MoveRecorder recorder([self](const QList<HistoryEntry> &entries) { emit self->filed(entries); },
                          SortPace::of(Motion::off, run.files.size()).flushInterval, MoveRecorder::Missing::passOver);
    for (const FileUrl &file : std::as_const(run.files)) {
        if (run.stop.isCancelled())
            break;
        const std::optional<Proposal> proposal = co_await run.engine->proposal(file, run.folder, arrivalSeconds);
        if (!self)
            co_return;
        if (run.stop.isCancelled())
            break;
        if (!proposal) {
            self->m_handledArrivals.insert(file);
            continue;
        }
        if (self->stopsArrivals(run.folder))
            break;
        named.append(file);
        proposals.append(*proposal);
        if (!mayMove(*proposal))
            continue;
        const bool goesOn = co_await moveArrivals(self, self->arrivalMoves(std::exchange(proposals, {}), batch, run),
                                                  std::exchange(named, {}), &sorted, &recorder);
        if (!self)
            co_return;
        if (!goesOn)
            break;
    }
    if (!named.isEmpty()) {
        co_await moveArrivals(self, self->arrivalMoves(proposals, batch, run), named, &sorted, &recorder);
        if (!self)
            co_return;
    }
    recorder.record();
    if (run.stop.isCancelled()) {
        // Stopped from outside (the folder removed): its handle is gone already, and the files moved so far stay in
        // the history.
        self->arrivalsStopped(sorted);
        co_return;
    }
    co_await endArrivals(self, run.folder, std::move(sorted));
}

MoveRun Arrivals::arrivalMoves(const QList<Proposal> &proposals, const QUuid &batch, const ArrivalsRun &run) const
{
    const PellamSettings &settings = m_sources.preferences.settings();
    const ArrivalCheck check{settings.automatic, m_sources.automaticSince(), run.since, m_sources.history(),
                             m_sources.ignored()};
    return MoveRun{proposals, batch, settings, run.folder, check};
}

// The files named, whose outcomes come in their order; once started, the trip is stopped by nothing but the model's
// end, since the file in hand is carried out whatever stops the run meanwhile.
QCoro::Task<bool> Arrivals::moveArrivals(QPointer<Arrivals> self, MoveRun moves, QList<FileUrl> files,
                                         QList<Island::Sorted> *sorted, MoveRecorder *recorder)
{
    const CancelToken alive = self->m_moveWaits;
    const auto outcomes = moves.start(alive);
    for (const FileUrl &file : std::as_const(files)) {
        const std::optional<MoveRun::Outcome> outcome = co_await outcomes->next(alive);
        if (!self || !outcome || !self->tookArrival(file, *outcome, moves.folder, *sorted, *recorder))
            co_return false;
    }
    co_return true;
}

// A file gone before its turn is not handled, so a later run takes it should it come back; any other is. Each failed
// move is told as it comes, the newest in the message, and the run goes on, unless the journal refused it: every
// later move would fail alike.
bool Arrivals::tookArrival(const FileUrl &file, const MoveRun::Outcome &outcome, const FileUrl &folder,
                           QList<Island::Sorted> &sorted, MoveRecorder &recorder)
{
    const qsizetype toldBefore = recorder.failures().size();
    const MoveRecorder::Kind kind = recorder.take(outcome);
    if (kind == MoveRecorder::Kind::missing)
        return true;
    m_handledArrivals.insert(file);
    if (kind == MoveRecorder::Kind::moved)
        recordArrival(outcome.proposal, folder, outcome.applied->entry, sorted);
    if (recorder.failures().size() > toldBefore)
        emit told(recorder.sentences().last());
    return !outcome.endsRun();
}

void Arrivals::arrivalsStopped(const QList<Island::Sorted> &sorted)
{
    if (m_sources.preferences.showsIsland() && m_arrivalRuns.empty())
        m_sources.island->working(0);
    if (!sorted.isEmpty())
        emit filingEnded();
}

// The user started sorting the folder (the run comes again once that ends), or stopped watching it.
bool Arrivals::stopsArrivals(const FileUrl &folder)
{
    if (!m_sources.watchedFolders.folders().contains(folder))
        return true;
    if (!m_sources.folderPages.state(folder).sorting)
        return false;
    setArrivalsAgain(m_arrivalsAgain + QSet<FileUrl>{folder});
    return true;
}

void Arrivals::recordArrival(const Proposal &proposal, const FileUrl &folder, const HistoryEntry &entry,
                             QList<Island::Sorted> &sorted)
{
    sorted.append({entry, proposal.category});
    FolderPages &pages = m_sources.folderPages;
    if (!pages.states().contains(folder))
        return;
    FolderState state = pages.state(folder);
    const bool waited =
        state.proposals.removeIf([&](const Proposal &p) { return p.original() == proposal.original(); }) > 0;
    // A page that shows a sort's outcome counts what was filed since too, each file on its card.
    const bool shown = !state.sorted.isEmpty();
    if (shown)
        state.sorted.append(
            {entry.to, entry.from, pages.group(proposal.moves() ? proposal.destinationFolder : std::nullopt)});
    if (waited || shown)
        pages.storeState(folder, state);
}

QCoro::Task<> Arrivals::endArrivals(QPointer<Arrivals> self, FileUrl folder, QList<Island::Sorted> sorted)
{
    const Sources &sources = self->m_sources;
    self->m_arrivalRuns.erase(folder);
    emit self->arrivalRunsChanged();
    if (sources.folderPages.states().contains(folder) && sources.watchedFolders.folders().contains(folder))
        sources.folderPages.scan(folder, true);
    Island &island = *sources.island;
    if (sources.preferences.showsIsland() && self->m_arrivalRuns.empty())
        island.working(0);
    if (!sorted.isEmpty()) {
        emit self->filingEnded();
        if (sources.preferences.showsIsland())
            island.show(sorted);
        if (sources.preferences.sendsNotifications() && sources.notices) {
            QList<HistoryEntry> entries;
            for (const Island::Sorted &one : std::as_const(sorted))
                entries.append(one.entry);
            const std::shared_ptr<Notices> notices = sources.notices;
            co_await notices->tidied(entries);
            if (!self)
                co_return;
        }
    }
    self->arrivalsEnded(folder);
}

void Arrivals::arrivalsEnded(const FileUrl &folder)
{
    if (!startQueuedArrivals(folder) && m_sources.watchedFolders.folders().contains(folder))
        checkAgainIfUnfinished(folder);
}

bool Arrivals::startQueuedArrivals(const FileUrl &folder)
{
    if (!m_arrivalsAgain.contains(folder))
        return false;
    setArrivalsAgain(m_arrivalsAgain - QSet<FileUrl>{folder});
    pellamArrivals(folder, std::nullopt);
    return true;
}

// A download still being written is looked at again after the folder's quiet wait, until it is done.
void Arrivals::checkAgainIfUnfinished(const FileUrl &folder)
{
    [](QPointer<Arrivals> self, FileUrl watched) -> QCoro::Task<> {
        const bool unfinished = co_await onPool(
            [watched] { return FileInspector::hasUnfinishedFiles(watched, QDateTime::currentDateTimeUtc()); });
        if (unfinished && self)
            self->folderChanged({watched, std::nullopt});
    }(QPointer<Arrivals>(this), folder);
}

QSet<FileUrl> Arrivals::putBackFiles() const
{
    QSet<FileUrl> files;
    for (const HistoryEntry &entry : m_sources.history()) {
        if (entry.undone)
            files.insert(FileUrl::fromPath(entry.from.path()));
    }
    return files;
}

void Arrivals::setArrivalsAgain(const QSet<FileUrl> &value)
{
    if (m_arrivalsAgain == value)
        return;
    m_arrivalsAgain = value;
    emit arrivalsAgainChanged();
}

} // namespace pellam
