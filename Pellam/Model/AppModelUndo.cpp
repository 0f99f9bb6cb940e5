// Undo of sorts and entries: the history by batch, batches and single files put back, entries made elsewhere.
#include "Model/AppModel.h"
#include "Model/Arrivals.h"

#include "Look/Thumbnails.h"
#include "Model/PutBack.h"

#include "Async/Async.h"
#include "History/HistoryStore.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace pellam {

namespace {

// Marking more files undone than this isn't animated.
constexpr qsizetype mostAnimated = 40;

// Two passes, so that each batch's list is made once at its final size.
QList<AppModel::Batch> byBatch(const QList<HistoryEntry> &history)
{
    QList<AppModel::Batch> batches;
    QHash<QUuid, qsizetype> where;
    QList<qsizetype> sizes;
    std::vector<qsizetype> batchOf;
    batchOf.reserve(size_t(history.size()));
    for (const HistoryEntry &entry : history) {
        auto found = where.find(entry.batch);
        if (found == where.end()) {
            found = where.insert(entry.batch, batches.size());
            batches.append({entry.batch, entry.date, {}});
            sizes.append(0);
        }
        AppModel::Batch &batch = batches[*found];
        batch.date = std::min(batch.date, entry.date);
        ++sizes[*found];
        batchOf.push_back(*found);
    }
    for (qsizetype n = 0; n < batches.size(); ++n)
        batches[n].entries.reserve(sizes[n]);
    for (qsizetype n = 0; n < history.size(); ++n)
        batches[batchOf[size_t(n)]].entries.append(history[n]);
    std::stable_sort(batches.begin(), batches.end(),
                     [](const AppModel::Batch &one, const AppModel::Batch &other) { return one.date > other.date; });
    return batches;
}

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

} // namespace

const QList<AppModel::Batch> &AppModel::batches() const
{
    if (!m_batchCache)
        m_batchCache = byBatch(m_history);
    return *m_batchCache;
}

void AppModel::undo(const Batch &batch, std::function<void()> then)
{
    undoEntries(batch, true, std::move(then));
}

void AppModel::undoLastSort(const FileUrl &folder)
{
    const auto state = m_states.constFind(folder);
    if (state == m_states.cend() || !state->lastBatch)
        return;
    const QList<Batch> &all = batches();
    const auto found =
        std::find_if(all.cbegin(), all.cend(), [id = *state->lastBatch](const Batch &batch) { return batch.id == id; });
    if (found == all.cend())
        return;
    // A copy: the cache goes with the next change of the history.
    const Batch batch = *found;
    const QList<FlightDeck::Flight> flights = flightsHome(state->sorted, batch.entries);
    deck(folder).flyHome(flights);
    undo(batch, [model = QPointer<AppModel>(this), folder, batch] {
        if (!model)
            return;
        const auto again = model->m_states.find(folder);
        if (again != model->m_states.end()) {
            for (const HistoryEntry &entry : batch.entries)
                again->seen.remove(entry.from);
        }
        model->scan(folder, false);
    });
}

void AppModel::undo(const HistoryEntry &entry)
{
    if (entry.undone)
        return;
    undoEntries({entry.batch, entry.date, {entry}}, false, [model = QPointer<AppModel>(this), entry] {
        if (model)
            model->settlePutBack(entry);
    });
}

void AppModel::record(const QList<HistoryEntry> &entries)
{
    if (entries.isEmpty())
        return;
    setHistory(m_history + entries);
    saveHistory();
    readRecentPaperwork();
    refreshIndexSoon(std::chrono::seconds(2));
    QList<FileUrl> folders;
    for (const HistoryEntry &entry : entries) {
        const FileUrl folder = entry.to.parent();
        if (m_states.contains(folder) && !folders.contains(folder))
            folders.append(folder);
    }
    for (const FileUrl &folder : std::as_const(folders))
        scan(folder, true);
}

std::optional<HistoryEntry> AppModel::entry(const FileUrl &sortedTo) const
{
    const auto found = std::find_if(m_history.crbegin(), m_history.crend(), [&sortedTo](const HistoryEntry &entry) {
        return !entry.undone && entry.to == sortedTo;
    });
    if (found == m_history.crend())
        return std::nullopt;
    return *found;
}

// The store's jobs run in order: the database is emptied before the empty history is saved.
void AppModel::clearHistory()
{
    setHistory({});
    m_services.profile.history->clear();
    saveHistory();
}

