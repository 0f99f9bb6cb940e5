// The saved history: loading it at start, saving it, its batches and the entries made elsewhere.
#include "Model/HistoryKeeping.h"

#include "Look/Localized.h"
#include "Model/HistoryNotice.h"
#include "Model/Observed.h"
#include "Model/WatchedFolders.h"

#include "History/HistoryStore.h"
#include "Moving/Leftovers.h"
#include "Moving/MoveJournal.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace pellam {

namespace {

// Awaits the save until it is durable: nothing then, else the sentence of its failure, also of a write queued behind
// others.
QCoro::Task<std::optional<QString>> saved(std::shared_ptr<HistoryStore> store, QList<HistoryEntry> history)
{
    try {
        co_await store->save(history);
    } catch (const std::exception &error) {
        co_return localized(QStringLiteral("Quillory couldn’t save its history: ")) + QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

// A save's failure reaches the user, after the lines of what failed before it.
QCoro::Task<> tellFailure(QPointer<HistoryKeeping> part, QCoro::Task<std::optional<QString>> saving,
                          QStringList failures = {})
{
    const std::optional<QString> failure = co_await saving;
    if (!failure || !part)
        co_return;
    failures.append(*failure);
    emit part->failed(failures.join(u'\n'));
}

// Two passes, so that each batch's list is made once at its final size.
QList<HistoryKeeping::Batch> byBatch(const QList<HistoryEntry> &history)
{
    QList<HistoryKeeping::Batch> batches;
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
        HistoryKeeping::Batch &batch = batches[*found];
        batch.date = std::min(batch.date, entry.date);
        ++sizes[*found];
        batchOf.push_back(*found);
    }
    for (qsizetype n = 0; n < batches.size(); ++n)
        batches[n].entries.reserve(sizes[n]);
    for (qsizetype n = 0; n < history.size(); ++n)
        batches[batchOf[size_t(n)]].entries.append(history[n]);
    std::stable_sort(
        batches.begin(), batches.end(),
        [](const HistoryKeeping::Batch &one, const HistoryKeeping::Batch &other) { return one.date > other.date; });
    return batches;
}

} // namespace

HistoryKeeping::HistoryKeeping(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources))
{
    connect(m_sources.profile.history.get(), &HistoryStore::saved, this, [this] {
        if (!m_sources.profile.isTest && m_sources.noticeBus)
            HistoryNotice::post(*m_sources.noticeBus);
    });
    loadHistory();
}

HistoryKeeping::~HistoryKeeping()
{
    if (MoveJournal::current() == m_sources.profile.journal())
        MoveJournal::setCurrent(nullptr);
}

// The journal covers the moves and undos the last run made but never saved. The repaired history is saved in the
// background, ahead of any later save; the lines replayed go once it is durable, so a failed save keeps them for the
// next start, and the lines of moves made meanwhile stay. What a move cut short left behind is put right first, and
// the records the Trash keeps of moves it never got go.
void HistoryKeeping::loadHistory()
{
    const Profile &profile = m_sources.profile;
    const std::shared_ptr<MoveJournal> journal = profile.journal();
    MoveJournal::setCurrent(journal);
    QList<HistoryEntry> history = profile.history->loadWaiting();
    // Lines left in the journal mean the last run was cut short, maybe between the steps of a move: a file under a
    // temporary name goes back to its place before the journal's places are read. Only then, since it walks folders.
    if (QFileInfo(journal->url().path()).size() > 0)
        Leftovers::sweep(m_sources.watchedFolders.folders(), *journal, history);
    const MoveJournal::Unsaved unsaved = journal->unsaved(history);
    Leftovers::forgetUnmadeTrashMoves(*journal);
    for (HistoryEntry &entry : history)
        entry.undone = entry.undone || unsaved.undone.contains(entry.id);
    for (HistoryEntry move : unsaved.moves) {
        move.undone = move.undone || unsaved.undone.contains(move.id);
        history.append(move);
    }
    m_history = history;
    if (unsaved.moves.isEmpty() && unsaved.undone.isEmpty()) {
        journal->clear();
        return;
    }
    profile.history->saveInBackground(history, [journal, read = unsaved.read] { journal->forgetLines(read); });
}

void HistoryKeeping::setHistory(const QList<HistoryEntry> &value)
{
    m_batchCache.reset();
    assignObserved(*this, m_history, value, &HistoryKeeping::historyChanged);
}

QSet<FileUrl> HistoryKeeping::tidiedFiles() const
{
    QSet<FileUrl> files;
    for (const HistoryEntry &entry : m_history) {
        if (!entry.undone)
            files.insert(FileUrl::fromPath(entry.to.path()));
    }
    return files;
}

void HistoryKeeping::append(const QList<HistoryEntry> &entries)
{
    if (entries.isEmpty())
        return;
    m_batchCache.reset();
    m_history.append(entries);
    emit historyChanged();
}

// The journal is trimmed by the store and the notice posted on its `saved` signal, both only once the save is
// durable.
void HistoryKeeping::saveHistory()
{
    tellFailure(QPointer<HistoryKeeping>(this), saved(m_sources.profile.history, m_history));
    emit saving();
}

void HistoryKeeping::saveHistory(const QStringList &failures)
{
    tellFailure(QPointer<HistoryKeeping>(this), saved(m_sources.profile.history, m_history), failures);
    emit saving();
}

const QList<HistoryKeeping::Batch> &HistoryKeeping::batches() const
{
    if (!m_batchCache)
        m_batchCache = byBatch(m_history);
    return *m_batchCache;
}

void HistoryKeeping::record(const QList<HistoryEntry> &entries)
{
    tellFailure(QPointer<HistoryKeeping>(this), recordSaved(entries));
}

QCoro::Task<std::optional<QString>> HistoryKeeping::recordSaved(const QList<HistoryEntry> &entries)
{
    if (entries.isEmpty())
        return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
    append(entries);
    QCoro::Task<std::optional<QString>> saving = saved(m_sources.profile.history, m_history);
    emit recorded(entries);
    return saving;
}

std::optional<HistoryEntry> HistoryKeeping::entry(const FileUrl &sortedTo) const
{
    const auto found = std::find_if(m_history.crbegin(), m_history.crend(), [&sortedTo](const HistoryEntry &entry) {
        return !entry.undone && entry.to == sortedTo;
    });
    if (found == m_history.crend())
        return std::nullopt;
    return *found;
}

// The store's jobs run in order: the database is emptied before the empty history is saved.
void HistoryKeeping::clearHistory()
{
    setHistory({});
    m_sources.profile.history->clear();
    saveHistory();
}

} // namespace pellam
