// Sorts: a folder page's sort at the motion setting's pace, sorts at once and files handed in from outside.
#include "Model/SortRuns.h"

#include "Model/DestinationGroups.h"
#include "Model/FolderPages.h"
#include "Model/LessonsKeeping.h"
#include "Model/NamingEngine.h"
#include "Model/Navigation.h"
#include "Model/Observed.h"
#include "Model/OccasionFolder.h"
#include "Model/Preferences.h"
#include "Model/ReadingLanes.h"
#include "Model/SortPace.h"
#include "Model/WatchedFolders.h"

#include "Async/Async.h"
#include "Async/FirstAnswer.h"
#include "Files/FileInspector.h"
#include "Foundation/Logging.h"
#include "Foundation/SafeNames.h"
#include "Moving/Organizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <limits>
#include <tuple>
#include <utility>

namespace pellam {

namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

constexpr auto chimeAfter = 350ms;
// A sort shown without pauses gives the event loop a turn at least this often, so that the window keeps its frames.
constexpr auto turnEvery = 4ms;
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

// The proposals whose files are among those `waiting`, in their order. The page's own list, as its sort-all hands it
// over, is taken whole; any other is taken uncopied when all of it is waiting, as it usually is.
QList<Proposal> stillWaiting(QList<Proposal> proposals, const QList<Proposal> &waiting)
{
    if (proposals.isSharedWith(waiting))
        return proposals;
    QSet<FileUrl> files;
    files.reserve(waiting.size());
    for (const Proposal &proposal : waiting)
        files.insert(proposal.original());
    const auto stale = [&](const Proposal &proposal) { return !files.contains(proposal.original()); };
    if (std::any_of(proposals.cbegin(), proposals.cend(), stale))
        proposals.removeIf(stale);
    return proposals;
}

// The card each file goes to: the page's own label, else the one its destination gives.
QHash<FileUrl, QString> cardsOf(const QList<Proposal> &proposals, QHash<FileUrl, QString> labels,
                                const QMap<QString, QString> &folderNames)
{
    for (const Proposal &proposal : proposals) {
        if (!labels.contains(proposal.original()))
            labels.insert(
                proposal.original(),
                DestinationGroups::group(proposal.moves() ? proposal.destinationFolder : std::nullopt, folderNames));
    }
    return labels;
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

// A sort at once waits for every answer, however long the engine takes.
constexpr double noLimit = std::numeric_limits<double>::infinity();

// Only what the file system calls a folder is one; a URL that can't be examined is taken for a file.
bool isFolder(const FileUrl &url)
{
    return QFileInfo(url.path()).isDir();
}

// One fresh proposal per file, in the files' order, each sharpened in turn when its first answer asks for it.
QCoro::Task<QList<Proposal>> freshProposals(std::shared_ptr<const NamingEngine> engine, QList<FileUrl> files, int lanes)
{
    // Each answer waits on a lane thread: as many files are in the engine at once as a folder page reads.
    QHash<FileUrl, Proposal> answers;
    const ReadingLanes::Answer answer = [engine](FileUrl file) {
        const FileUrl folder = file.parent();
        return engine->firstAnswer(std::move(file), folder, noLimit, CancelToken());
    };
    co_await ReadingLanes::run(
        files, lanes, answer,
        [&answers](const FileUrl &file, const Proposal &proposal) {
            answers.insert(file, proposal);
            return true;
        },
        CancelToken());
    // In the files' order; one the lanes left unanswered is asked again here, where what the engine throws ends the
    // sort.
    QList<Proposal> proposals;
    proposals.reserve(files.size());
    for (const FileUrl &file : std::as_const(files)) {
        const FileUrl folder = file.parent();
        std::optional<Proposal> proposal;
        if (const auto answered = answers.constFind(file); answered != answers.cend())
            proposal = *answered;
        else
            proposal = co_await engine->firstAnswer(file, folder, noLimit, CancelToken());
        if (proposal->sharpens)
            proposal = co_await engine->sharpened(std::move(*proposal), folder, noLimit);
        proposals.append(std::move(*proposal));
    }
    co_return proposals;
}

// Occasions are asked for folder by folder, with that folder's proposals in order. A name becomes one cleaned
// folder inside that folder's "Events", given to the first proposal of its file; a name that cleans to nothing is
// passed over.
QCoro::Task<QList<Proposal>>
withOccasions(QPointer<SortRuns> runs, std::function<QCoro::Task<QHash<FileUrl, QString>>(QList<Proposal>)> occasions,
              QList<Proposal> proposals)
{
    QList<FileUrl> folders;
    QHash<FileUrl, QList<Proposal>> groups;
    for (const Proposal &proposal : std::as_const(proposals)) {
        const FileUrl folder = proposal.original().parent();
        if (!groups.contains(folder))
            folders.append(folder);
        groups[folder].append(proposal);
    }
    for (const FileUrl &folder : std::as_const(folders)) {
        const QHash<FileUrl, QString> names = co_await occasions(groups.value(folder));
        if (!runs)
            co_return proposals;
        for (auto name = names.cbegin(); name != names.cend(); ++name) {
            const auto destination = occasionFolder(folder, name.value());
            const auto first = std::find_if(proposals.begin(), proposals.end(), [&](const Proposal &proposal) {
                return proposal.original() == name.key();
            });
            if (!destination || first == proposals.end())
                continue;
            first->destinationFolder = destination;
            first->occasion = destination->fileName();
        }
    }
    co_return proposals;
}

// Nobody waits for a hand-in's sort; what it could not sort reaches the user.
QCoro::Task<> sortHandedIn(QPointer<SortRuns> runs, QList<FileUrl> files)
{
    const SortRuns::SortedNow done = co_await runs->sortNow(std::move(files));
    if (!runs)
        co_return;
    if (const auto told = UndoReport::notSorted(done.failed))
        emit runs->told(*told);
}

} // namespace

SortRuns::SortRuns(FolderPages &pages, const Preferences &preferences, Sources sources)
    : m_pages(pages), m_preferences(preferences), m_sources(std::move(sources))
{}

SortRuns::~SortRuns() = default;

// The page side of one sort: what has come in since the last update of the page, and what failed.
struct SortRuns::Sorting
{
    FileUrl folder;
    QUuid batch;
    SortPace pace;
    QHash<FileUrl, QString> labels; // the card each file goes to
    std::shared_ptr<OutcomeQueue<MoveRun::Outcome>> outcomes;

