// The searchable list: a shared copy of the snapshot, changed only where a newer record says otherwise.
#include "Model/SearchableItems.h"

namespace pellam {

std::shared_ptr<const IndexSnapshot> IndexSnapshot::of(QList<SearchItem> items)
{
    auto made = std::make_shared<IndexSnapshot>();
    made->items = std::move(items);
    made->positions.reserve(made->items.size());
    for (qsizetype i = 0; i < made->items.size(); ++i)
        made->positions.insert(made->items.at(i).id.path(), i);
    return made;
}

namespace SearchableItems {

QHash<QString, Override> overrides(const QList<HistoryEntry> &history, const QList<Proposal> &waiting)
{
    QHash<QString, Override> table;
    table.reserve(history.size() + waiting.size());
    for (const HistoryEntry &entry : history) {
        if (!entry.undone)
            table.insert(entry.to.path(), {entry.summary.value_or(QString()), entry.category});
    }
    for (const Proposal &proposal : waiting)
        table.insert(proposal.original().path(), {proposal.summary, proposal.category});
    return table;
}

QList<SearchItem> waitingItems(const QList<Proposal> &waiting, const DateAdded &dateAdded, const QDateTime &now)
{
    QList<SearchItem> items;
    items.reserve(waiting.size());
    for (const Proposal &proposal : waiting) {
        SearchItem item;
        item.id = proposal.original();
        item.summary = proposal.summary;
        item.category = proposal.category;
        item.date = dateAdded(proposal.original()).value_or(now);
        item.modified = SearchItem::distantPast();
        // A name kept as it is gives nothing new to find.
        if (proposal.newName != proposal.original().fileName())
            item.upcoming = FileUrl::fromPath(proposal.newName).baseName();
        items.append(std::move(item));
    }
    return items;
}

namespace {

void apply(SearchItem &item, const Override &newer)
{
    if (!newer.summary.isEmpty() && newer.summary != item.summary) {
        item.summary = newer.summary;
        item.vector.reset(); // made again from the new summary
    }
    if (newer.category)
        item.category = newer.category;
}

} // namespace

// Design: with nothing to change the snapshot's list is shared as it is; otherwise it is copied once into a list
// with room for the waiting files, so that appending them moves nothing, and each record costs one look-up.
QList<SearchItem> merged(const IndexSnapshot &index, const QList<SearchItem> &waiting,
                         const QHash<QString, Override> &overrides)
{
    if (waiting.isEmpty() && overrides.isEmpty())
        return index.items;
    QList<SearchItem> items;
    items.reserve(index.items.size() + waiting.size());
    items.append(index.items);
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        const auto position = index.positions.constFind(it.key());
        if (position != index.positions.cend())
            apply(items[*position], it.value());
    }
    for (const SearchItem &item : waiting) {
        if (index.positions.contains(item.id.path()))
            continue;
        items.append(item);
        if (const auto newer = overrides.constFind(item.id.path()); newer != overrides.cend())
            apply(items.last(), *newer);
    }
    return items;
}

QList<SearchItem> of(const IndexSnapshot &index, const QList<HistoryEntry> &history, const QList<Proposal> &waiting,
                     const DateAdded &dateAdded, const QDateTime &now)
{
    return merged(index, waitingItems(waiting, dateAdded, now), overrides(history, waiting));
}

} // namespace SearchableItems

} // namespace pellam
