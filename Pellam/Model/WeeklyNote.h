// The weekly note: what the application did for the user in the last seven days, in one line.
#pragma once

#include "Records/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace pellam {

// A plain value, made by `of`; pure, any thread.
struct WeeklyNote
{
    static constexpr std::chrono::seconds week{604800};

    QString headline;
    QString detail;

    // The note over the entries not undone and dated strictly less than a week before `now`: "12 files sorted · 3
    // copies gathered · 1 receipt filed", the copies (entries gathered into a folder named "Duplicates") and the
    // receipts (invoices and receipts) only when there are some. None when the week holds no entry.
    static std::optional<WeeklyNote> of(const QList<HistoryEntry> &history, const QDateTime &now);

    friend bool operator==(const WeeklyNote &, const WeeklyNote &) = default;
};

} // namespace pellam
