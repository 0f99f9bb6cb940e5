// The week's digest of the history: what the home page says about the last days' sorting, and its date words.
#pragma once

#include "Model/Reminders.h"
#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace pellam {

// A plain value made by `of` over the history handed in; it owns copies of the window's entries. Pure: any thread,
// though the home page makes it on the main thread at each redraw (nothing is cached).
struct Digest
{
    struct KindCount
    {
        FileCategory kind;
        int count = 0;
        friend bool operator==(const KindCount &, const KindCount &) = default;
    };
    struct DayCount
    {
        QDateTime day; // the first moment of the calendar day in the calendar's zone
        int count = 0;
        friend bool operator==(const DayCount &, const DayCount &) = default;
    };

    // Not undone and dated at or after 00:00 of the window's first day, in history order.
    QList<HistoryEntry> entries;
    // Entries whose file name changed.
    int renamed = 0;
    // Entries put directly inside a folder named exactly "Duplicates".
    int duplicates = 0;
    // One pair per category present, largest count first (equal counts in category order).
    QList<KindCount> kinds;
    // One pair per calendar day of the window, oldest first, the last one today.
    QList<DayCount> perDay;

    // The digest of the `days` calendar days ending with the day of `now` (today and the `days` - 1 before it, each
    // from midnight in the calendar's zone, not a span of hours). `history` is oldest first. When the window's first
    // midnight can't be found (fewer than 1 day asked), the window starts at `now`.
    static Digest of(const QList<HistoryEntry> &history, int days, const QDateTime &now,
                     const Reminders::Calendar &calendar = Reminders::Calendar::user());

    // The summary sentence: "12 files sorted this week, mostly invoices (5) and receipts (3). 2 copies gathered.",
    // or the empty week's sentence. Interface texts go through `localized`; a kind's name without a translation is
    // written in lower case.
    QString sentence() const;

    // The last seven days as a day-and-abbreviated-month interval in the calendar's locale ("Dec 6 – 12").
    static QString weekRange(const QDateTime &now, const Reminders::Calendar &calendar = Reminders::Calendar::user());
    // "Today", "Yesterday" or the wide weekday with the day and abbreviated month ("Monday, Dec 7").
    static QString dayName(const QDateTime &date, const QDateTime &now,
                           const Reminders::Calendar &calendar = Reminders::Calendar::user());

    friend bool operator==(const Digest &, const Digest &) = default;
};

} // namespace pellam
