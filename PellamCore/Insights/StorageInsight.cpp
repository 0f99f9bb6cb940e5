// The storage card: the files grouped by kind and sized, and the bytes that arrived this month.
#include "Insights/StorageInsight.h"

#include "Insights/FileGroups.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// Builds the card in one pass that adds up all bytes and this month's, then a grouping of the same
// files by kind. The sorted groups feed both the table and the card's sentence, and both take the
// first group as the largest. The early returns in storage() come before any grouping, so the
// helpers get at least one group.
constexpr qsizetype fewestFiles = 30;
constexpr qsizetype mostRows = 12;
// Limits only the urls behind a row: a kind with 500 files still shows "500 files" and its full
// size, but lists the 200 largest.
constexpr qsizetype mostRowFiles = 200;

using Kind = FileGroup<FileCategory>;

// Larger first; equal sizes by the kind's name.
QList<Kind> kinds(const QList<const InsightFile *> &files)
{
    QList<Kind> groups = grouped<FileCategory>(
        files, [](const InsightFile &file) { return file.category.value_or(FileCategory::other); });
    std::stable_sort(groups.begin(), groups.end(), [](const Kind &a, const Kind &b) {
        if (a.bytes != b.bytes)
            return a.bytes > b.bytes;
        return inPlainOrder(a.key.plural(), b.key.plural());
    });
    return groups;
}

// The urls of the largest files first, as many as a row lists.
QList<FileUrl> largestUrls(const QList<const InsightFile *> &files)
{
    return urlsOf(
        firstOf(files, mostRowFiles, [](const InsightFile &a, const InsightFile &b) { return a.size > b.size; }));
}

Insight::Section kindSection(const QList<Kind> &groups)
{
    // Needs at least one group. The first is the largest, so each fraction stays at or below 1: 2
    // GB beside 8 GB gives 0.25. The floor of 1.0 keeps the division below from dividing by zero.
    const double top = std::max(double(groups.first().bytes), 1.0);
    Insight::Section section{u"By kind"_s, u"by space"_s, {}};
    // first() must not be asked for more than the list holds, hence the minimum. With 15 kinds the
    // three smallest get no row, though their bytes still count in the card's total.
    for (const Kind &group : groups.first(std::min(groups.size(), mostRows))) {
        const qsizetype count = group.files.size();
        section.rows.append({.title = group.key.plural(),
                             .detail = count == 1 ? u"1 file"_s : QString::number(count) + u" files"_s,
                             .value = byteText(group.bytes),
                             .fraction = double(group.bytes) / top,
                             .files = largestUrls(group.files)});
    }
    return section;
}

} // namespace

std::optional<Insight> storage(const Context &context)
{
    const QList<const InsightFile *> &files = context.files();
    if (files.size() < fewestFiles)
        return std::nullopt;
    // If the calendar gives no start of month, the current time stands in, and only files dated
    // from now on count as arrived.
    const QDateTime monthStart = context.calendar().startOfMonth(context.now()).value_or(context.now());
    qint64 total = 0;
    qint64 arrived = 0;
    for (const InsightFile *file : files) {
        total += file->size;
        if (file->date >= monthStart)
            arrived += file->size;
    }
    // Thirty files of zero bytes pass the count check but end here.
    if (total <= 0)
        return std::nullopt;
    const QList<Kind> groups = kinds(files);

    Insight card{.kind = InsightKind::storage};
    card.sections.append(kindSection(groups));
    card.line = groups.first().key.plural() + u" take the most: "_s + byteText(groups.first().bytes) + u"."_s;
    card.figure = byteText(total);
    card.figureLabel = u"in your folders"_s;
    card.relevance = 0.15;
    // The monthly values are bytes, matching the unit set next; change the two together.
    card.months = context.months(files, Context::fileDate, [](const InsightFile &file) { return double(file.size); });
    card.monthUnit = Insight::MonthUnit::bytes;
    return with(card, {{QString::number(files.size()), u"files"_s}, {byteText(arrived), u"arrived this month"_s}});
}

} // namespace pellam::Insights
