// Closer looks: the queue of files whose first answer wants the language model, the pump that sharpens them in the
// background, and the merge of their answers into the pages; the viewer that holds them back; explanations.
#include "Model/CloserLooks.h"

#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Model/Observed.h"

#include "Async/Async.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace pellam {

namespace {

using namespace std::chrono_literals;

// One file's sharpening, or one more try at its reading, may take this long; the answer before stands after it.
constexpr double closerLookLimit = 120;
// Answers that finish close together reach the page in one merge, this long after the first of them.
constexpr auto closerMergeWait = 600ms;
// A merge of this many answers for one folder is applied without animation.
constexpr qsizetype quietMergeFrom = 13;

// One more try at a file's reading; the engine is kept until it ends.
QCoro::Task<Proposal> readAgain(std::shared_ptr<const NamingEngine> engine, Proposal waiting, FileUrl folder, bool last)
{
    co_return co_await engine->readAgain(std::move(waiting), std::move(folder), last, closerLookLimit);
}

// A proposal that waits for its reading, unless the user settled it meanwhile.
bool waitsForReading(const Proposal &proposal)
{
    return proposal.reading == Proposal::Reading::waiting && !proposal.sure;
}

} // namespace

CloserLooks::CloserLooks(Sources sources)
    : m_sources(std::move(sources)),
      m_retries(
          [this](Proposal waiting, FileUrl folder, bool last) {
              return readAgain(m_sources.engine(), std::move(waiting), std::move(folder), last);
          },
          [this] { return readingIsQuiet(); }, m_sources.readingRetries)
{
    connect(&m_retries, &ReadingRetries::settled, this, [this](const FileUrl &folder, const Proposal &proposal) {
        m_closerDone[folder].append(proposal);
        scheduleCloserFlush();
    });
}

void CloserLooks::forgetQueue(const FileUrl &folder)
{
    m_closerLooks.remove(folder);
    m_retries.forget(folder);
}

// Retries take the reading lanes only when nothing else wants them: no folder read, no closer look, no viewer.
bool CloserLooks::readingIsQuiet() const
{
    if (m_previewing || m_lookingNow > 0 || !ReadingRetries::lanesQuiet())
        return false;
    const QHash<FileUrl, FolderState> &states = m_sources.pages.states();
    return std::none_of(states.cbegin(), states.cend(), [](const FolderState &state) { return state.scanning; });
}

void CloserLooks::lookCloser(const FileUrl &folder)
{
    if (!m_sources.pages.states().contains(folder))
        return;
    FolderState state = m_sources.pages.state(folder);
    const QList<FileUrl> queued = m_closerLooks.value(folder);
    const QSet<FileUrl> inQueue(queued.cbegin(), queued.cend());
    QList<FileUrl> wanted;
    for (const Proposal &proposal : state.proposals) {
        if (proposal.sharpens && !inQueue.contains(proposal.original()))
            wanted.append(proposal.original());
    }
    if (wanted.isEmpty())
        return;
    QList<FileUrl> &queue = m_closerLooks[folder];
    queue.append(wanted);
    state.closerLeft = int(queue.size() + m_closerDone.value(folder).size());
    m_sources.pages.storeState(folder, state);
    pumpCloserLooks();
}

void CloserLooks::settleSphere(const FileUrl &folder)
{
    FlightDeck &stage = m_sources.pages.deck(folder);
    const QList<FileUrl> floating = stage.sphereFiles();
    for (const FileUrl &file : floating) {
        if (!stage.departed().contains(file))
            m_sources.withSpring("settle", [&] { stage.dissolve(file); });
    }
}

void CloserLooks::setPreviewing(const std::optional<Previewing> &value)
{
    const bool closed = m_previewing && !value;
    assignObserved(*this, m_previewing, value, &CloserLooks::previewingChanged);
    if (closed)
        pumpCloserLooks();
}

