// Folder pages: the scan of a watched folder and the read it prepares.
#include "Model/FolderPages.h"

#include "Async/Async.h"
#include "Files/FileSafety.h"
#include "Foundation/Logging.h"
#include "Records/PellamSettings.h"

#include <QFileInfo>

namespace pellam {

namespace {

// The listing's outcome and the listed files that arrived after automatic sorting was switched on.
struct Listed
{
    FolderScan::Outcome outcome;
    // Stays empty when there is no cut-off.
    QSet<FileUrl> arriving;
};

// Runs on the pool, away from the main thread, so it gets everything by argument and touches no
// page.
Listed list(const FileUrl &folder, int limit, const std::optional<QDateTime> &cutOff,
            const std::optional<QSet<FileUrl>> &changed)
{
    Listed made;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An empty set still counts as named files and lists none; only a missing one means the whole
    // folder.
    if (changed) {
        made.outcome = FolderScan::Outcome::listed(FileInspector::listing(changed->values(), now));
    } else if (FileSafety::isProject(folder)) {
        made.outcome.form = FolderScan::Outcome::Form::project;
    } else {
        // A folder that can't be listed becomes an outcome, which read() shows as a message,
        // instead of an exception in the task.
        try {
            made.outcome = FolderScan::Outcome::listed(FileInspector::listing(folder, limit, now));
        } catch (const std::exception &error) {
            qCInfo(logFiles) << "Can't list" << folder.path() << error.what();
            made.outcome.form = FolderScan::Outcome::Form::failure;
        }
    }
    if (cutOff && made.outcome.form == FolderScan::Outcome::Form::listed) {
        for (const FileUrl &file : made.outcome.listing.files) {
            // A file without a known date, or added exactly at the cut-off, doesn't count as
            // arriving.
            const auto added = FileInspector::dateAdded(file);
            if (added && *added > *cutOff)
                made.arriving.insert(file);
        }
    }
    return made;
}

} // namespace

void FolderPages::scan(const FileUrl &folder, bool onlyNew, const std::optional<QSet<FileUrl>> &changed)
{
    // Only a full scan may interrupt a running reading. An only-new scan that is still listing
    // hasn't set `scanning`, so a later one replaces it.
    if (onlyNew && m_states.value(folder).scanning)
        return;
    m_scans.erase(folder);
    emit scanStarting(folder, onlyNew);
    // Makes the state of a folder never read. The reference is taken after `scanStarting` and not
    // used after tellState, since a receiver that changes the hash could leave it dangling.
    FolderState &state = m_states[folder];
    ScanRequest request{folder, onlyNew, 0, std::nullopt, std::nullopt};
    // Only a full scan shows progress at once; an only-new one does so in read(), if it finds
    // files.
    if (!onlyNew && !state.scanning) {
        state.scanning = true;
        state.total = 0;
    } else if (onlyNew && isBig(folder)) {
        request.changed = changed;
    }
    request.limit = FolderScan::listingLimit(state.seen.size(), m_sources.ignored().size());
    tellState(folder);
    // Arrivals are told apart only when files are sorted automatically as they arrive; otherwise
    // no file is held back as an arrival.
    if (m_sources.settings().automatic && m_sources.settings().timing == PellamSettings::Timing::arrival)
        request.cutOff = m_sources.automaticSince();

    // The handle and the task share this token, which is how the entry in `m_scans` can stop the
    // task.
    const CancelToken token;
    m_scans[folder] = TaskHandle(token);
    emit scansChanged();
    scanTask(QPointer<FolderPages>(this), std::move(request), token);
}

QCoro::Task<> FolderPages::scanTask(QPointer<FolderPages> pages, ScanRequest request, CancelToken stop)
{
    const Listed listed =
        co_await onPool([request] { return list(request.folder, request.limit, request.cutOff, request.changed); });
    if (!pages || stop.isCancelled())
        co_return;
    pages->read(request.folder, listed.outcome, request.onlyNew, listed.arriving);
}

void FolderPages::read(const FileUrl &folder, const FolderScan::Outcome &listed, bool onlyNew,
                       const QSet<FileUrl> &arriving)
{
    // A full scan starts from a blank state, so files seen before count as new again; the user's
    // kept edits come back through takeUserEdits as the answers are flushed.
    FolderState state = onlyNew ? this->state(folder) : FolderState{};
    // The folder's last sort stays the one the menu's "Undo Last Sort" undoes, however the page is read again.
    state.lastBatch = this->state(folder).lastBatch;
    if (listed.form != FolderScan::Outcome::Form::listed) {
        state.error = listed.form == FolderScan::Outcome::Form::project ? FolderScan::codeProjectMessage()
                                                                        : FolderScan::cannotOpenMessage();
        storeState(folder, state);
        return;
    }
    const FileInspector::Listing &listing = listed.listing;
    state.error.reset();
    // `removed` is there only for a listing of named files, which says nothing about the others.
    if (listing.removed) {
        const QSet<FileUrl> removed(listing.removed->cbegin(), listing.removed->cend());
        state.proposals.removeIf([&](const Proposal &p) { return removed.contains(p.original()); });
    } else {
        // Taken from whole listings only: three named files would make a folder of 6000 look
        // small, and isBig would turn false.
        state.listedCount = listing.total;
    }
    if (listing.unfinished)
        lookAgainSoon(folder);
    if (!listing.removed) {
        const QSet<FileUrl> files(listing.files.cbegin(), listing.files.cend());
        // When the limit cut the listing short, say at 1000 of 6000 files, absence from it proves
        // nothing, so the disk is asked about each proposal.
        const bool whole = listing.files.size() == listing.total;
        state.proposals.removeIf([&](const Proposal &p) {
            return whole ? !files.contains(p.original()) : !QFileInfo::exists(p.original().path());
        });
    }

    const QSet<FileUrl> tidied = m_sources.tidied();
    const QSet<FileUrl> handledArrivals = m_sources.handledArrivals();
    QList<FileUrl> fresh;
    for (const FileUrl &file : listing.files) {
        // An arrival no run has taken care of is passed over without being marked as seen, so a
        // later scan can show it once it is handled.
        if (state.seen.contains(file) || m_sources.ignored().contains(file.path()) || tidied.contains(file) ||
            (arriving.contains(file) && !handledArrivals.contains(file)))
            continue;
        fresh.append(file);
    }
    const FolderScan::ReadList taken = FolderScan::readList(fresh, listing);
    state.waitingBeyond = taken.waitingBeyond;
    // With nothing new, the removals and the cleared error are stored, but progress and stage stay
    // as they are. A full scan goes on even without files, to reset the stage.
    if (onlyNew && taken.files.isEmpty()) {
        storeState(folder, state);
        return;
    }
    // Without files no reading starts, and so none would end the progress.
    state.scanning = !taken.files.isEmpty();
    state.done = 0;
    state.total = int(taken.files.size());
    state.pending = taken.files;
    state.sphere = FolderScan::sphere(state.proposals, taken.files);
    storeState(folder, state);

    // Files already sorted from this page, counted by card: two in one and one in another give 2
    // and 1.
    QHash<QString, int> sortedSoFar;
    for (const SortedFile &sorted : state.sorted)
        ++sortedSoFar[sorted.group];
    FlightDeck &stage = deck(folder);
    stage.reset(state.sphere, sortedSoFar);
    stage.setUnread(QSet<FileUrl>(taken.files.cbegin(), taken.files.cend()));
    // In a small enough folder the search covers the whole listing, so a new copy of a file read
    // earlier is found; beyond that it covers only the files of this read.
    if (!taken.files.isEmpty())
        startReading(folder, taken.files,
                     listing.files.size() <= FolderScan::duplicatesAmongAllUpTo ? listing.files : taken.files);
}

void FolderPages::stopScanning(const FileUrl &folder)
{
    // Ends the listing or the reading, whichever holds the slot. Proposals already published stay
    // on the page.
    m_scans.erase(folder);
    m_lookAgain.erase(folder);
    emit scansChanged();
    const auto found = m_states.find(folder);
    if (found == m_states.end())
        return;
    found->scanning = false;
    found->pending.clear();
    m_sources.withSpring("settle", [&] { tellState(folder); });
}

bool FolderPages::isBig(const FileUrl &folder) const
{
    const auto found = m_states.constFind(folder);
    return found != m_states.cend() && FolderScan::isBig(found->listedCount);
}

void FolderPages::lookAgainSoon(const FileUrl &folder)
{
    const CancelToken token;
    // Replaces the handle of an earlier wait, so only the latest call leads to a scan.
    m_lookAgain[folder] = TaskHandle(token);
    // Captures nothing: the closure is gone after this statement, while parameters live on in the
    // coroutine.
    [](QPointer<FolderPages> pages, FileUrl watched, CancelToken stop) -> QCoro::Task<> {
        // Copied while the pages surely exist, as they may go during a pause.
        const Pause pause = pages->m_sources.pause;
        if (!co_await pause(FolderScan::firstLookAgain, stop))
            co_return;
        // Waits in steps for the reading to end, since scan() would pass over an only-new request
        // until then.
        while (pages && pages->m_states.value(watched).scanning) {
            if (!co_await pause(FolderScan::lookAgainStep, stop))
                co_return;
        }
        // Without the last test, scan() would make a new state for a folder whose page was removed
        // meanwhile.
        if (!pages || stop.isCancelled() || !pages->m_states.contains(watched))
            co_return;
        pages->scan(watched, true);
    }(QPointer<FolderPages>(this), folder, token);
}

} // namespace pellam