void AppModel::undoEntries(const Batch &batch, bool wholeBatch, std::function<void()> then)
{
    m_services.sounds->play(SoundPlayer::Cue::undo, 0);
    undoTask(QPointer<AppModel>(this), batch, wholeBatch, std::move(then));
}

// Only a whole batch is completed from the store; its in-memory entries are claimed before the store is asked, the
// store's others once it has answered.
QCoro::Task<> AppModel::undoTask(QPointer<AppModel> model, Batch batch, bool wholeBatch, std::function<void()> then)
{
    QList<HistoryEntry> list = model->latest(batch.entries);
    QSet<QUuid> claimed = model->claim(list);
    if (wholeBatch) {
        const std::shared_ptr<HistoryStore> store = model->m_services.profile.history;
        const QList<HistoryEntry> stored = co_await store->entries(batch.id);
        if (!model)
            co_return;
        if (stored.size() > list.size()) {
            list = completed(stored, list);
            claimed.unite(model->claim(list));
        }
    }
    QList<HistoryEntry> toDo;
    for (auto entry = list.crbegin(); entry != list.crend(); ++entry) {
        if (claimed.contains(entry->id))
            toDo.append(*entry);
    }
    if (!toDo.isEmpty()) {
        const PutBack outcome = co_await onPool([toDo] { return PutBack::run(toDo); });
        if (!model)
            co_return;
        model->putBackDone(batch, toDo, outcome);
    }
    if (then)
        then();
}

QSet<QUuid> AppModel::claim(const QList<HistoryEntry> &entries)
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

QList<HistoryEntry> AppModel::latest(const QList<HistoryEntry> &entries) const
{
    QHash<QUuid, qsizetype> wanted;
    for (qsizetype n = 0; n < entries.size(); ++n)
        wanted.insert(entries[n].id, n);
    QList<HistoryEntry> now = entries;
    for (const HistoryEntry &entry : m_history) {
        if (const auto found = wanted.constFind(entry.id); found != wanted.cend())
            now[*found] = entry;
    }
    return now;
}

// Missing and failed entries stay as they were, to be undone later.
void AppModel::putBackDone(const Batch &batch, const QList<HistoryEntry> &tried, const PutBack &outcome)
{
    // A file that came back under a free variant of its name is no arrival either.
    for (qsizetype n = 0; n < outcome.entries.size(); ++n) {
        arrivals().markHandled(outcome.entries[n].from);
        arrivals().markHandled(outcome.places[n]);
        Thumbnails::shared().moved(outcome.entries[n].to, outcome.places[n]);
    }
    for (const HistoryEntry &entry : tried)
        m_undoing.remove(entry.id);
    emit undoingChanged();
    if (!outcome.entries.isEmpty()) {
        if (outcome.entries.size() <= mostAnimated)
            withSpring("float", [&] { markUndone(outcome.entries); });
        else
            markUndone(outcome.entries);
    }
    saveHistory();
    m_services.covers->uncover(batch.entries);
    if (const std::optional<QString> report = UndoReport::summary(outcome.missing, outcome.failed))
        setMessage(*report);
}

// Entries older than the loaded history were completed from the database: they are marked there alone.
void AppModel::markUndone(const QList<HistoryEntry> &putBack)
{
    QHash<QUuid, HistoryEntry> outside;
    for (const HistoryEntry &entry : putBack)
        outside.insert(entry.id, entry);
    QList<HistoryEntry> history = m_history;
    for (HistoryEntry &entry : history) {
        if (outside.remove(entry.id))
            entry.undone = true;
    }
    setHistory(history);
    if (outside.isEmpty())
        return;
    QList<HistoryEntry> marked;
    for (const HistoryEntry &entry : putBack) {
        if (outside.contains(entry.id)) {
            marked.append(entry);
            marked.last().undone = true;
        }
    }
    m_services.profile.history->saveOutsideFile(marked);
}

void AppModel::settlePutBack(const HistoryEntry &entry)
{
    const auto wasHere = [&entry](const SortedFile &file) { return file.id == entry.to; };
    for (const FileUrl &folder : QList<FileUrl>(m_folders)) {
        if (!m_states.contains(folder))
            continue;
        const QList<SortedFile> &sorted = m_states[folder].sorted;
        if (std::any_of(sorted.cbegin(), sorted.cend(), wasHere)) {
            withSpring("settle", [&] {
                m_states[folder].sorted.removeIf(wasHere);
                emit statesChanged();
            });
        }
        if (entry.from.parent() == folder) {
            m_states[folder].seen.remove(entry.from);
            scan(folder, true);
        }
    }
}

} // namespace pellam
