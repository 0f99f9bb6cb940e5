// Folder pages: a folder's files answered in lanes and published in timed batches, then its occasions.
#include "Model/FolderPages.h"
#include "Model/NamingEngine.h"
#include "Model/OccasionFolder.h"
#include "Model/ReadingLanes.h"

#include "Async/Async.h"
#include "Reading/Duplicates.h"
#include "Records/PellamSettings.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace pellam {

// The working state of one folder's reading task; main thread only. The engine and the copies are read-only.
struct FolderPages::Reading
{
    FileUrl folder;
    QList<FileUrl> files; // in listing order
    std::shared_ptr<const NamingEngine> engine;
    bool searchesDuplicates = false;
    QList<FileUrl> searchList;
    CancelToken stop;

    // An empty map, not null, until a duplicate search replaces it; without a search no file is
    // found in it and each gets its first answer.
    std::shared_ptr<const Duplicates::Copies> copies = std::make_shared<Duplicates::Copies>();
    // Kept for the whole task, unlike the batch below: these files leave no proposal behind, so
    // stillUnanswered would otherwise take them as missing.
    QSet<FileUrl> unchanged;
    // From here to `unchangedCount`, the batch since the last flush, which empties it.
    QList<FileUrl> handled;
    QList<Proposal> proposals;
    // Raised for answers from the lanes only; the catch-up pass after them leaves it, and so the
    // page's `done`, as it is.
    int readCount = 0;
    int unchangedCount = 0;
    QElapsedTimer sinceFlush;
    // Files handled in all flushes so far; it sets the time between flushes and whether one is
    // animated.
    int published = 0;
};

namespace {

// A copy's proposal is made from its facts alone; every other file gets its first answer.
QCoro::Task<Proposal> firstOrDuplicate(std::shared_ptr<const NamingEngine> engine,
                                       std::shared_ptr<const Duplicates::Copies> copies, FileUrl folder,
                                       CancelToken stop, FileUrl file)
{
    // The map leads from a copy to its original: with b.pdf mapped to a.pdf, b.pdf is answered as
    // a duplicate on the pool.
    if (const auto found = copies->constFind(file); found != copies->cend()) {
        const FileUrl original = *found;
        co_return co_await onPool(
            [engine, file, original, folder] { return engine->duplicate(file, original, folder); });
    }
    co_return co_await engine->firstAnswer(file, folder, ReadingLanes::firstAnswerLimit, stop);
}

} // namespace

void FolderPages::startReading(const FileUrl &folder, const QList<FileUrl> &files, const QList<FileUrl> &searchList)
{
    auto reading = std::make_shared<Reading>();
    reading->folder = folder;
    reading->files = files;
    reading->engine = m_sources.engine();
    // Without sorting into folders no duplicates are searched for, even when gathering them is
    // switched on.
    reading->searchesDuplicates = m_sources.settings().gatherDuplicates && m_sources.settings().sortIntoFolders;
    reading->searchList = searchList;
    // The reading takes over the scan's slot in `m_scans`, so a new scan or stopScanning ends
    // whichever of the two is running.
    m_scans[folder] = TaskHandle(reading->stop);
    emit scansChanged();
    readTask(QPointer<FolderPages>(this), std::move(reading));
}

