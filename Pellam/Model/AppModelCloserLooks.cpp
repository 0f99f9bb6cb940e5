// Closer looks: the queue of files whose first answer wants the language model, the pump that sharpens them in the
// background, and the merge of their answers into the pages.
#include "Model/AppModel.h"

#include "Async/Async.h"

#include <algorithm>
#include <chrono>

namespace pellam {

namespace {

using namespace std::chrono_literals;

// One file's sharpening may take this long; the first answer stands after it.
constexpr double closerLookLimit = 120;
// Answers that finish close together reach the page in one merge, this long after the first of them.
constexpr auto closerMergeWait = 600ms;
// A merge of this many answers for one folder is applied without animation.
constexpr qsizetype quietMergeFrom = 13;

} // namespace

// Appends to the folder's queue the files whose proposals still want sharpening, in page order,
// then wakes the pump. Files already queued are left out, so calling this again after a rescan
// doesn't double them.
void AppModel::lookCloser(const FileUrl &folder)
{
    const auto state = m_states.find(folder);
    if (state == m_states.end())
        return;
    const QList<FileUrl> queued = m_closerLooks.value(folder);
    const QSet<FileUrl> inQueue(queued.cbegin(), queued.cend());
    QList<FileUrl> wanted;
    for (const Proposal &proposal : state->proposals) {
        if (proposal.sharpens && !inQueue.contains(proposal.original()))
            wanted.append(proposal.original());
    }
    if (wanted.isEmpty())
        return;
    QList<FileUrl> &queue = m_closerLooks[folder];
    queue.append(wanted);
    // Counts queued files plus answers waiting to be merged: 3 in the queue and 2 finished ones
    // give 5.
    state->closerLeft = int(queue.size() + m_closerDone.value(folder).size());
    emit statesChanged();
    pumpCloserLooks();
}

void AppModel::settleSphere(const FileUrl &folder)
{
    FlightDeck &stage = deck(folder);
    // Held as a list of its own, so dissolving files doesn't disturb the loop.
    const QList<FileUrl> floating = stage.sphereFiles();
    for (const FileUrl &file : floating) {
        if (!stage.departed().contains(file))
            withSpring("settle", [&] { stage.dissolve(file); });
    }
}

void AppModel::setPreviewing(const std::optional<QVariant> &value)
{
    // Must be worked out before the assignment overwrites the old value. Going from one preview to
    // another is not a closing and doesn't wake the pump.
    const bool closed = m_previewing && !value;
    assign(m_previewing, value, &AppModel::previewingChanged);
    if (closed)
        pumpCloserLooks();
}

void AppModel::preview(const FileUrl &file, QList<FileUrl> among, std::optional<double> at)
{
    // A non-empty list must include the file itself, so a missing one goes to the front; an empty
    // list stays empty.
    if (!among.isEmpty() && !among.contains(file))
        among.prepend(file);
    QVariantList steps;
    for (const FileUrl &each : among)
        steps.append(QUrl::fromLocalFile(each.path()));
    const QVariantMap shown{{QStringLiteral("url"), QUrl::fromLocalFile(file.path())},
                            {QStringLiteral("among"), steps},
                            {QStringLiteral("at"), at ? QVariant(*at) : QVariant()}};
    withSpring("float", [&] { setPreviewing(shown); });
}

void AppModel::pumpCloserLooks()
{
    // Two looks run side by side, one while easy-going. The limit is read again on each pass, but
    // looks already running are not stopped when it drops.
    while (m_lookingNow < (easyGoing() ? 1 : 2)) {
        const auto look = nextCloserLook();
        if (!look)
            return;
        // Counted before the task starts, or this loop would never reach its limit; closerLookTask
        // gives the slot back.
        ++m_lookingNow;
        closerLookTask(QPointer<AppModel>(this), *look, engine());
    }
}

// The folder on screen is served first; the others keep the map's order. Files whose proposal left the page or no
// longer wants a closer look are dropped on the way.
std::optional<AppModel::CloserLook> AppModel::nextCloserLook()
{
    // Nothing new starts during a preview, and the queues stay as they are; setPreviewing pumps
    // again on closing.
    if (m_previewing)
        return std::nullopt;
    const auto shown = [this](const FileUrl &folder) { return m_selection == SidebarItem::folderPage(folder); };
    // A copy of the keys, since emptied queues are removed from the map inside the loop. With keys
    // A, B, C and C on screen, the order becomes C, A, B.
    QList<FileUrl> folders = m_closerLooks.keys();
    std::stable_partition(folders.begin(), folders.end(), shown);
    const bool easy = easyGoing();
    bool lowered = false;
    std::optional<CloserLook> found;
    for (const FileUrl &folder : folders) {
        const auto state = m_states.find(folder);
        // A folder passed over here keeps its queue for a later pump.
        if ((state != m_states.end() && state->sorting) || (easy && !shown(folder)))
            continue;
        while (!found) {
            const auto queue = m_closerLooks.find(folder);
            if (queue == m_closerLooks.end() || queue->isEmpty()) {
                m_closerLooks.remove(folder);
                break;
            }
            const FileUrl file = queue->takeFirst();
            // A folder without a state yields an empty list here, so its queue drains without
            // starting a look.
            const QList<Proposal> proposals = m_states.value(folder).proposals;
            const auto proposal = std::find_if(proposals.cbegin(), proposals.cend(),
                                               [&](const Proposal &p) { return p.original() == file; });
            if (proposal != proposals.cend() && proposal->sharpens) {
                found = CloserLook{folder, *proposal};
            } else if (state != m_states.end()) {
                state->closerLeft = std::max(state->closerLeft - 1, 0);
                lowered = true;
            }
        }
        if (found)
            break;
    }
    // One signal covers all files dropped in this call, even when no look was found.
    if (lowered)
        emit statesChanged();
    return found;
}

QCoro::Task<> AppModel::closerLookTask(QPointer<AppModel> model, CloserLook look,
                                       std::shared_ptr<const NamingEngine> engine)
{
    // Starts from the event loop, never inside the pump that started it.
    co_await sleep(0ms);
    Proposal sharpened =
        model ? co_await engine->sharpened(look.proposal, look.folder, closerLookLimit) : look.proposal;
    // The model may have gone during the wait; its counters and lists must not be touched then.
    if (!model)
        co_return;
    // The slot has to be free before the pump below runs, or the pump could find the limit still
    // reached and start nothing.
    --model->m_lookingNow;
    model->m_closerDone[look.folder].append(std::move(sharpened));
    model->scheduleCloserFlush();
    model->pumpCloserLooks();
}

void AppModel::scheduleCloserFlush()
{
    // A wait already running takes later answers along and is not prolonged: answers at 0, 200 and
    // 500 ms are merged together at about 600 ms.
    if (m_closerFlush.isLive())
        return;
    const CancelToken token;
    m_closerFlush = TaskHandle(token);
    [](QPointer<AppModel> model, CancelToken stop) -> QCoro::Task<> {
        const Pause pause = model->m_services.pause;
        co_await pause(closerMergeWait, stop);
        if (!model)
            co_return;
        // Cleared before the merge, so an answer that comes in from here on can start a wait of
        // its own.
        model->m_closerFlush = TaskHandle();
        model->flushCloserLooks();
    }(QPointer<AppModel>(this), token);
}

void AppModel::flushCloserLooks()
{
    // Takes the whole batch and leaves an empty map, so answers added while signals run belong to
    // the next merge.
    const QHash<FileUrl, QList<Proposal>> done = std::exchange(m_closerDone, {});
    for (auto entry = done.cbegin(); entry != done.cend(); ++entry) {
        const FileUrl &folder = entry.key();
        if (!m_states.contains(folder))
            continue;
        // Edited as a copy and written back below; changes to the stored state in between would be
        // overwritten.
        FolderState state = m_states.value(folder);
        QHash<FileUrl, Proposal> sharpened;
        for (const Proposal &proposal : entry.value())
            sharpened.insert(proposal.original(), proposal);
        QSet<FileUrl> dropped;
        for (Proposal &first : state.proposals) {
            const auto found = sharpened.constFind(first.original());
            // A proposal the user moved to another card or taught a kind meanwhile keeps what the user chose.
            if (found == sharpened.cend() || !first.sharpens)
                continue;
            Proposal better = *found;
            // The merged proposal must no longer ask for a look, or lookCloser would queue the
            // file again.
            better.sharpens = false;
            // A name the user typed outlives the sharper answer; the rest of that answer is still
            // used.
            if (const auto typed = state.edited.constFind(first.original()); typed != state.edited.cend())
                better.newName = first.newName;
            // An occasion and its folder belong together, so both are carried over from the page's
            // proposal.
            if (first.occasion) {
                better.occasion = first.occasion;
                better.destinationFolder = first.destinationFolder;
            }
            if (better.changesSomething()) {
                state.groups.insert(better.original(), group(better.moves() ? better.destinationFolder : std::nullopt));
                first = better;
            } else {
                // Only noted here, because removing from the list while looping over it would
                // invalidate the loop.
                dropped.insert(first.original());
            }
        }
        if (!dropped.isEmpty()) {
            state.proposals.removeIf([&](const Proposal &p) { return dropped.contains(p.original()); });
            state.alreadyPellam += int(dropped.size());
        }
        // The batch has left m_closerDone, so only the queue counts now: the 5 from 3 queued and 2
        // finished becomes 3.
        state.closerLeft = int(m_closerLooks.value(folder).size());
        m_states.insert(folder, state);
        // Counts all answers of the batch, also those not used: 12 still animate, 13 don't.
        if (entry.value().size() < quietMergeFrom)
            withSpring("snap", [this] { emit statesChanged(); });
        else
            emit statesChanged();
        if (state.proposals.isEmpty() && !state.scanning)
            settleSphere(folder);
    }
}

} // namespace pellam
