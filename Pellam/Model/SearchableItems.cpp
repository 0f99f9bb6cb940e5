// The searchable list: the snapshot shared, changed only where a newer record says otherwise.
#include "Model/SearchableItems.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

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

namespace {

// The base name the cleaned path of `name` has. A plain name is its own last component whatever the working folder,
// so it skips asking the system for that folder.
QString baseNameOf(const QString &name)
{
    static const FileUrl root = FileUrl::fromPath(u"/"_s);
    const bool plain = !name.isEmpty() && !name.contains(u'/') && name != "."_L1 && name != ".."_L1;
    return (plain ? root.appending(name) : FileUrl::fromPath(name)).baseName();
}

} // namespace

QList<SearchItem> waitingItems(const QList<Proposal> &waiting, const DateOf &dateOf, const QDateTime &now)
{
    QList<SearchItem> items;
    items.reserve(waiting.size());
    for (const Proposal &proposal : waiting) {
        SearchItem item;
        item.id = proposal.original();
        item.summary = proposal.summary;
        item.category = proposal.category;
        item.date = dateOf(proposal.original()).value_or(now);
        item.modified = SearchItem::distantPast();
        // A name kept as it is gives nothing new to find.
        if (proposal.newName != proposal.original().fileName())
            item.upcoming = baseNameOf(proposal.newName);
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

// The overridden positions, in order, with what overrides each.
QList<std::pair<qsizetype, const Override *>> overriddenPositions(const IndexSnapshot &index,
                                                                  const QHash<QString, Override> &overrides)
{
    QList<std::pair<qsizetype, const Override *>> found;
    found.reserve(overrides.size());
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        if (const auto position = index.positions.constFind(it.key()); position != index.positions.cend())
            found.append({*position, &it.value()});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return found;
}

} // namespace

// Design: the snapshot's list is shared as it is, never copied; each overridden item is copied beside it with the
// newer values, and the waiting files the index lacks follow.
SearchItemList merged(const IndexSnapshot &index, const QList<SearchItem> &waiting,
                      const QHash<QString, Override> &overrides)
{
    QList<SearchItemList::Change> changes;
    const auto found = overriddenPositions(index, overrides);
    changes.reserve(found.size());
    for (const auto &[position, newer] : found) {
        changes.append({position, index.items.at(position)});
        apply(changes.last().second, *newer);
    }
    QList<SearchItem> added;
    for (const SearchItem &item : waiting) {
        if (index.positions.contains(item.id.path()))
            continue;
        added.append(item);
        if (const auto newer = overrides.constFind(item.id.path()); newer != overrides.cend())
            apply(added.last(), *newer);
    }
    return SearchItemList(index.items, std::move(changes), std::move(added));
}

SearchItemList of(const IndexSnapshot &index, const QList<HistoryEntry> &history, const QList<Proposal> &waiting,
                  const DateOf &dateOf, const QDateTime &now)
{
    return merged(index, waitingItems(waiting, dateOf, now), overrides(history, waiting));
}

} // namespace SearchableItems

} // namespace pellam
