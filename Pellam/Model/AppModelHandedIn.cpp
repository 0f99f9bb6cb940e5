// Files handed in from outside, and sorting at once.
#include "Model/AppModel.h"

namespace pellam {

void AppModel::reviewWaitingChanges() {}

void AppModel::setReviewing(const std::optional<FileUrl> &value)
{
    assign(m_reviewing, value, &AppModel::reviewingChanged);
}

void AppModel::receive(const QList<FileUrl> &) {}

QCoro::Task<AppModel::SortedNow> AppModel::sortNow(FileUrl)
{
    co_return SortedNow();
}

QCoro::Task<AppModel::SortedNow> AppModel::sortNow(QList<FileUrl>)
{
    co_return SortedNow();
}

} // namespace pellam
