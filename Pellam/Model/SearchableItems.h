// The one list of searchable files: the index's items in their order, then the waiting files it lacks, each with the
// summary and kind its newest history entry or waiting proposal gives it.
#pragma once

#include "Model/FolderState.h"

#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"
#include "Search/SearchItem.h"
#include "Search/SearchItemList.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// The index's items as last read, never changed once made: every search shares it instead of asking the index again.
// Any thread may read it.
struct IndexSnapshot
{
    QList<SearchItem> items;
    // Path to position in `items`.
    QHash<QString, qsizetype> positions;

    static std::shared_ptr<const IndexSnapshot> of(QList<SearchItem> items);
};

// Pure functions over plain values; any thread, nothing fails.
namespace SearchableItems {

// What a newer record says of a file: its summary (empty for none) and kind.
struct Override
{
    QString summary;
    std::optional<FileCategory> category;
};

// The date search files a waiting file under (ItemDate), or nothing when it can't be told.
using DateOf = std::function<std::optional<QDateTime>(const FileUrl &)>;

// The whole list: the index's items and the waiting files, with the history's and the proposals' newer values. It
// shares the snapshot's list and holds only the items a newer value changed and the waiting files.
SearchItemList of(const IndexSnapshot &index, const QList<HistoryEntry> &history, const QList<Proposal> &waiting,
                  const DateOf &dateOf, const QDateTime &now);
// By path: the entries not undone, oldest first (a later one wins), then the waiting proposals, which win over both.
QHash<QString, Override> overrides(const QList<HistoryEntry> &history, const QList<Proposal> &waiting);
// The waiting proposals as items, dated by `dateOf`; `now` stands in when it can't tell.
QList<SearchItem> waitingItems(const QList<Proposal> &waiting, const DateOf &dateOf, const QDateTime &now);
// The snapshot's items, then the waiting items whose path it lacks, with the overrides applied: a differing,
// non-empty summary replaces the item's and drops its vector; a known kind replaces the item's.
SearchItemList merged(const IndexSnapshot &index, const QList<SearchItem> &waiting,
                      const QHash<QString, Override> &overrides);

} // namespace SearchableItems

} // namespace pellam
