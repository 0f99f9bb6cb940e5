// The searchable list: a shared copy of the snapshot, changed only where a newer record says otherwise.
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

// Design: with nothing to change the snapshot's list is shared as it is; otherwise it is copied once into a list
// with room for the waiting files, so that appending them moves nothing. Each override is applied as the copy passes
// its item, while that item is still in the cache, rather than by reaching back into the new list at random.
QList<SearchItem> merged(const IndexSnapshot &index, const QList<SearchItem> &waiting,
                         const QHash<QString, Override> &overrides)
{
    if (waiting.isEmpty() && overrides.isEmpty())
        return index.items;
    QList<SearchItem> items;
    items.reserve(index.items.size() + waiting.size());
    qsizetype next = 0;
    for (const auto &[position, newer] : overriddenPositions(index, overrides)) {
        for (; next <= position; ++next)
            items.append(index.items.at(next));
        apply(items.last(), *newer);
    }
    for (; next < index.items.size(); ++next)
        items.append(index.items.at(next));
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
