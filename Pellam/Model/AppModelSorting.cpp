// Sorting a folder page: the moves run on one pool thread while the page follows them at the motion setting's pace.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"

#include "Look/Thumbnails.h"
#include "Model/CloserLooks.h"
#include "Model/DestinationGroups.h"
#include "Model/MoveRun.h"
#include "Model/SortPace.h"

#include "Async/FirstAnswer.h"
#include "Foundation/SafeNames.h"
#include "Moving/Organizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>

namespace pellam {

namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

constexpr auto chimeAfter = 350ms;
constexpr auto rescanAfter = 2500ms;
constexpr auto indexAfterSort = 6s;

// A test profile dresses occasion folders only when its launch arguments ask for it.
bool coversInTest(const LaunchArguments &arguments)
{
    const QString asked = arguments.string(u"covers"_s).value_or(QString()).toLower();
    return asked == u"yes" || asked == u"true" || asked == u"1";
}

// The proposals with their names cleaned; one whose name cleans to nothing is no move, and its file stays on the page.
QList<Proposal> cleanNames(const QList<Proposal> &proposals)
{
    QList<Proposal> cleaned;
    for (Proposal proposal : proposals) {
        proposal.newName = SafeNames::sanitize(proposal.newName);
        if (!proposal.newName.isEmpty())
            cleaned.append(std::move(proposal));
    }
    return cleaned;
}

// Resumes from the event loop: the caller's caller returns first, and the main thread's other work gets its turn.
// Posted to the application, which outlives every task, so the resumption is never dropped.
QCoro::Task<> turnOfTheEventLoop()
{
    const auto later = std::make_shared<FirstAnswer<bool>>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [later] { later->give(true); }, Qt::QueuedConnection);
    co_await later->wait();
}

} // namespace

// The page side of one sort: what has come in since the last update of the page, and what failed.
struct AppModel::Sorting
{
    FileUrl folder;
    QUuid batch;
    SortPace pace;
    QHash<FileUrl, QString> labels; // the card each file goes to
    std::shared_ptr<OutcomeQueue<MoveRun::Outcome>> outcomes;

    QSet<FileUrl> gone;
    QList<HistoryEntry> entries;
    QList<SortedFile> sorted;
    QList<UndoReport::Failure> failures;
    QElapsedTimer sinceFlush;
};

void AppModel::sort(const QList<Proposal> &proposals, const FileUrl &folder)
{
    if (const std::optional<QString> refusal = Organizer::preflight(folder)) {
        setMessage(refusal);
        return;
    }
    const auto state = m_states.constFind(folder);
    if (state == m_states.cend())
        return;
    QSet<FileUrl> waiting;
    for (const Proposal &proposal : state->proposals)
        waiting.insert(proposal.original());
    QList<Proposal> work;
    std::copy_if(proposals.cbegin(), proposals.cend(), std::back_inserter(work),
                 [&](const Proposal &proposal) { return waiting.contains(proposal.original()); });
    if (work.isEmpty() || state->sorting)
        return;

    noteEdits(work, folder);
    auto sorting = std::make_shared<Sorting>();
    sorting->folder = folder;
    sorting->batch = QUuid::createUuid();
    sorting->pace = SortPace::of(preferences().motion(), work.size());
    withSpring("settle", [&] {
        FolderState &changed = m_states[folder];
        changed.sorting = true;
        changed.lastBatch = sorting->batch;
        emit statesChanged();
    });
    ++m_sortsStarted;
    emit sortsChanged();
    m_services.sounds->play(SoundPlayer::Cue::brush, 0);
    deck(folder).setFlightTime(sorting->pace.flightTime);

    sorting->labels = m_states.value(folder).groups;
    for (const Proposal &proposal : std::as_const(work)) {
        if (!sorting->labels.contains(proposal.original()))
            sorting->labels.insert(proposal.original(),
                                   group(proposal.moves() ? proposal.destinationFolder : std::nullopt));
    }
    sorting->outcomes =
        MoveRun{cleanNames(work), sorting->batch, preferences().settings(), folder, {}}.start(m_sortWaits);
    showSort(QPointer<AppModel>(this), std::move(sorting));
}

void AppModel::noteEdits(const QList<Proposal> &proposals, const FileUrl &folder)
{
    const QHash<FileUrl, QString> edited = m_states.value(folder).edited;
    for (const Proposal &proposal : proposals) {
        const auto suggested = edited.constFind(proposal.original());
        if (suggested == edited.cend())
            continue;
        Lessons lessons = m_lessons;
        lessons.noteRename(proposal.category, *suggested, proposal.newName, proposal.original().fileName());
        // Written after each one, so that a lesson is kept even should the sort go wrong.
        setLessons(lessons);
    }
}

void AppModel::coverOccasions(const QList<HistoryEntry> &entries)
{
    if (!preferences().settings().coversEvents || (m_services.profile.isTest && !coversInTest(m_services.arguments)))
        return;
    QSet<FileUrl> occasions;
    for (const HistoryEntry &entry : entries) {
        const FileUrl folder = entry.to.parent();
        if (folder.parent().fileName() == Proposal::eventsFolder)
            occasions.insert(folder);
    }
    if (!occasions.isEmpty())
        m_services.covers->cover(occasions);
}

