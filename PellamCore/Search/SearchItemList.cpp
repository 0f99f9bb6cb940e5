// Reading a shared list of search items through its changes.
#include "Search/SearchItemList.h"

#include <algorithm>
#include <iterator>

namespace pellam {

SearchItemList::SearchItemList(QList<SearchItem> items) : m_shared(std::move(items)) {}

// Design: a table of one number per shared item makes each read one look more than a QList's, where a search of the
// changes for every read would slow every ranking down.
SearchItemList::SearchItemList(QList<SearchItem> shared, QList<Change> changes, QList<SearchItem> added)
    : m_shared(std::move(shared)), m_changes(std::move(changes)), m_added(std::move(added))
{
    if (m_changes.isEmpty())
        return;
    m_slots.fill(-1, m_shared.size());
    for (qsizetype change = 0; change < m_changes.size(); ++change)
        m_slots[m_changes.at(change).first] = qint32(change);
}

QList<SearchItem> SearchItemList::toList() const
{
    if (m_changes.isEmpty() && m_added.isEmpty())
        return m_shared;
    QList<SearchItem> items;
    items.reserve(size());
    qsizetype next = 0;
    for (const auto &[position, item] : m_changes) {
        std::copy(m_shared.cbegin() + next, m_shared.cbegin() + position, std::back_inserter(items));
        items.append(item);
        next = position + 1;
    }
    std::copy(m_shared.cbegin() + next, m_shared.cend(), std::back_inserter(items));
    items.append(m_added);
    return items;
}

bool SearchItemList::isSharedWith(const SearchItemList &other) const
{
    const auto same = [](const auto &a, const auto &b) {
        return a.constData() == b.constData() && a.size() == b.size();
    };
    return same(m_shared, other.m_shared) && same(m_changes, other.m_changes) && same(m_added, other.m_added);
}

bool operator==(const SearchItemList &a, const SearchItemList &b)
{
    return a.isSharedWith(b) || (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()));
}

bool operator==(const SearchItemList &a, const QList<SearchItem> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.cbegin());
}

} // namespace pellam
