// Undo of sorts and entries: batches and single files put back, their entries marked undone.
#include "Model/Undoing.h"

#include "Model/FolderPages.h"
#include "Model/PutBack.h"
#include "Model/WatchedFolders.h"

#include "Look/Thumbnails.h"

#include "Async/Async.h"
#include "History/HistoryStore.h"

#include <QHash>

#include <algorithm>

namespace pellam {

namespace {

// Marking more files undone than this isn't animated.
constexpr qsizetype mostAnimated = 40;

// The store's entries of a batch (oldest first), each replaced by the copy held in memory where there is one: that
// copy knows the latest `undone` and `to`.
QList<HistoryEntry> completed(const QList<HistoryEntry> &stored, const QList<HistoryEntry> &inMemory)
{
    QHash<QUuid, HistoryEntry> known;
    for (const HistoryEntry &entry : inMemory)
        known.insert(entry.id, entry);
    QList<HistoryEntry> list;
    list.reserve(stored.size());
    for (const HistoryEntry &entry : stored)
        list.append(known.value(entry.id, entry));
    return list;
}

// Where each file of a sort flies home from: its slot counts the folder's sorted files of its card before it.
QList<FlightDeck::Flight> flightsHome(const QList<SortedFile> &sorted, const QList<HistoryEntry> &entries)
{
    QSet<FileUrl> places;
    for (const HistoryEntry &entry : entries)
        places.insert(entry.to);
    QHash<QString, int> earlier;
    QList<FlightDeck::Flight> flights;
    for (const SortedFile &file : sorted) {
        const int slot = earlier[file.group]++;
        if (places.contains(file.id))
            flights.append({file.original, file.group, slot});
    }
    return flights;
}

// Lets the next undo start when the one holding it ends, however it ends.
struct TurnEnds
{
    std::shared_ptr<FirstAnswer<void>> turn;
    ~TurnEnds() { turn->give(std::monostate{}); }
};

} // namespace

Undoing::Undoing(FolderPages &pages, Sources sources, QObject *parent)
    : QObject(parent), m_pages(pages), m_sources(std::move(sources))
{}

Undoing::~Undoing() = default;

void Undoing::undo(const HistoryKeeping::Batch &batch, std::function<void()> then)
{
    undoEntries(batch, true, std::move(then));
}

// The history lists changes in the order they were made, which dates of one millisecond can't always tell.
std::optional<HistoryKeeping::Batch> Undoing::lastSort(const FileUrl &folder) const
{
    const QList<HistoryEntry> &history = m_sources.history();
    const auto newest = std::find_if(history.crbegin(), history.crend(),
                                     [&folder](const HistoryEntry &entry) { return entry.from.parent() == folder; });
    if (newest == history.crend())
        return std::nullopt;
    const QList<HistoryKeeping::Batch> &all = m_sources.batches();
    const auto found = std::find_if(
        all.cbegin(), all.cend(), [id = newest->batch](const HistoryKeeping::Batch &batch) { return batch.id == id; });
    if (found == all.cend())
        return std::nullopt;
    return *found;
}

bool Undoing::canUndoLastSort(const FileUrl &folder) const
{
    const std::optional<HistoryKeeping::Batch> batch = lastSort(folder);
    return batch && std::any_of(batch->entries.cbegin(), batch->entries.cend(), [this](const HistoryEntry &entry) {
               return !entry.undone && !m_undoing.contains(entry.id);
           });
}

void Undoing::undoLastSort(const FileUrl &folder)
{
    const std::optional<HistoryKeeping::Batch> batch = lastSort(folder);
    if (!batch)
        return;
    const auto state = m_pages.states().constFind(folder);
    if (state != m_pages.states().cend())
        m_pages.deck(folder).flyHome(flightsHome(state->sorted, batch->entries));
    undo(*batch, [part = QPointer<Undoing>(this), folder, entries = batch->entries] {
        if (!part)
            return;
        QList<FileUrl> places;
        for (const HistoryEntry &entry : entries)
            places.append(entry.from);
        part->m_pages.forgetSeen(folder, places);
        part->m_pages.scan(folder, false);
    });
}

void Undoing::undo(const HistoryEntry &entry)
{
    if (entry.undone)
        return;
    undoEntries({entry.batch, entry.date, {entry}}, false, [part = QPointer<Undoing>(this), entry] {
        if (part)
            part->settlePutBack(entry);
    });
}

void Undoing::undoEntries(const HistoryKeeping::Batch &batch, bool wholeBatch, std::function<void()> then)
{
    m_sources.sounds->play(SoundPlayer::Cue::undo, 0);
    undoTask(QPointer<Undoing>(this), batch, wholeBatch, std::move(then));
}

// Only a whole batch is completed from the store; its in-memory entries are claimed at once, the store's others once
// it has answered. The store is asked, and the files moved, in this undo's turn.
QCoro::Task<> Undoing::undoTask(QPointer<Undoing> part, HistoryKeeping::Batch batch, bool wholeBatch,
                                std::function<void()> then)
{
    QList<HistoryEntry> list = part->latest(batch.entries);
    QSet<QUuid> claimed = part->claim(list);
    const std::shared_ptr<FirstAnswer<void>> before =
        std::exchange(part->m_lastTurn, std::make_shared<FirstAnswer<void>>());
    const TurnEnds ends{part->m_lastTurn};
    if (before) {
        co_await before->wait();
        if (!part)
            co_return;
        list = part->latest(list);
    }
    if (wholeBatch) {
        const std::shared_ptr<HistoryStore> store = part->m_sources.store;
        const QList<HistoryEntry> stored = co_await store->entries(batch.id);
        if (!part)
            co_return;
        if (stored.size() > list.size()) {
            list = completed(stored, list);
            claimed.unite(part->claim(list));
        }
    }
    QList<HistoryEntry> toDo;
    for (auto entry = list.crbegin(); entry != list.crend(); ++entry) {
        if (claimed.contains(entry->id))
            toDo.append(*entry);
    }
    if (!toDo.isEmpty()) {
        const PutBack outcome = co_await onPool([toDo] { return PutBack::run(toDo); });
        if (!part)
            co_return;
        part->putBackDone(batch, toDo, outcome);
    }
    if (then)
        then();
}

QSet<QUuid> Undoing::claim(const QList<HistoryEntry> &entries)
{
    QSet<QUuid> claimed;
    for (const HistoryEntry &entry : entries) {
        if (!entry.undone && !m_undoing.contains(entry.id)) {
            m_undoing.insert(entry.id);
            claimed.insert(entry.id);
        }
    }
    if (!claimed.isEmpty())
        emit undoingChanged();
    return claimed;
}

QList<HistoryEntry> Undoing::latest(const QList<HistoryEntry> &entries) const
{
    QHash<QUuid, qsizetype> wanted;
    for (qsizetype n = 0; n < entries.size(); ++n)
        wanted.insert(entries[n].id, n);
    QList<HistoryEntry> now = entries;
    for (const HistoryEntry &entry : m_sources.history()) {
        if (const auto found = wanted.constFind(entry.id); found != wanted.cend())
            now[*found] = entry;
    }
    return now;
}

// Missing and failed entries stay as they were, to be undone later.
void Undoing::putBackDone(const HistoryKeeping::Batch &batch, const QList<HistoryEntry> &tried, const PutBack &outcome)
{
    for (qsizetype n = 0; n < outcome.entries.size(); ++n) {
        emit cameBack(outcome.entries[n].from, outcome.places[n]);
        Thumbnails::shared().moved(outcome.entries[n].to, outcome.places[n]);
    }
    for (const HistoryEntry &entry : tried)
        m_undoing.remove(entry.id);
    emit undoingChanged();
    if (!outcome.entries.isEmpty()) {
        if (outcome.entries.size() <= mostAnimated)
            m_sources.withSpring("float", [&] { markUndone(outcome.entries); });
        else
            markUndone(outcome.entries);
    }
    m_sources.saveHistory();
    m_sources.covers->uncover(batch.entries);
    if (const std::optional<QString> report = UndoReport::summary(outcome.missing, outcome.failed))
        emit told(*report);
}

// Entries older than the loaded history were completed from the database: they are marked there alone.
void Undoing::markUndone(const QList<HistoryEntry> &putBack)
{
    QHash<QUuid, HistoryEntry> outside;
    for (const HistoryEntry &entry : putBack)
        outside.insert(entry.id, entry);
    QList<HistoryEntry> history = m_sources.history();
    for (HistoryEntry &entry : history) {
        if (outside.remove(entry.id))
            entry.undone = true;
    }
    m_sources.setHistory(history);
    if (outside.isEmpty())
        return;
    QList<HistoryEntry> marked;
    for (const HistoryEntry &entry : putBack) {
        if (outside.contains(entry.id)) {
            marked.append(entry);
            marked.last().undone = true;
        }
    }
    m_sources.store->saveOutsideFile(marked);
}

void Undoing::settlePutBack(const HistoryEntry &entry)
{
    const auto wasHere = [&entry](const SortedFile &file) { return file.id == entry.to; };
    for (const FileUrl &folder : QList<FileUrl>(m_sources.watchedFolders.folders())) {
        if (!m_pages.states().contains(folder))
            continue;
        const QList<SortedFile> sorted = m_pages.state(folder).sorted;
        if (std::any_of(sorted.cbegin(), sorted.cend(), wasHere)) {
            FolderState state = m_pages.state(folder);
            state.sorted.removeIf(wasHere);
            m_sources.withSpring("settle", [&] { m_pages.storeState(folder, state); });
        }
        if (entry.from.parent() == folder) {
            m_pages.forgetSeen(folder, {entry.from});
            m_pages.scan(folder, true);
        }
    }
}

} // namespace pellam
