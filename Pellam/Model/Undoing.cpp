// Undo of sorts and entries: batches and single files put back, their entries marked undone.
#include "Model/Undoing.h"

#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/PutBack.h"
#include "Model/UserMessage.h"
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

Undoing::Undoing(AppModel &model) : QObject(&model), m_model(model) {}

Undoing::~Undoing() = default;

void Undoing::undo(const HistoryKeeping::Batch &batch, std::function<void()> then)
{
    undoEntries(batch, true, std::move(then));
}

// The history lists changes in the order they were made, which dates of one millisecond can't always tell.
std::optional<HistoryKeeping::Batch> Undoing::lastSort(const FileUrl &folder) const
{
    const QList<HistoryEntry> &history = m_model.historyKeeping().history();
    const auto newest = std::find_if(history.crbegin(), history.crend(),
                                     [&folder](const HistoryEntry &entry) { return entry.from.parent() == folder; });
    if (newest == history.crend())
        return std::nullopt;
    const QList<HistoryKeeping::Batch> &all = m_model.historyKeeping().batches();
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
    const auto state = m_model.folderPages().states().constFind(folder);
    if (state != m_model.folderPages().states().cend())
        m_model.folderPages().deck(folder).flyHome(flightsHome(state->sorted, batch->entries));
    undo(*batch, [model = QPointer<AppModel>(&m_model), folder, entries = batch->entries] {
        if (!model)
            return;
        QList<FileUrl> places;
        for (const HistoryEntry &entry : entries)
            places.append(entry.from);
        model->folderPages().forgetSeen(folder, places);
        model->folderPages().scan(folder, false);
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
    m_model.sounds().play(SoundPlayer::Cue::undo, 0);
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
        const std::shared_ptr<HistoryStore> store = part->m_model.profile().history;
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
    for (const HistoryEntry &entry : m_model.historyKeeping().history()) {
        if (const auto found = wanted.constFind(entry.id); found != wanted.cend())
            now[*found] = entry;
    }
    return now;
}

// Missing and failed entries stay as they were, to be undone later.
void Undoing::putBackDone(const HistoryKeeping::Batch &batch, const QList<HistoryEntry> &tried, const PutBack &outcome)
{
    // A file that came back under a free variant of its name is no arrival either.
    for (qsizetype n = 0; n < outcome.entries.size(); ++n) {
        m_model.arrivals().markHandled(outcome.entries[n].from);
        m_model.arrivals().markHandled(outcome.places[n]);
        Thumbnails::shared().moved(outcome.entries[n].to, outcome.places[n]);
    }
    for (const HistoryEntry &entry : tried)
        m_undoing.remove(entry.id);
    emit undoingChanged();
    if (!outcome.entries.isEmpty()) {
        if (outcome.entries.size() <= mostAnimated)
            m_model.withSpring("float", [&] { markUndone(outcome.entries); });
        else
            markUndone(outcome.entries);
    }
    m_model.historyKeeping().saveHistory();
    m_model.services().covers->uncover(batch.entries);
    if (const std::optional<QString> report = UndoReport::summary(outcome.missing, outcome.failed))
        m_model.userMessage().setMessage(*report);
}

// Entries older than the loaded history were completed from the database: they are marked there alone.
void Undoing::markUndone(const QList<HistoryEntry> &putBack)
{
    QHash<QUuid, HistoryEntry> outside;
    for (const HistoryEntry &entry : putBack)
        outside.insert(entry.id, entry);
    HistoryKeeping &keeping = m_model.historyKeeping();
    QList<HistoryEntry> history = keeping.history();
    for (HistoryEntry &entry : history) {
        if (outside.remove(entry.id))
            entry.undone = true;
    }
    keeping.setHistory(history);
    if (outside.isEmpty())
        return;
    QList<HistoryEntry> marked;
    for (const HistoryEntry &entry : putBack) {
        if (outside.contains(entry.id)) {
            marked.append(entry);
            marked.last().undone = true;
        }
    }
    m_model.profile().history->saveOutsideFile(marked);
}

void Undoing::settlePutBack(const HistoryEntry &entry)
{
    const auto wasHere = [&entry](const SortedFile &file) { return file.id == entry.to; };
    for (const FileUrl &folder : QList<FileUrl>(m_model.watchedFolders().folders())) {
        if (!m_model.folderPages().states().contains(folder))
            continue;
        const QList<SortedFile> sorted = m_model.folderPages().state(folder).sorted;
        if (std::any_of(sorted.cbegin(), sorted.cend(), wasHere)) {
            FolderState state = m_model.folderPages().state(folder);
            state.sorted.removeIf(wasHere);
            m_model.withSpring("settle", [&] { m_model.folderPages().storeState(folder, state); });
        }
        if (entry.from.parent() == folder) {
            m_model.folderPages().forgetSeen(folder, {entry.from});
            m_model.folderPages().scan(folder, true);
        }
    }
}

} // namespace pellam