// Main thread: takes the outcomes in their order, pausing after each for the show; the moves never wait for it.
QCoro::Task<> AppModel::showSort(QPointer<AppModel> model, std::shared_ptr<Sorting> sorting)
{
    const Pause pause = model->m_services.pause;
    const CancelToken stop = model->m_sortWaits;
    // The page follows from the event loop, even when the moves are done before it starts.
    co_await turnOfTheEventLoop();
    sorting->sinceFlush.start();
    while (std::optional<MoveRun::Outcome> outcome = co_await sorting->outcomes->next(stop)) {
        if (!model)
            co_return;
        const bool flushed = model->showOutcome(*sorting, *outcome);
        if (sorting->pace.step > 0)
            co_await pause(inMilliseconds(sorting->pace.step), stop);
        else if (flushed)
            co_await turnOfTheEventLoop();
        if (!model)
            co_return;
    }
    if (!model || stop.isCancelled())
        co_return;
    if (!sorting->gone.isEmpty() || !sorting->sorted.isEmpty())
        model->flushSort(*sorting);
    model->closeBatch(*sorting);
    if (sorting->pace.landing > 0)
        co_await pause(inMilliseconds(sorting->pace.landing), stop);
    if (!model)
        co_return;
    model->finishSort(sorting->folder, sorting->batch);
}

bool AppModel::showOutcome(Sorting &sorting, const MoveRun::Outcome &outcome)
{
    const FileUrl &original = outcome.proposal.original();
    if (outcome.missing()) {
        sorting.gone.insert(original);
    } else if (!outcome.applied) {
        sorting.failures.append({original, outcome.failure});
    } else {
        const HistoryEntry &entry = outcome.applied->entry;
        const QString label = sorting.labels.value(original, DestinationGroups::renamedInPlace());
        sorting.entries.append(entry);
        Thumbnails::shared().moved(original, entry.to);
        deck(sorting.folder).launch(original, label);
        sorting.gone.insert(original);
        sorting.sorted.append({entry.to, original, label});
        // The copy is in place and recorded, but the original stayed: the user hears of it with the failures.
        if (outcome.applied->sourceKept)
            sorting.failures.append({original, std::make_exception_ptr(*outcome.applied->sourceKept)});
    }
    const double sinceFlush = double(sorting.sinceFlush.nsecsElapsed()) / 1e9;
    if (sinceFlush <= sorting.pace.flushInterval || (sorting.gone.isEmpty() && sorting.sorted.isEmpty()))
        return false;
    flushSort(sorting);
    return true;
}

// One change of the history and one of the page for everything that came in since the last update.
void AppModel::flushSort(Sorting &sorting)
{
    historyKeeping().setHistory(historyKeeping().history() + sorting.entries);
    const auto state = m_states.find(sorting.folder);
    if (state != m_states.end()) {
        state->proposals.removeIf([&](const Proposal &proposal) { return sorting.gone.contains(proposal.original()); });
        state->sorted.append(sorting.sorted);
        if (sorting.pace.snaps)
            withSpring("snap", [this] { emit statesChanged(); });
        else
            emit statesChanged();
    }
    sorting.gone.clear();
    sorting.entries.clear();
    sorting.sorted.clear();
    sorting.sinceFlush.restart();
}

void AppModel::closeBatch(const Sorting &sorting)
{
    historyKeeping().saveHistory();
    coverOccasions(batchEntries(sorting.batch));
    if (const std::optional<QString> report = UndoReport::notSorted(sorting.failures)) {
        setMessage(report);
        m_services.sounds->play(SoundPlayer::Cue::attention, 0);
    }
}

void AppModel::finishSort(const FileUrl &folder, const QUuid &batch)
{
    // The folder may have been removed meanwhile: it gets no page again.
    if (const auto state = m_states.find(folder); state != m_states.end()) {
        if (state->proposals.isEmpty())
            closerLooks().settleSphere(folder);
        withSpring("settle", [&] {
            m_states[folder].sorting = false;
            emit statesChanged();
        });
    }
    ++m_sortsFinished;
    emit sortsChanged();
    const QList<HistoryEntry> entries = batchEntries(batch);
    historyKeeping().countTowardMilestones(
        int(std::count_if(entries.cbegin(), entries.cend(), [](const HistoryEntry &entry) { return !entry.undone; })));
    startQueuedArrivals(folder);
    closerLooks().pumpCloserLooks();
    afterSort(folder);
}

// The chime once the last files have landed, and a little later the folder read again for what came meanwhile.
void AppModel::afterSort(const FileUrl &folder)
{
    const QPointer<AppModel> model(this);
    const Pause pause = m_services.pause;
    const CancelToken stop = m_sortWaits;
    [](QPointer<AppModel> chiming, Pause wait, CancelToken token) -> QCoro::Task<> {
        co_await wait(chimeAfter, token);
        if (chiming && !token.isCancelled())
            chiming->m_services.sounds->play(SoundPlayer::Cue::chime, 0);
    }(model, pause, stop);
    [](QPointer<AppModel> reading, FileUrl sorted, Pause wait, CancelToken token) -> QCoro::Task<> {
        co_await wait(rescanAfter, token);
        if (!reading || token.isCancelled())
            co_return;
        // A folder no longer shown (removed meanwhile) gets no page again.
        if (reading->m_states.contains(sorted))
            reading->scan(sorted, true);
        reading->refreshIndexSoon(indexAfterSort);
    }(model, folder, pause, stop);
}

QList<HistoryEntry> AppModel::batchEntries(const QUuid &batch) const
{
    QList<HistoryEntry> entries;
    std::copy_if(historyKeeping().history().cbegin(), historyKeeping().history().cend(), std::back_inserter(entries),
                 [&](const HistoryEntry &entry) { return entry.batch == batch; });
    return entries;
}

} // namespace pellam
