// One file change on the History page: where the file is now, its two names, whether it moved, and which part of
// its new name is new.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QString>

namespace pellam {

// A plain value worked out from one history entry; pure functions only.
struct HistoryRow
{
    // The new name in three pieces, the middle one the changed part.
    struct Changed
    {
        QString before;
        QString marked;
        QString after;
        // The changed part is drawn in the accent colour (never once the change was put back).
        bool accented = false;

        friend bool operator==(const Changed &, const Changed &) = default;
    };

    // The new name with its changed part: the longest common prefix and then suffix of the two names, counted in
    // grapheme clusters compared by canonical equivalence and never overlapping within the shorter name, leave the
    // middle of the new name marked.
    static Changed changed(const QString &from, const QString &to, bool undone);

    // Where the file is now as far as the history knows: its `from` once undone, else its `to`.
    static FileUrl currentPlace(const HistoryEntry &entry);
    static QString oldName(const HistoryEntry &entry) { return entry.from.fileName(); }
    static QString newName(const HistoryEntry &entry) { return entry.to.fileName(); }
    // The two names differ as text.
    static bool nameChanged(const HistoryEntry &entry) { return oldName(entry) != newName(entry); }
    // The folder of `to` differs from the folder of `from`.
    static bool moved(const HistoryEntry &entry) { return entry.from.parent() != entry.to.parent(); }
};

} // namespace pellam
