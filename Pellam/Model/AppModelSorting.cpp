// Sorting a folder page.
#include "Model/AppModel.h"

namespace pellam {

void AppModel::sort(const QList<Proposal> &, const FileUrl &) {}

void AppModel::noteEdits(const QList<Proposal> &, const FileUrl &) {}

void AppModel::coverOccasions(const QList<HistoryEntry> &) {}

} // namespace pellam