    // Records with each update of the page, in one change with it; a file gone meanwhile is passed over.
    std::unique_ptr<MoveRecorder> recorder;
    QSet<FileUrl> gone;
    QList<SortedFile> sorted;
    QElapsedTimer sinceFlush;
};

void SortRuns::sort(const QList<Proposal> &proposals, const FileUrl &folder)
{
    if (const std::optional<QString> refusal = Organizer::preflight(folder)) {
        emit told(*refusal);
        return;
    }
    const auto state = m_pages.states().constFind(folder);
    if (state == m_pages.states().cend())
        return;
    const QList<Proposal> work = stillWaiting(proposals, state->proposals);
    if (work.isEmpty() || state->sorting)
        return;

    noteEdits(work, folder);
    auto sorting = std::make_shared<Sorting>();
    sorting->folder = folder;
    sorting->batch = QUuid::createUuid();
    sorting->pace = SortPace::of(m_preferences.motion(), work.size());
    sorting->recorder = std::make_unique<MoveRecorder>(m_sources.record, std::numeric_limits<double>::infinity(),
                                                       MoveRecorder::Missing::passOver);
    FolderState started = m_pages.state(folder);
    started.sorting = true;
    m_sources.withSpring("settle", [&] { m_pages.storeState(folder, started); });
    ++m_sortsStarted;
    emit sortsChanged();
    m_sources.sounds->play(SoundPlayer::Cue::brush, 0);
    m_pages.deck(folder).setFlightTime(sorting->pace.flightTime);

    MoveRun run{work, sorting->batch, m_preferences.settings(), folder, {}};
    showSort(QPointer<SortRuns>(this), std::move(sorting), std::move(run), m_pages.state(folder).groups);
}

void SortRuns::noteEdits(const QList<Proposal> &proposals, const FileUrl &folder)
{
    const QHash<FileUrl, QString> edited = m_pages.state(folder).edited;
    for (const Proposal &proposal : proposals) {
        const auto suggested = edited.constFind(proposal.original());
        if (suggested == edited.cend())
            continue;
        Lessons lessons = m_sources.lessonsKeeping.lessons();
        lessons.noteRename(proposal.category, *suggested, proposal.newName, proposal.original().fileName());
        // Written after each one, so that a lesson is kept even should the sort go wrong.
        m_sources.lessonsKeeping.setLessons(lessons);
    }
}

bool SortRuns::coversOccasions() const
{
    return m_preferences.settings().coversEvents && (!m_sources.testProfile || coversInTest(m_sources.arguments));
}

void SortRuns::coverOccasions(const QList<HistoryEntry> &entries)
{
    QSet<FileUrl> occasions;
    for (const HistoryEntry &entry : entries) {
        const FileUrl folder = entry.to.parent();
        if (folder.parent().fileName() == Proposal::eventsFolder)
            occasions.insert(folder);
    }
    if (!occasions.isEmpty())
        m_sources.covers->cover(occasions);
}

// Main thread: takes the outcomes in their order, pausing after each for the show; the moves never wait for it. The
// names are cleaned and the cards found on the pool, from what the page held when the sort began: for a big page
// that is work enough to hold up the window.
QCoro::Task<> SortRuns::showSort(QPointer<SortRuns> self, std::shared_ptr<Sorting> sorting, MoveRun run,
                                 QHash<FileUrl, QString> labels)
{
    const Pause pause = self->m_sources.pause;
    const CancelToken stop = self->m_sortWaits;
    std::tie(run.proposals, sorting->labels) =
        co_await onPool([work = run.proposals, labels, folderNames = run.settings.folderNames] {
            return std::pair(cleanNames(work), cardsOf(work, labels, folderNames));
        });
    if (!self || stop.isCancelled())
        co_return;
    sorting->outcomes = run.start(stop);
    // The page follows from the event loop, even when the moves are done before it starts.
    co_await turnOfTheEventLoop();
    sorting->sinceFlush.start();
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    while (std::optional<MoveRun::Outcome> outcome = co_await sorting->outcomes->next(stop)) {
        if (!self)
            co_return;
        const bool flushed = self->showOutcome(*sorting, *outcome);
        if (sorting->pace.step > 0) {
            co_await pause(inMilliseconds(sorting->pace.step), stop);
        } else if (flushed || sinceTurn.elapsed() >= turnEvery.count()) {
            co_await turnOfTheEventLoop();
            sinceTurn.restart();
        }
        if (!self)
            co_return;
    }
    if (!self || stop.isCancelled())
        co_return;
    if (!sorting->gone.isEmpty() || !sorting->sorted.isEmpty()) {
        self->flushSort(*sorting);
        co_await turnOfTheEventLoop();
        if (!self)
            co_return;
    }
    self->closeBatch(*sorting);
    if (sorting->pace.landing > 0)
        co_await pause(inMilliseconds(sorting->pace.landing), stop);
    if (!self)
        co_return;
    self->finishSort(sorting->folder, sorting->batch);
}

bool SortRuns::showOutcome(Sorting &sorting, const MoveRun::Outcome &outcome)
{
    const FileUrl &original = outcome.proposal.original();
    const MoveRecorder::Kind kind = sorting.recorder->take(outcome);
    if (kind == MoveRecorder::Kind::missing) {
        sorting.gone.insert(original);
    } else if (kind == MoveRecorder::Kind::moved) {
        const HistoryEntry &entry = outcome.applied->entry;
        const QString label = sorting.labels.value(original, DestinationGroups::renamedInPlace());
        m_pages.deck(sorting.folder).launch(original, label);
        sorting.gone.insert(original);
        sorting.sorted.append({entry.to, original, label});
    }
    const double sinceFlush = double(sorting.sinceFlush.nsecsElapsed()) / 1e9;
    if (sinceFlush <= sorting.pace.flushInterval || (sorting.gone.isEmpty() && sorting.sorted.isEmpty()))
        return false;
    flushSort(sorting);
    return true;
}

// One change of the history and one of the page for everything that came in since the last update.
void SortRuns::flushSort(Sorting &sorting)
{
    sorting.recorder->record();
    if (m_pages.states().contains(sorting.folder)) {
        FolderState state = m_pages.state(sorting.folder);
        // Only the files still waiting are copied: the page's list is shared with the model's.
        QList<Proposal> waiting;
        std::copy_if(state.proposals.cbegin(), state.proposals.cend(), std::back_inserter(waiting),
                     [&](const Proposal &proposal) { return !sorting.gone.contains(proposal.original()); });
        state.proposals = std::move(waiting);
        state.sorted.append(sorting.sorted);
        if (sorting.pace.snaps)
            m_sources.withSpring("snap", [&] { m_pages.storeState(sorting.folder, state); });
        else
            m_pages.storeState(sorting.folder, state);
    }
    sorting.gone.clear();
    sorting.sorted.clear();
    sorting.sinceFlush.restart();
}

void SortRuns::closeBatch(const Sorting &sorting)
{
    m_sources.saveHistory();
    if (coversOccasions())
        coverOccasions(batchEntries(sorting.batch));
    if (const std::optional<QString> report = UndoReport::notSorted(sorting.recorder->failures())) {
        emit told(*report);
        m_sources.sounds->play(SoundPlayer::Cue::attention, 0);
    }
}

void SortRuns::finishSort(const FileUrl &folder, const QUuid &batch)
{
    // The folder may have been removed meanwhile: it gets no page again.
    if (m_pages.states().contains(folder)) {
        if (m_pages.state(folder).proposals.isEmpty())
            emit pageEmptied(folder);
        FolderState state = m_pages.state(folder);
        state.sorting = false;
        m_sources.withSpring("settle", [&] { m_pages.storeState(folder, state); });
    }
    ++m_sortsFinished;
    emit sortsChanged();
    const QList<HistoryEntry> &history = m_sources.history();
    emit sortFinished(folder, int(std::count_if(history.cbegin(), history.cend(), [&](const HistoryEntry &entry) {
                          return entry.batch == batch && !entry.undone;
                      })));
    afterSort(folder);
}

// The chime once the last files have landed, and a little later the folder read again for what came meanwhile.
void SortRuns::afterSort(const FileUrl &folder)
{
    const QPointer<SortRuns> self(this);
    const Pause pause = m_sources.pause;
    const CancelToken stop = m_sortWaits;
    [](QPointer<SortRuns> chiming, Pause wait, CancelToken token) -> QCoro::Task<> {
        co_await wait(chimeAfter, token);
        if (chiming && !token.isCancelled())
            chiming->m_sources.sounds->play(SoundPlayer::Cue::chime, 0);
    }(self, pause, stop);
    [](QPointer<SortRuns> reading, FileUrl sorted, Pause wait, CancelToken token) -> QCoro::Task<> {
        co_await wait(rescanAfter, token);
        if (!reading || token.isCancelled())
            co_return;
        // A folder no longer shown (removed meanwhile) gets no page again.
        if (reading->m_pages.states().contains(sorted))
            reading->m_pages.scan(sorted, true);
        emit reading->indexOutdated(indexAfterSort);
    }(self, folder, pause, stop);
}

QList<HistoryEntry> SortRuns::batchEntries(const QUuid &batch) const
{
    QList<HistoryEntry> entries;
    const QList<HistoryEntry> &history = m_sources.history();
    std::copy_if(history.cbegin(), history.cend(), std::back_inserter(entries),
                 [&](const HistoryEntry &entry) { return entry.batch == batch; });
    return entries;
}

std::optional<FileUrl> SortRuns::reviewTarget() const
{
    for (const FileUrl &folder : m_sources.watchedFolders.folders()) {
        if (!m_pages.state(folder).proposals.isEmpty())
            return folder;
    }
    return std::nullopt;
}

int SortRuns::reviewCount() const
{
    const std::optional<FileUrl> folder = reviewTarget();
    return folder ? int(m_pages.state(*folder).proposals.size()) : 0;
}

void SortRuns::reviewWaitingChanges()
{
    const std::optional<FileUrl> folder = reviewTarget();
    if (!folder)
        return;
    m_sources.navigation.showWindow(SidebarItem::folderPage(*folder));
    setReviewing(folder);
}

void SortRuns::setReviewing(const std::optional<FileUrl> &value)
{
    assignObserved(*this, m_reviewing, value, &SortRuns::reviewingChanged);
}

void SortRuns::setChecking(const std::optional<FileUrl> &value)
{
    assignObserved(*this, m_checking, value, &SortRuns::checkingChanged);
}

// The folders first, each watched once and shown, the last one staying on screen; then the window, once. Files
// alone leave the window where it is.
void SortRuns::receive(const QList<FileUrl> &urls)
{
    QList<FileUrl> files;
    bool folderHandedIn = false;
    for (const FileUrl &url : urls) {
        if (!isFolder(url)) {
            files.append(url);
            continue;
        }
        folderHandedIn = true;
        WatchedFolders &watched = m_sources.watchedFolders;
        if (!watched.folders().contains(url))
            watched.setFolders(watched.folders() + QList<FileUrl>{url});
        m_sources.navigation.setSelection(SidebarItem::folderPage(url));
        if (!m_pages.states().contains(url))
            m_pages.scan(url, false);
    }
    if (folderHandedIn)
        m_sources.navigation.showWindow(std::nullopt);
    if (!files.isEmpty())
        sortHandedIn(QPointer<SortRuns>(this), std::move(files));
}

// The listing runs off the main thread; a folder that can't be listed, or a code project, has nothing to sort.
QCoro::Task<SortRuns::SortedNow> SortRuns::sortNow(FileUrl folder)
{
    const QPointer<SortRuns> self(this);
    QList<FileUrl> files = co_await onPool([folder] {
        try {
            return FileInspector::candidates(folder, QDateTime::currentDateTimeUtc());
        } catch (const std::exception &error) {
            qCInfo(logFiles) << "Nothing sorted at once in" << folder.path() << error.what();
            return QList<FileUrl>();
        }
    });
    if (!self)
        co_return SortedNow();
    co_return co_await self->sortNow(std::move(files));
}

// Nothing of a folder page is used: no preflight, no show, no sound. A file gone before its turn is passed over
// silently; any other failure is kept for the caller, and one the move journal refuses ends the run, since every
// later move would fail alike. Each file stays within its own folder.
QCoro::Task<SortRuns::SortedNow> SortRuns::sortNow(QList<FileUrl> files)
{
    const QPointer<SortRuns> self(this);
    // Cancelled with the part: the moves stop after the file in hand.
    const CancelToken stop = m_sortWaits;
    QList<Proposal> proposals = co_await freshProposals(
        m_sources.engine(), files, ReadingLanes::count(m_sources.processors(), m_sources.easyGoing()));
    if (!self)
        co_return SortedNow();
    proposals = co_await withOccasions(self, m_sources.occasions, std::move(proposals));
    if (!self)
        co_return SortedNow();
    proposals.removeIf([](const Proposal &proposal) { return !proposal.changesSomething(); });
    const QUuid batch = QUuid::createUuid();
    const auto outcomes = MoveRun{proposals, batch, m_preferences.settings(), FileUrl(), {}}.start(stop);
    // The history takes the moves a batch at a time, as an unshown page sort's would: copying it and telling its
    // observers once per file would cost more than the moves. A file gone meanwhile is passed over.
    MoveRecorder recorder(m_sources.record, SortPace::of(Motion::off, proposals.size()).flushInterval,
                          MoveRecorder::Missing::passOver);
    QList<Island::Sorted> sorted;
    while (const std::optional<MoveRun::Outcome> outcome = co_await outcomes->next(stop)) {
        if (!self)
            co_return SortedNow{0, recorder.failures()};
        if (recorder.take(*outcome) == MoveRecorder::Kind::moved)
            sorted.append({outcome->applied->entry, outcome->proposal.category});
    }
    if (!self)
        co_return SortedNow{0, recorder.failures()};
    recorder.record();
    SortedNow done;
    done.failed = recorder.failures();
    if (sorted.isEmpty())
        co_return done;
    done.sorted = int(sorted.size());
    sortedNow(sorted, files);
    co_return done;
}

// Once per run that moved anything: the index, one history save, the occasion covers, the island, and the pages of the
// files' folders read again.
void SortRuns::sortedNow(const QList<Island::Sorted> &sorted, const QList<FileUrl> &files)
{
    emit indexOutdated(std::chrono::seconds(2));
    m_sources.saveHistory();
    if (coversOccasions()) {
        QList<HistoryEntry> entries;
        for (const Island::Sorted &one : sorted)
            entries.append(one.entry);
        coverOccasions(entries);
    }
    if (m_preferences.showsIsland())
        m_sources.island->show(sorted);
    QSet<FileUrl> rescanned;
    for (const FileUrl &file : files) {
        const FileUrl folder = file.parent();
        if (m_pages.states().contains(folder) && !rescanned.contains(folder)) {
            rescanned.insert(folder);
            m_pages.scan(folder, false);
        }
    }
}

} // namespace pellam
