// Undo of sorts and entries.
#include "Model/AppModel.h"

namespace pellam {

const QList<AppModel::Batch> &AppModel::batches() const
{
    if (!m_batchCache)
        m_batchCache.emplace();
    return *m_batchCache;
}

void AppModel::undo(const Batch &, std::function<void()>) {}

void AppModel::undoLastSort(const FileUrl &) {}

void AppModel::undo(const HistoryEntry &) {}

void AppModel::record(const QList<HistoryEntry> &) {}

std::optional<HistoryEntry> AppModel::entry(const FileUrl &) const
{
    return std::nullopt;
}

void AppModel::clearHistory() {}

} // namespace pellam