void CloserLooks::preview(const FileUrl &file, const QList<FileUrl> &among, std::optional<double> at)
{
    m_sources.withSpring("float", [&] { setPreviewing(Previewing::opened(file, among, at)); });
}

void CloserLooks::stepPreview(int step)
{
    if (!m_previewing)
        return;
    if (const std::optional<Previewing> next = m_previewing->stepped(step))
        m_sources.withSpring("easeInOut", [&] { setPreviewing(next); });
}

void CloserLooks::closePreview()
{
    m_sources.withSpring("settle", [&] { setPreviewing(std::nullopt); });
}

void CloserLooks::pumpCloserLooks()
{
    while (m_lookingNow < (m_sources.easyGoing() ? 1 : 2)) {
        const auto look = nextCloserLook();
        if (!look)
            return;
        ++m_lookingNow;
        closerLookTask(QPointer<CloserLooks>(this), *look, m_sources.engine());
    }
}

// The folder on screen is served first; the others keep the map's order. Files whose proposal left the page or no
// longer wants a closer look are dropped on the way, and their pages count them off in one change.
std::optional<CloserLooks::CloserLook> CloserLooks::nextCloserLook()
{
    if (m_previewing)
        return std::nullopt;
    const auto shown = [this](const FileUrl &folder) {
        return m_sources.navigation.selection() == SidebarItem::folderPage(folder);
    };
    QList<FileUrl> folders = m_closerLooks.keys();
    std::stable_partition(folders.begin(), folders.end(), shown);
    const bool easy = m_sources.easyGoing();
    QHash<FileUrl, FolderState> states = m_sources.pages.states();
    QSet<FileUrl> lowered;
    std::optional<CloserLook> found;
    for (const FileUrl &folder : folders) {
        const auto state = states.constFind(folder);
        if ((state != states.cend() && state->sorting) || (easy && !shown(folder)))
            continue;
        while (!found) {
            const auto queue = m_closerLooks.find(folder);
            if (queue == m_closerLooks.end() || queue->isEmpty()) {
                m_closerLooks.remove(folder);
                break;
            }
            const FileUrl file = queue->takeFirst();
            const QList<Proposal> proposals = states.value(folder).proposals;
            const auto proposal = std::find_if(proposals.cbegin(), proposals.cend(),
                                               [&](const Proposal &p) { return p.original() == file; });
            if (proposal != proposals.cend() && proposal->sharpens) {
                found = CloserLook{folder, *proposal};
            } else if (states.contains(folder)) {
                states[folder].closerLeft = std::max(states[folder].closerLeft - 1, 0);
                lowered.insert(folder);
            }
        }
        if (found)
            break;
    }
    // Only the folders whose count went down are told.
    for (const FileUrl &folder : std::as_const(lowered))
        m_sources.pages.storeState(folder, states.value(folder));
    return found;
}

QCoro::Task<> CloserLooks::closerLookTask(QPointer<CloserLooks> looks, CloserLook look,
                                          std::shared_ptr<const NamingEngine> engine)
{
    // Starts from the event loop, never inside the pump that started it.
    co_await sleep(0ms);
    Proposal sharpened =
        looks ? co_await engine->sharpened(look.proposal, look.folder, closerLookLimit) : look.proposal;
    if (!looks)
        co_return;
    --looks->m_lookingNow;
    if (sharpened.reading == Proposal::Reading::waiting)
        looks->m_retries.add(sharpened, look.folder);
    looks->m_closerDone[look.folder].append(std::move(sharpened));
    looks->scheduleCloserFlush();
    looks->pumpCloserLooks();
}

void CloserLooks::scheduleCloserFlush()
{
    if (m_closerFlush.isLive())
        return;
    const CancelToken token;
    m_closerFlush = TaskHandle(token);
    [](QPointer<CloserLooks> looks, CancelToken stop) -> QCoro::Task<> {
        const Pause pause = looks->m_sources.pause;
        co_await pause(closerMergeWait, stop);
        if (!looks)
            co_return;
        looks->m_closerFlush = TaskHandle();
        looks->flushCloserLooks();
    }(QPointer<CloserLooks>(this), token);
}

