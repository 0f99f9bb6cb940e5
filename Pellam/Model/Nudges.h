// The rules of the home page's suggestions: which nudges the model's state gives, what they say, and the badge count.
#pragma once

#include "Model/Nudge.h"
#include "Model/Reminders.h"

#include "LanguageModel/AppleIntelligence.h"
#include "Records/HistoryEntry.h"
#include "Understanding/KeyDetails.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

namespace pellam::Nudges {

// One watched folder, in the user's order, with its display name and the proposals waiting on its page.
struct Folder
{
    FileUrl url;
    QString name;
    int waiting = 0;
};

// What the suggestions are made from, copied out of the model (the lists are shared, not copied).
struct Inputs
{
    QList<HistoryEntry> history; // oldest first
    QHash<FileUrl, KeyDetails> details;
    QList<Folder> folders;
    int pendingCount = 0;
    bool automatic = false;
    QList<qint64> cleanupSizes; // one per clean-up suggestion
    int similarSets = 0;
    bool useModel = false;
    AppleIntelligence::Status status = AppleIntelligence::Status::ready;
    QDateTime now;
    Reminders::Calendar calendar;
};

// Only the newest entries of the history are looked at for papers.
inline constexpr qsizetype papersLookedAt = 400;
// Waiting files from which switching auto-sort on is offered.
inline constexpr int autoSortFrom = 10;

// The suggestions, urgent ones first, each group in build order: papers (oldest entry first, a due before an
// expiry), waiting folders, auto-sort, clean-up, similar photos, the first of `rules`, the language model. A paper
// gives one nudge per id: of two entries with the same destination, the newer one's. Texts are in the user's
// language. Pure: any thread (the interface texts come through their cache).
QList<Nudge> list(const Inputs &inputs, const QList<RuleSuggestion> &rules);

// Whole calendar days from the start of the day of `now` to the start of the day of `date`; 0 for a date the
// calendar can't place.
int daysUntil(const QDateTime &date, const QDateTime &now, const Reminders::Calendar &calendar);
// "3 days ago", "today", "tomorrow", "in 5 days".
QString when(int days);

// What the badge's count depends on: the history's size, the waiting files, the clean-up items, the similar sets,
// the papers with details, auto-sort, whether the language model wants Settings, and today's day of the month.
QList<int> badgeKey(const Inputs &inputs);

// The kind's case name ("autoSort"), for QML to compare.
QString kindName(Nudge::Kind kind);
// The nudge as a row of a RowList: key (the id), kind, symbol, title, detail, action, urgent.
QVariantMap row(const Nudge &nudge);

// The sidebar's count of suggestions: counted again only when its key changed and the last count is at least
// `settles` old, so that a burst of changes costs one count. A plain value; one owner, one thread.
class Badge
{
public:
    static constexpr std::chrono::seconds settles{2};

    struct Read
    {
        int count = 0;
        // Set when a changed key was answered with the last count because that count is too fresh: when it may be
        // counted again. The owner then reads once more at that time.
        std::optional<QDateTime> recountAt;
    };

    // The count for `key` at `now`: the last count when the key is the same or the last count is younger than
    // `settles`; otherwise `count()`, kept with the key and `now`.
    Read read(const QList<int> &key, const QDateTime &now, const std::function<int()> &count);

private:
    struct Counted
    {
        QList<int> key;
        int count = 0;
        QDateTime made;
    };
    std::optional<Counted> m_last;
};

} // namespace pellam::Nudges
