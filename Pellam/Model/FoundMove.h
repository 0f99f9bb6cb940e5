// A sorted file that is no longer where its history entry put it, and where it is now.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <chrono>

namespace pellam {

// A plain value.
struct FoundMove
{
    // Only the newest entries of the last month are looked at, so a pass stays small.
    static constexpr qsizetype newestChecked = 600;
    static constexpr std::chrono::seconds lookBack{2592000};

    QUuid id;
    FileUrl now;

    // The entries whose file the user may have moved since: of the newest `newestChecked`, in history order, those
    // dated after `now` minus `lookBack`, not undone, with a file number. Pure: any thread.
    static QList<HistoryEntry> candidates(const QList<HistoryEntry> &history, const QDateTime &now);
    // Where the files of `candidates` went: for each whose `to` holds nothing, the place the organizer's bounded
    // search finds it (within the entry's folders and `watched`), unless that lies in a Trash. A file not found
    // gives nothing. Blocking (one existence test per entry, a search for the missing ones): off the main thread.
    static QList<FoundMove> find(const QList<HistoryEntry> &candidates, const QList<FileUrl> &watched);

    friend bool operator==(const FoundMove &, const FoundMove &) = default;
};

} // namespace pellam