void CloserLooks::flushCloserLooks()
{
    const QHash<FileUrl, QList<Proposal>> done = std::exchange(m_closerDone, {});
    for (auto entry = done.cbegin(); entry != done.cend(); ++entry) {
        const FileUrl &folder = entry.key();
        if (!m_sources.pages.states().contains(folder))
            continue;
        FolderState state = m_sources.pages.state(folder);
        QHash<FileUrl, Proposal> sharpened;
        for (const Proposal &proposal : entry.value())
            sharpened.insert(proposal.original(), proposal);
        QSet<FileUrl> dropped;
        for (Proposal &first : state.proposals) {
            const auto found = sharpened.constFind(first.original());
            // A proposal the user moved to another card or taught a kind meanwhile keeps what the user chose.
            if (found == sharpened.cend() || !(first.sharpens || waitsForReading(first)))
                continue;
            Proposal better = *found;
            better.sharpens = false;
            if (const auto typed = state.edited.constFind(first.original()); typed != state.edited.cend())
                better.newName = first.newName;
            if (first.occasion) {
                better.occasion = first.occasion;
                better.destinationFolder = first.destinationFolder;
            }
            if (better.changesSomething() || better.reading == Proposal::Reading::waiting) {
                state.groups.insert(better.original(),
                                    m_sources.pages.group(better.moves() ? better.destinationFolder : std::nullopt));
                first = better;
            } else {
                dropped.insert(first.original());
            }
        }
        if (!dropped.isEmpty()) {
            state.proposals.removeIf([&](const Proposal &p) { return dropped.contains(p.original()); });
            state.alreadyPellam += int(dropped.size());
        }
        state.closerLeft = int(m_closerLooks.value(folder).size());
        if (entry.value().size() < quietMergeFrom)
            m_sources.withSpring("snap", [&] { m_sources.pages.storeState(folder, state); });
        else
            m_sources.pages.storeState(folder, state);
        if (state.proposals.isEmpty() && !state.scanning)
            settleSphere(folder);
    }
}

void CloserLooks::setExplaining(const std::optional<Explanation> &value)
{
    m_explaining = value;
    emit explainingChanged();
}

void CloserLooks::explain(const FileUrl &file)
{
    const FileUrl asked = FileUrl::fromPath(file.path());
    const QList<HistoryEntry> history = m_sources.history();
    std::optional<HistoryEntry> entry;
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        if (!it->undone && FileUrl::fromPath(it->to.path()) == asked) {
            entry = *it;
            break;
        }
    }
    setExplaining(Explanation{QUuid::createUuid(), file, entry, std::nullopt});

    // The explanation shows what the engine itself would say: renaming on, every name, no lessons.
    PellamSettings settings = m_sources.settings();
    settings.renameFiles = true;
    settings.onlyUnclearNames = false;
    [](QPointer<CloserLooks> looks, std::shared_ptr<const NamingEngine> engine, FileUrl url) -> QCoro::Task<> {
        constexpr double noLimit = std::numeric_limits<double>::infinity();
        const FileUrl folder = url.parent();
        Proposal proposal = co_await engine->firstAnswer(url, folder, noLimit, CancelToken());
        if (proposal.sharpens)
            proposal = co_await engine->sharpened(proposal, folder, noLimit);
        if (!looks || !looks->m_explaining || looks->m_explaining->url != url)
            co_return;
        looks->m_explaining->proposal = proposal;
        looks->m_sources.withSpring("snap", [&] { emit looks->explainingChanged(); });
    }(QPointer<CloserLooks>(this), m_sources.makeEngine(settings, Lessons()), file);
}

} // namespace pellam