QCoro::Task<> FolderPages::readTask(QPointer<FolderPages> pages, std::shared_ptr<Reading> reading)
{
    // `reading` is a parameter held by the coroutine, so this reference stays good across every
    // wait. The pages may go during a wait, so `pages` is asked again before it is used.
    Reading &r = *reading;
    if (r.searchesDuplicates) {
        r.copies = std::make_shared<const Duplicates::Copies>(co_await Duplicates::findAll(r.searchList));
        if (!pages || r.stop.isCancelled())
            co_return;
        // Counts the copies among the files of this read only, though the search may cover more:
        // with 100 files searched, 10 of them new and 2 of those copies, the page shows 2.
        if (const auto state = pages->m_states.find(r.folder); state != pages->m_states.end()) {
            state->duplicates = int(std::count_if(r.files.cbegin(), r.files.cend(),
                                                  [&](const FileUrl &file) { return r.copies->contains(file); }));
            pages->tellState(r.folder);
        }
    }
    // Started after the duplicate search, so that its duration doesn't count towards the first
    // flush.
    r.sinceFlush.start();
    // `pages` needs no check here: either nothing has been awaited yet or the check after the
    // duplicate search has just passed.
    const int lanes = ReadingLanes::count(pages->m_sources.processors(), pages->m_sources.easyGoing());
    const QList<FileUrl> order =
        co_await onPool([engine = r.engine, files = r.files] { return engine->readingOrder(files); });
    if (!pages || r.stop.isCancelled())
        co_return;

    // Must come after the duplicate search, since it captures the `copies` pointer as it is now;
    // made earlier, it would keep the empty map. The lambda is no coroutine itself: it passes its
    // captures on by value, so no wait depends on the closure.
    const ReadingLanes::Answer answerFile = [engine = r.engine, copies = r.copies, folder = r.folder,
                                             stop = r.stop](FileUrl file) {
        return firstOrDuplicate(engine, copies, folder, stop, std::move(file));
    };
    const bool whole = co_await ReadingLanes::run(
        order, lanes, answerFile,
        [pages, reading](const FileUrl &file, const Proposal &proposal) {
            // An answer that comes after the reading was replaced is refused, so that it can't
            // land on the new scan's page.
            if (!pages || reading->stop.isCancelled())
                return false;
            pages->recordAnswer(*reading, file, proposal);
            ++reading->readCount;
            pages->flushIfDue(*reading);
            return true;
        },
        r.stop);
    // Answers not yet flushed are dropped here. Their files never entered `seen`, so a later
    // only-new scan can take them again.
    if (!whole || !pages)
        co_return;

    // Needed before the next line: stillUnanswered looks at the proposals on the page, and answers
    // still in the batch would count as missing and be read twice.
    pages->flush(r);
    for (const FileUrl &file : pages->stillUnanswered(r)) {
        if (r.stop.isCancelled())
            co_return;
        const Proposal proposal = co_await answerFile(file);
        if (!pages || r.stop.isCancelled())
            co_return;
        pages->recordAnswer(r, file, proposal);
        pages->flushIfDue(r);
    }
    // Publishes what the timed flushes left over, because the occasions are looked up from the
    // proposals on the page.
    pages->flush(r);
    co_await gatherOccasions(pages, r.folder);
    // A new scan that came while occasions were looked up owns the page now.
    if (!pages || r.stop.isCancelled())
        co_return;
    pages->endReading(r.folder);
}

void FolderPages::recordAnswer(Reading &reading, const FileUrl &file, const Proposal &proposal)
{
    // Noted even when the file is gone by now, so that the flush marks it as seen and no longer
    // unread.
    reading.handled.append(file);
    // A vanished file becomes neither a proposal nor unchanged. If it is back when the lanes are
    // done, stillUnanswered finds it and it is asked again.
    if (!QFileInfo::exists(file.path()))
        return;
    // A file waiting for its reading stays on the page, whatever its waiting proposal changes.
    if (proposal.changesSomething() || proposal.reading == Proposal::Reading::waiting) {
        reading.proposals.append(proposal);
    } else {
        reading.unchanged.insert(file);
        ++reading.unchangedCount;
    }
}

void FolderPages::flushIfDue(Reading &reading)
{
    // The timer counts milliseconds and the interval is in seconds: an interval of 2 is due once
    // more than 2000 ms have passed. This is checked only as answers arrive, so the last batch
    // needs a flush of its own.
    if (reading.sinceFlush.elapsed() > ReadingLanes::flushInterval(reading.published) * 1000)
        flush(reading);
}

