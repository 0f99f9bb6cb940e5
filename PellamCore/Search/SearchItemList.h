// A list of search items that shares a list held elsewhere (the index's items) and keeps beside it only the items
// that stand in for some of its items and the items that follow it.
#pragma once

#include "Search/SearchItem.h"

#include <QList>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace pellam {

// A plain value, cheap to copy: copies share its three parts, which never change once made. It reads as one list:
// the shared list's items, each changed position holding its own item instead, then the added items. Any thread may
// read it; a position out of range is the caller's fault, as with QList.
class SearchItemList
{
public:
    // A position of the shared list and the item that stands there instead.
    using Change = std::pair<qsizetype, SearchItem>;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SearchItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const SearchItem *;
        using reference = const SearchItem &;

        const_iterator() = default;
        const_iterator(const SearchItemList *list, qsizetype position) : m_list(list), m_position(position) {}
        reference operator*() const { return m_list->at(m_position); }
        pointer operator->() const { return &m_list->at(m_position); }
        const_iterator &operator++()
        {
            ++m_position;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_position;
            return before;
        }
        friend bool operator==(const const_iterator &, const const_iterator &) = default;

    private:
        const SearchItemList *m_list = nullptr;
        qsizetype m_position = 0;
    };
    using iterator = const_iterator;
    using value_type = SearchItem;

    SearchItemList() = default;
    // Exactly `items`, shared: nothing is copied. Implicit, so a QList goes wherever a list of items is asked for.
    SearchItemList(QList<SearchItem> items);
    SearchItemList(std::initializer_list<SearchItem> items) : m_shared(items) {}
    // `changes` ascending by position, each position once and inside `shared`.
    SearchItemList(QList<SearchItem> shared, QList<Change> changes, QList<SearchItem> added);

    qsizetype size() const { return m_shared.size() + m_added.size(); }
    bool isEmpty() const { return size() == 0; }
    // As fast as QList's: every read of a ranking goes through it.
    const SearchItem &at(qsizetype position) const
    {
        if (position >= m_shared.size())
            return m_added.at(position - m_shared.size());
        const qint32 slot = m_slots.isEmpty() ? -1 : m_slots.at(position);
        return slot < 0 ? m_shared.at(position) : m_changes.at(slot).second;
    }
    const SearchItem &operator[](qsizetype position) const { return at(position); }
    const SearchItem &last() const { return at(size() - 1); }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The items as a list of their own: the shared list itself when nothing changes or follows it, else a copy.
    QList<SearchItem> toList() const;
    // For callers that want a QList; see toList() for what it costs.
    operator QList<SearchItem>() const { return toList(); }

    // Made of the very same parts, so nothing read from one can differ in the other; cheaper than comparing items.
    bool isSharedWith(const SearchItemList &other) const;

    friend bool operator==(const SearchItemList &a, const SearchItemList &b);
    friend bool operator==(const SearchItemList &a, const QList<SearchItem> &b);

private:
    QList<SearchItem> m_shared;
    QList<Change> m_changes;
    QList<SearchItem> m_added;
    // For each position of `m_shared`, its change's index in `m_changes`, or -1; empty without changes.
    QList<qint32> m_slots;
};

} // namespace pellam
