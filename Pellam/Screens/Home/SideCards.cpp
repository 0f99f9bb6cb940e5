// The side cards' counts, names and days.
#include "Screens/Home/SideCards.h"

#include "Foundation/SiteNames.h"
#include "Look/Localized.h"
#include "Look/Symbols.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>

namespace pellam::SideCards {

using namespace Qt::Literals::StringLiterals;

// The label for one file is used only in a breakdown, so a card row with a count of 1 still says
// the plural.
QString kindName(FileCategory kind, int count, bool inBreakdown)
{
    const QString name = inBreakdown && count == 1 ? kind.label() : kind.plural();
    const QString translated = localized(name);
    // Getting the same text back means no translation changed it, so only then is it put in lower
    // case. A translated name keeps its own capitals, which some languages need.
    return inBreakdown && translated == name ? name.toLower() : translated;
}

QList<Share> shares(const Digest &week)
{
    // The floor of 1 keeps the division below defined for a week without entries.
    const double total = std::max<qsizetype>(week.entries.size(), 1);
    // Taking the first count as the longest bar relies on the digest listing its kinds with the
    // largest count first.
    const double largest = week.kinds.isEmpty() ? 1.0 : double(week.kinds.first().count);
    const bool folds = week.kinds.size() > kindsListed;
    QList<Share> rows;
    int folded = 0;
    for (qsizetype index = 0; index < week.kinds.size(); ++index) {
        const Digest::KindCount &pair = week.kinds[index];
        // With kind counts 5, 4, 4, 4, 4, 4, 4 the first five get rows and the last two fold into
        // 8, whose bar fraction is 8 / 5 = 1.6.
        if (folds && index >= kindsListed) {
            folded += pair.count;
            continue;
        }
        rows.append(Share{symbol(pair.kind), kindName(pair.kind, pair.count, false), pair.count, pair.count / total,
                          pair.count / largest});
    }
    if (folded > 0)
        rows.append(Share{u"ellipsis.circle.fill"_s, localized(u"Everything else"_s), folded, folded / total,
                          folded / largest});
    return rows;
}

QList<FileUrl> originFiles(const QList<HistoryEntry> &history, const QDateTime &now)
{
    // The comparison below is strict, so an entry dated exactly 30 days before `now` is left out.
    const QDateTime since = now.addSecs(-originSeconds);
    QList<FileUrl> files;
    for (const HistoryEntry &entry : history)
        if (!entry.undone && entry.date > since)
            files.append(entry.to);
    // History runs oldest first, so the newest files are at the end: of 620 files the first 120
    // are skipped, of 80 none.
    return files.mid(std::max<qsizetype>(0, files.size() - originsRead));
}

QList<Source> tally(const QList<FileUrl> &files, const std::function<QStringList(const FileUrl &)> &origins)
{
    QList<Source> sources;
    // Maps a site to its index in `sources`. The indexes hold because the loop only appends;
    // sorting has to wait until the counting is done.
    QHash<QString, qsizetype> bySite;
    for (const FileUrl &file : files) {
        const QStringList found = origins(file);
        const auto host = std::find_if(found.cbegin(), found.cend(), [](const QString &origin) {
            return !origin.contains(u'/') && origin.contains(u'.');
        });
        if (host == found.cend())
            continue;
        const QString site = SiteNames::name(*host);
        auto at = bySite.find(site);
        if (at == bySite.end()) {
            // The size is read before the append, so it is the index the new source is about to
            // get.
            at = bySite.insert(site, sources.size());
            sources.append(Source{site, {}, 0});
        }
        sources[*at].hosts.insert(*host);
        ++sources[*at].count;
    }
    // Stable, so sites with equal counts stay in the order in which they were first met.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const Source &a, const Source &b) { return a.count > b.count; });
    return sources;
}

QList<SourceRow> sourceRows(const QList<Source> &sources)
{
    QList<SourceRow> rows;
    for (const Source &source : sources.first(std::min<qsizetype>(sources.size(), sourcesShown))) {
        QStringList hosts(source.hosts.cbegin(), source.hosts.cend());
        // A set has no fixed order; sorting makes the shown host and the tooltip the same on each
        // reading.
        std::sort(hosts.begin(), hosts.end());
        const QString first = hosts.value(0);
        rows.append(SourceRow{source.site, first == source.site.toLower() ? QString() : first, hosts.join(u'\n'),
                              source.count});
    }
    return rows;
}

QList<Day> days(const QList<HistoryEntry> &history, const Reminders::Calendar &calendar)
{
    QMap<QDate, QList<HistoryEntry>> byDay;
    int read = 0;
    // Undone entries are skipped without using up the 300. When the limit falls inside a day, that
    // day holds only its newer entries.
    for (auto entry = history.crbegin(); entry != history.crend() && read < latelyRead; ++entry) {
        if (entry->undone)
            continue;
        ++read;
        // Read newest first, put back in history order.
        byDay[calendar.dayOf(entry->date)].prepend(*entry);
    }
    QList<Day> found;
    // The map's keys come in ascending order, hence the walk from the back for the newest day
    // first.
    const QList<QDate> dates = byDay.keys();
    for (auto date = dates.crbegin(); date != dates.crend() && found.size() < latelyDays; ++date)
        found.append(Day{date->startOfDay(calendar.zone), byDay.value(*date)});
    return found;
}

QString breakdown(const QList<HistoryEntry> &entries)
{
    std::array<int, FileCategory::count> perKind{};
    for (const HistoryEntry &entry : entries)
        if (entry.category)
            ++perKind[FileCategory::Value(*entry.category)];
    // Groups start in the order of allCases(), and the stable sort keeps that order between equal
    // counts. Entries without a category were not counted.
    QList<std::pair<FileCategory, int>> groups;
    for (FileCategory kind : FileCategory::allCases())
        if (perKind[FileCategory::Value(kind)] > 0)
            groups.append({kind, perKind[FileCategory::Value(kind)]});
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList pieces;
    for (const auto &[kind, count] : groups.first(std::min<qsizetype>(groups.size(), 3)))
        pieces.append(QString::number(count) + u' ' + kindName(kind, count, true));
    return pieces.join(u" \u00b7 "_s);
}

QList<FileUrl> newestFiles(const QList<HistoryEntry> &entries)
{
    QList<FileUrl> files;
    for (auto entry = entries.crbegin(); entry != entries.crend() && files.size() < latelyTiles; ++entry)
        files.append(entry->to);
    return files;
}

} // namespace pellam::SideCards