void FolderPages::flush(Reading &reading)
{
    if (reading.handled.isEmpty() && reading.proposals.isEmpty())
        return;
    // The batch is taken out and left empty, so that no answer is published twice.
    const QList<FileUrl> handled = std::exchange(reading.handled, {});
    QList<Proposal> proposals = std::exchange(reading.proposals, {});
    // A file the user left out while it was read stays off the page.
    proposals.removeIf(
        [this](const Proposal &proposal) { return m_sources.ignored().contains(proposal.original().path()); });
    const int readCount = std::exchange(reading.readCount, 0);
    const int unchangedCount = std::exchange(reading.unchangedCount, 0);
    reading.sinceFlush.restart();
    // Raised before the animation is decided, so a batch counts itself.
    reading.published += int(handled.size());

    if (const auto state = m_states.find(reading.folder); state != m_states.end()) {
        // Must precede the loop that sets the cards: a kind the user taught changes the
        // destination, and the card follows from it.
        takeUserEdits(proposals, *state, reading.folder);
        // What keeps the next only-new scan from reading these files again; it includes those that
        // gave no proposal.
        state->seen.unite(QSet<FileUrl>(handled.cbegin(), handled.cend()));
        state->done += readCount;
        state->alreadyPellam += unchangedCount;
        for (const Proposal &proposal : proposals)
            state->groups.insert(proposal.original(),
                                 group(proposal.moves() ? proposal.destinationFolder : std::nullopt));
        state->proposals.append(proposals);
        if (ReadingLanes::animates(reading.published))
            m_sources.withSpring("float", [&] { tellState(reading.folder); });
        else
            tellState(reading.folder);
    }
    FlightDeck &stage = deck(reading.folder);
    QSet<FileUrl> unread = stage.unread();
    for (const FileUrl &file : handled)
        unread.remove(file);
    stage.setUnread(unread);
}

// Files of the read still without an answer that still exist, in listing order; files the user left out meanwhile
// stay out.
QList<FileUrl> FolderPages::stillUnanswered(const Reading &reading) const
{
    // Answered means found unchanged in this reading or holding a proposal on the page. Of files
    // a, b and c, with a unchanged and b proposed, only c can be missing.
    QSet<FileUrl> answered = reading.unchanged;
    for (const Proposal &proposal : m_states.value(reading.folder).proposals)
        answered.insert(proposal.original());
    QList<FileUrl> missing;
    for (const FileUrl &file : reading.files) {
        // The disk is asked last, only for files that nothing in memory rules out.
        if (!answered.contains(file) && !m_sources.ignored().contains(file.path()) && QFileInfo::exists(file.path()))
            missing.append(file);
    }
    return missing;
}

void FolderPages::endReading(const FileUrl &folder)
{
    if (const auto state = m_states.find(folder); state != m_states.end()) {
        // The state is settled before `readingEnded`, so whoever follows that signal finds the
        // folder no longer scanning.
        state->scanning = false;
        state->pending.clear();
        m_sources.withSpring("settle", [&] { tellState(folder); });
    }
    emit readingEnded(folder);
}

// Occasion names come from calendars, contacts or the language model: each becomes one cleaned folder inside
// "Events", or the proposal keeps its destination.
QCoro::Task<> FolderPages::gatherOccasions(QPointer<FolderPages> pages, FileUrl folder)
{
    if (!pages || !pages->m_states.contains(folder))
        co_return;
    // Copied, because the pages and their sources may go while the lookup is still running.
    const auto occasions = pages->m_sources.occasions;
    const QHash<FileUrl, QString> names = co_await occasions(pages->m_states.value(folder).proposals);
    if (names.isEmpty() || !pages || !pages->m_states.contains(folder))
        co_return;
    // Fetched again after the wait, so edits made meanwhile are kept; a proposal that left the
    // page is simply not met. Nothing is awaited from here to storeState, so no change is
    // overwritten.
    FolderState state = pages->m_states.value(folder);
    for (Proposal &proposal : state.proposals) {
        const auto name = names.constFind(proposal.original());
        if (name == names.cend())
            continue;
        const auto destination = occasionFolder(folder, *name);
        if (!destination)
            continue;
        // The cleaned folder name serves as occasion and card label too, so that all three agree:
        // a folder "Rome" gives the card "Events/Rome".
        const QString cleaned = destination->fileName();
        proposal.destinationFolder = destination;
        proposal.occasion = cleaned;
        state.groups.insert(proposal.original(), Proposal::eventsFolder + u'/' + cleaned);
    }
    pages->storeState(folder, state);
}

} // namespace pellam
