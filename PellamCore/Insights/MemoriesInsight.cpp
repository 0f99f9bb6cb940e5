// The memories card: occasions from event folders, photos by theme folder, and the photos of the past year.
#include "Insights/MemoriesInsight.h"

#include "Insights/DayLine.h"
#include "Insights/FileGroups.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"
#include "Records/Proposal.h"
#include "Records/Theme.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// Only files of the photo category count towards this: 19 photos give no card however many videos
// lie in event folders, and 20 are enough.
constexpr qsizetype fewestPhotos = 20;

using Occasion = FileGroup<QString>;
using ThemeGroup = FileGroup<Theme>;

// "2024-05-18 Wedding" for a file in "Events/2024-05-18 Wedding/Videos" (empty components aside); none outside an
// event folder or directly in it.
std::optional<QString> occasionOf(const InsightFile &file)
{
    // The slash in the prefix keeps out folders whose names merely begin like the events folder.
    // It also leaves out files directly in that folder, as InsightFile::folder carries no slash at
    // its end.
    static const QString events = Proposal::eventsFolder + u'/';
    if (!file.folder.startsWith(events))
        return std::nullopt;
    qsizetype start = events.size();
    while (start < file.folder.size() && file.folder[start] == u'/')
        ++start;
    if (start == file.folder.size())
        return std::nullopt;
    // Without a further slash indexOf gives -1, and mid with a length of -1 takes the rest, so
    // "Events/Wedding" gives "Wedding" just as "Events/Wedding/Videos" does.
    const qsizetype end = file.folder.indexOf(u'/', start);
    return file.folder.mid(start, end < 0 ? -1 : end - start);
}

// The themes with their folder names, in case order, made once rather than for every photo.
const QList<std::pair<Theme, QString>> &themeFolders()
{
    static const QList<std::pair<Theme, QString>> folders = [] {
        QList<std::pair<Theme, QString>> made;
        for (const Theme &theme : Theme::allCases())
            made.append({theme, theme.folderName()});
        return made;
    }();
    return folders;
}

// Goes through the themes in case order, so the earlier case wins when several folder names fit. A
// photo that fits none is left out by grouped(), so the theme counts can add up to less than the
// number of photos.
std::optional<Theme> themeOf(const InsightFile &file)
{
    for (const auto &[theme, folder] : themeFolders()) {
        if (file.folder.endsWith(folder))
            return theme;
    }
    return std::nullopt;
}

// Occasions with their latest dates, latest first.
QList<std::pair<Occasion, QDateTime>> occasions(const Context &context)
{
    // Groups all files of the context, not the photos alone, so videos and papers in an event
    // folder belong to its occasion. Occasions with equal latest dates stay in the order their
    // first files came.
    QList<std::pair<Occasion, QDateTime>> dated;
    for (Occasion &occasion : grouped<QString>(context.files(), occasionOf)) {
        // The date has to be taken before the group is moved into the list, since the move takes
        // its files away.
        const QDateTime latest = latestDate(occasion.files);
        dated.append({std::move(occasion), latest});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return dated;
}

// Theme groups, more photos first; equal counts by the theme's stored name.
QList<ThemeGroup> themes(const QList<const InsightFile *> &photos)
{
    QList<ThemeGroup> groups = grouped<Theme>(photos, themeOf);
    std::stable_sort(groups.begin(), groups.end(), [](const ThemeGroup &a, const ThemeGroup &b) {
        if (a.files.size() != b.files.size())
            return a.files.size() > b.files.size();
        // Comparing stored names makes the order of equally large themes independent of the order
        // of the files.
        return inPlainOrder(a.key.rawValue(), b.key.rawValue());
    });
    return groups;
}

Insight::Section occasionSection(const QList<std::pair<Occasion, QDateTime>> &dated)
{
    Insight::Section section{u"Occasions"_s, plural(dated.size(), u"occasion"_s, u"occasions"_s), {}};
    for (const auto &[occasion, latest] : dated) {
        Insight::Row row{.title = occasion.key,
                         .detail = plural(occasion.files.size(), u"photo or video"_s, u"photos and videos"_s),
                         .files = urlsOf(occasion.files)};
        // When latestDate() finds no valid date, the row's date stays empty, so the page has
        // nothing to make a reminder from.
        if (latest.isValid())
            row.date = latest;
        section.rows.append(row);
    }
    return section;
}

Insight::Section themeSection(const QList<ThemeGroup> &groups, qsizetype photos)
{
    const double largest = double(groups.first().files.size());
    Insight::Section section{u"What you photograph"_s, u"by subject"_s, {}};
    for (const ThemeGroup &group : groups) {
        const double count = double(group.files.size());
        section.rows.append({.title = group.key.folderName(),
                             .detail = percent(count / double(photos)) + u" of photos"_s,
                             .value = QString::number(group.files.size()),
                             .fraction = count / largest,
                             .files = urlsOf(group.files)});
    }
    return section;
}

} // namespace

std::optional<Insight> memories(const Context &context)
{
    const QList<const InsightFile *> photos = context.of({FileCategory::photo});
    if (photos.size() < fewestPhotos)
        return std::nullopt;
    const QList<std::pair<Occasion, QDateTime>> dated = occasions(context);
    const QList<ThemeGroup> groups = themes(photos);

    Insight card{.kind = InsightKind::memories};
    card.months = context.months(photos);
    double total = 0;
    for (const Insight::Month &month : card.months)
        total += month.value;
    // The headline is the sum of the chart's months, so the two agree; the values are doubles and
    // are rounded back to a whole count.
    const qint64 pastYear = std::llround(total);

    if (!dated.isEmpty())
        card.sections.append(occasionSection(dated));
    // themeSection() reads the first group, so it must not be called when no photo lies in a theme
    // folder.
    if (!groups.isEmpty())
        card.sections.append(themeSection(groups, photos.size()));

    const QString gathered = plural(dated.size(), u"occasion"_s, u"occasions"_s);
    // The occasions are mentioned only beside a theme; without themes the sentence gives just the
    // number of photos, even when there are occasions.
    if (!groups.isEmpty()) {
        card.line = u"Most photographed: "_s + groups.first().key.folderName().toLower() +
                    (dated.isEmpty() ? u"."_s : u"; "_s + gathered + u" gathered."_s);
    } else {
        card.line = plural(photos.size(), u"photo"_s, u"photos"_s) + u" in your folders."_s;
    }
    card.figure = QString::number(pastYear);
    card.figureLabel = pastYear == 1 ? u"photo in the past year"_s : u"photos in the past year"_s;

    const double share = double(photos.size()) / 1000;
    // Grows by 0.001 a photo and levels off without a jump: 20 photos give 0.37, 100 give 0.45,
    // and 250 or more give 0.6.
    card.relevance = share > 0.25 ? 0.6 : 0.35 + share;
    const DayLine twoMonthsAgo(context, -60);
    // One file of any kind in any occasion is enough, and the bonus is added once, so the
    // relevance is at most 0.75.
    const bool recent = std::any_of(dated.cbegin(), dated.cend(), [&](const auto &occasion) {
        return std::any_of(occasion.first.files.cbegin(), occasion.first.files.cend(),
                           [&](const InsightFile *file) { return twoMonthsAgo.reaches(file->date); });
    });
    if (recent)
        card.relevance += 0.15;

    // Photos alone; videos and other files of an occasion are reached only through its row.
    card.files = urlsOf(photos);
    return with(card, {{QString::number(dated.size()), dated.size() == 1 ? u"occasion"_s : u"occasions"_s},
                       {QString::number(photos.size()), u"photos in all"_s}});
}

} // namespace pellam::Insights
