// The studies card: study files grouped by subject, and the due-soon ones sorted by due date.
#include "Insights/StudiesInsight.h"

#include "Insights/DayLine.h"
#include "Insights/FileGroups.h"
#include "Insights/Insights.h"
#include "Insights/StudySubject.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// Turns the study files into a card with a table of subjects and, when something is due, a table
// of due papers before it. studies() hands the same file list to subjects() and dueSoon(), so one
// file can appear in both tables. The order of the two results matters later: the first subject is
// named in the sentence and scales the bars, and the first due paper is announced as next. The
// minimum file count is checked before grouping, so there is a first subject to read.
constexpr qsizetype fewestSubjectFiles = 4;

using Subject = FileGroup<QString>;

// A file picked by dueSoon() with its due date copied out, so sorting and display need not check
// the optional details again. The file itself is not owned.
struct Due
{
    const InsightFile *file;
    QDateTime date;
};

// The subjects, more files first; equal counts by key in code-point order.
QList<Subject> subjects(const Context &context, const QList<const InsightFile *> &files)
{
    // Titles rarely share a subject, so there are many ties: each key's code points are worked out once.
    QList<std::pair<QList<uint>, Subject>> keyed;
    // The group is taken by non-const reference because it is moved into the pair; its key is read
    // for sorting before that happens.
    for (Subject &group : grouped<QString>(
             files, [&](const InsightFile &file) { return subject(context.title(file)).value_or(u"Other notes"_s); }))
        keyed.append({plainOrderKey(group.key), std::move(group)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.second.files.size() != b.second.files.size())
            return a.second.files.size() > b.second.files.size();
        // Lists compare element by element and a prefix comes first, so with equal counts "Art"
        // stands before "Art history".
        return a.first < b.first;
    });
    QList<Subject> found;
    found.reserve(keyed.size());
    // The sort keys have done their work; only the groups move on, in sorted order.
    for (auto &[key, group] : keyed)
        found.append(std::move(group));
    return found;
}

// The files due from today to 30 days ahead, earliest due first.
QList<Due> dueSoon(const Context &context, const QList<const InsightFile *> &files)
{
    const DayLine today(context, 0);
    // The first day outside the window. On 1 March this is 1 April, so a paper due on 31 March is
    // kept and one due on 1 April is not.
    const DayLine tooLate(context, 31);
    QList<Due> due;
    for (const InsightFile *file : files) {
        // Both the details and the due date are optional; the dereference below relies on this
        // check.
        if (!file->details || !file->details->due)
            continue;
        const QDateTime &date = *file->details->due;
        if (today.reaches(date) && !tooLate.reaches(date))
            due.append({file, date});
    }
    // Papers due at the same moment keep their order from `files`.
    std::stable_sort(due.begin(), due.end(), [](const Due &a, const Due &b) { return a.date < b.date; });
    return due;
}

Insight::Section dueSection(const Context &context, const QList<Due> &due)
{
    // Rows due before the fourth day ahead are urgent: on 1 March, a paper due on 4 March is, one
    // due on 5 March is not.
    const DayLine calm(context, 4);
    Insight::Section section{u"Due soon"_s, u"the next 30 days"_s, {}};
    for (const Due &item : due) {
        section.rows.append({.title = context.title(*item.file),
                             .detail = u"Due "_s + context.when(item.date),
                             .value = day(item.date),
                             .date = item.date,
                             .urgent = !calm.reaches(item.date),
                             .files = {item.file->url}});
    }
    return section;
}

Insight::Section subjectSection(const QList<Subject> &groups)
{
    // Needs at least one group, sorted with the largest first. A subject with 3 files beside a top
    // one with 12 gets a fraction of 0.25.
    const double top = double(groups.first().files.size());
    Insight::Section section{u"By subject"_s, plural(groups.size(), u"subject"_s, u"subjects"_s), {}};
    for (const Subject &group : groups) {
        const QDateTime last = latestDate(group.files);
        section.rows.append({.title = group.key,
                             .detail = u"Latest "_s + day(last),
                             .value = QString::number(group.files.size()),
                             .fraction = double(group.files.size()) / top,
                             .date = last,
                             .files = urlsLatestFirst(group.files)});
    }
    return section;
}

} // namespace

std::optional<Insight> studies(const Context &context)
{
    const QList<const InsightFile *> files = context.of({FileCategory::studyMaterial});
    if (files.size() < fewestSubjectFiles)
        return std::nullopt;
    const QList<Subject> groups = subjects(context, files);
    const QList<Due> due = dueSoon(context, files);
    // Refers into `groups`, which must stay unchanged until the sentence is built.
    const Subject &top = groups.first();

    Insight card{.kind = InsightKind::studies};
    if (!due.isEmpty())
        card.sections.append(dueSection(context, due));
    card.sections.append(subjectSection(groups));

    card.line = u"Most notes: "_s + top.key + u" ("_s + QString::number(top.files.size()) + u")."_s;
    // The due part goes in front of the finished subject sentence, which stands alone when nothing
    // is due.
    if (!due.isEmpty()) {
        const Due &next = due.first();
        card.line =
            u"Next due: "_s + context.title(*next.file) + u", "_s + context.when(next.date) + u". "_s + card.line;
    }
    card.figure = QString::number(groups.size());
    card.figureLabel = groups.size() == 1 ? u"subject"_s : u"subjects"_s;

    const DayLine monthAgo(context, -30);
    const bool recent = std::any_of(files.cbegin(), files.cend(),
                                    [&](const InsightFile *file) { return monthAgo.reaches(file->date); });
    // With the addition for due papers, the relevance runs from 0.4, with nothing recent or due,
    // to 0.9 with both.
    card.relevance = recent ? 0.7 : 0.4;
    if (!due.isEmpty())
        card.relevance += 0.2;

    card.months = context.months(files);
    card.files = urlsOf(files);
    // The due count is shown even at 0, when the due section itself is left out.
    return with(card, {{QString::number(files.size()), u"notes and assignments"_s},
                       {QString::number(due.size()), u"due in the next 30 days"_s}});
}

} // namespace pellam::Insights
