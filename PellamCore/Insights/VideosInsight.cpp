// The videos card: videos grouped by the kind folder they sit in, and the ten biggest.
#include "Insights/VideosInsight.h"

#include "Insights/FileGroups.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"
#include "Records/VideoKind.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// This limit also keeps the first() calls further down valid: with five videos or more, neither
// the groups nor the biggest videos can be empty.
constexpr qsizetype fewestVideos = 5;
constexpr qsizetype mostBiggest = 10;

using Sort = FileGroup<QString>;

// The folder names of the kinds that have one, in kind order.
const QStringList &kindFolders()
{
    // Built on the first call and kept for the process. Kinds without a folder name are left out,
    // so no video is sorted under them.
    static const QStringList folders = [] {
        QStringList made;
        for (const VideoKind &kind : VideoKind::allCases()) {
            if (const std::optional<QString> folder = kind.folderName())
                made.append(*folder);
        }
        return made;
    }();
    return folders;
}

QString sortOf(const InsightFile &file)
{
    // The first match wins, so kind order decides when a folder holds the names of two kinds, and
    // each video counts in one sort only.
    for (const QString &folder : kindFolders()) {
        if (file.folder.contains(folder))
            return folder;
    }
    return u"Other videos"_s;
}

// More bytes first; equal bytes by name.
QList<Sort> sorts(const QList<const InsightFile *> &videos)
{
    QList<Sort> groups = grouped<QString>(videos, sortOf);
    std::stable_sort(groups.begin(), groups.end(), [](const Sort &a, const Sort &b) {
        if (a.bytes != b.bytes)
            return a.bytes > b.bytes;
        // Settling equal sizes by name keeps the order of the groups independent of the order of
        // the files.
        return inPlainOrder(a.key, b.key);
    });
    return groups;
}

Insight::Section sortSection(const QList<Sort> &groups)
{
    // The groups arrive sorted, so the first is the largest and gets fraction 1; beside 8 GB, a
    // group of 2 GB gets 0.25. The floor of 1 avoids dividing by zero when every group holds 0
    // bytes.
    const double largest = groups.first().bytes < 1 ? 1 : double(groups.first().bytes);
    Insight::Section section{u"By sort"_s, u"by space"_s, {}};
    for (const Sort &group : groups) {
        section.rows.append(
            {.title = group.key,
             .detail = QString::number(group.files.size()) + (group.files.size() == 1 ? u" video"_s : u" videos"_s),
             .value = byteText(group.bytes),
             .fraction = double(group.bytes) / largest,
             .files = urlsOf(group.files)});
    }
    return section;
}

Insight::Section biggestSection(const Context &context, const QList<const InsightFile *> &biggest)
{
    // Tells how many are listed, not the limit: seven videos give "top 7".
    Insight::Section section{u"Biggest"_s, u"top "_s + QString::number(biggest.size()), {}};
    for (const InsightFile *file : biggest) {
        section.rows.append({.title = context.title(*file),
                             .detail = day(file->date),
                             .value = byteText(file->size),
                             .files = {file->url}});
    }
    return section;
}

} // namespace

std::optional<Insight> videos(const Context &context)
{
    const QList<const InsightFile *> videos = context.of({FileCategory::video});
    if (videos.size() < fewestVideos)
        return std::nullopt;
    const QList<Sort> groups = sorts(videos);
    const QList<const InsightFile *> biggest =
        firstOf(videos, mostBiggest, [](const InsightFile &a, const InsightFile &b) { return a.size > b.size; });
    qint64 total = 0;
    for (const InsightFile *file : videos)
        total += file->size;

    Insight card{.kind = InsightKind::videos};
    card.sections = {sortSection(groups), biggestSection(context, biggest)};
    // The group's name is put in lower case because it stands in mid-sentence: "12 videos; other
    // videos take the most space."
    card.line = plural(videos.size(), u"video"_s, u"videos"_s) + u"; "_s + groups.first().key.toLower() +
                u" take the most space."_s;
    card.figure = byteText(total);
    card.figureLabel = u"of videos"_s;
    // 5 GB in all gives 0.3 + 0.1 = 0.4; from 10 GB on the added part stays at 0.2, so the
    // relevance ends at 0.5.
    card.relevance = 0.3 + std::min(double(total) / 50'000'000'000.0, 0.2);
    card.months = context.months(videos);
    card.files = urlsOf(videos);
    return with(card,
                {{QString::number(videos.size()), u"videos"_s}, {byteText(biggest.first()->size), u"the biggest"_s}});
}

} // namespace pellam::Insights
