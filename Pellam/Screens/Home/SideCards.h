// The home page's side cards as values: what came in this week by kind, where the month's files came from, and the
// last days of sorting.
#pragma once

#include "Model/Digest.h"
#include "Model/Reminders.h"
#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Pure functions over the values handed in: any thread (the page calls them on the main thread, the origin tally
// runs on the pool). Nothing fails; missing data gives empty lists.
namespace pellam::SideCards {

// One row of "What came in": a kind (or everything else), its count, its share of the week and its bar.
struct Share
{
    QString symbol;
    QString name;
    int count = 0;
    double percent = 0;  // a fraction of 1
    double fraction = 0; // of the largest kind's count; may pass 1 for the folded row
    friend bool operator==(const Share &, const Share &) = default;
};

// Where some of the month's files came from: the site's shown name, the hosts counted under it, how many files.
struct Source
{
    QString site;
    QSet<QString> hosts;
    int count = 0;
    friend bool operator==(const Source &, const Source &) = default;
};

// One row of "Where they came from": the site, its host when that says more than the site's name (else empty),
// every host one per line for the tooltip, and the count.
struct SourceRow
{
    QString site;
    QString host;
    QString hosts;
    int count = 0;
    friend bool operator==(const SourceRow &, const SourceRow &) = default;
};

// One day of "Lately": the start of the day and its entries in history order.
struct Day
{
    QDateTime day;
    QList<HistoryEntry> entries;
    friend bool operator==(const Day &, const Day &) = default;
};

// The listed kinds are the first five; from six kinds on, the rest fold into one "Everything else" row.
constexpr int kindsListed = 5;
// The tally reads the newest files of the last 30 days, at most this many.
constexpr int originsRead = 500;
constexpr qint64 originSeconds = 30 * 24 * 3600;
// The sources card shows the first six.
constexpr int sourcesShown = 6;
// "Lately" reads the newest entries not undone, keeps days and shows tiles, at most these many.
constexpr int latelyRead = 300;
constexpr int latelyDays = 5;
constexpr int latelyTiles = 5;

// A kind's name, localised: its plural in "What came in"; in a day's breakdown its label for one file, its plural for
// more, in lower case when the localisation leaves it as it is.
QString kindName(FileCategory kind, int count, bool inBreakdown);

// "What came in" from the week's digest.
QList<Share> shares(const Digest &week);

// The files to ask where they came from: the `to` of the entries not undone dated after `now` less 30 days, the last
// 500 of them in history order.
QList<FileUrl> originFiles(const QList<HistoryEntry> &history, const QDateTime &now);
// Each file's first origin with a "." and without a "/" is its host, counted under its site's name; a file without
// one counts nowhere. Largest count first. `origins` is asked once per file (FileInspector::origins on the pool).
QList<Source> tally(const QList<FileUrl> &files, const std::function<QStringList(const FileUrl &)> &origins);
// The first six sources as rows.
QList<SourceRow> sourceRows(const QList<Source> &sources);

// The five newest days among the newest 300 entries not undone, newest day first.
QList<Day> days(const QList<HistoryEntry> &history, const Reminders::Calendar &calendar);
// The day's three largest kinds: "4 photos · 1 invoice".
QString breakdown(const QList<HistoryEntry> &entries);
// The day's newest files, newest first, five at most.
QList<FileUrl> newestFiles(const QList<HistoryEntry> &entries);

} // namespace pellam::SideCards
