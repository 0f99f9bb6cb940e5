// The IDs and expiry dates card: expiry dates from 30 days ago on, soonest first, and the ID papers by title.
#include "Insights/ExpiringInsight.h"

#include "Insights/DayLine.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// A paper with an expiry date, and where that date lies from today.
struct ExpiringPaper
{
    const InsightFile *file; // in the context
    QDateTime expires;
    bool ranOut = false;     // before today
    bool pressing = false;   // before day 61 from today, run out or not
    bool withinYear = false; // before day 366 from today, run out or not
};

// Every file whose key details give an expiry date at most 30 days past, earliest first.
QList<ExpiringPaper> expiringPapers(const Context &context)
{
    const DayLine monthAgo(context, -30);
    const DayLine today(context, 0);
    const DayLine twoMonths(context, 61);
    const DayLine year(context, 366);
    QList<ExpiringPaper> papers;
    for (const InsightFile *file : context.files()) {
        if (!file->details || !file->details->expires || !monthAgo.reaches(*file->details->expires))
            continue;
        const QDateTime &expires = *file->details->expires;
        papers.append({file, expires, !today.reaches(expires), !twoMonths.reaches(expires), !year.reaches(expires)});
    }
    std::stable_sort(papers.begin(), papers.end(),
                     [](const ExpiringPaper &a, const ExpiringPaper &b) { return a.expires < b.expires; });
    return papers;
}

Insight::Row expiryRow(const Context &context, const ExpiringPaper &paper)
{
    return {.title = context.title(*paper.file),
            .detail = (paper.ranOut ? u"Ran out "_s : u"Runs out "_s) + context.when(paper.expires),
            .value = day(paper.expires),
            .date = paper.expires,
            .urgent = paper.pressing,
            .files = {paper.file->url}};
}

// An ID paper and where it lies: its folder under the watched folder, else the name of the folder that holds it.
Insight::Row idRow(const InsightFile &file, QString title)
{
    return {.title = std::move(title),
            .detail = file.folder.isEmpty() ? file.url.parent().fileName() : file.folder,
            .files = {file.url}};
}

Insight::Section idSection(const Context &context, const QList<const InsightFile *> &ids)
{
    QList<std::pair<QString, const InsightFile *>> titled;
    for (const InsightFile *file : ids)
        titled.append({context.title(*file), file});
    std::stable_sort(titled.begin(), titled.end(),
                     [](const auto &a, const auto &b) { return inPlainOrder(a.first, b.first); });
    Insight::Section section{u"Your ID papers"_s, u"where each one is"_s, {}};
    for (const auto &[title, file] : titled)
        section.rows.append(idRow(*file, title));
    return section;
}

} // namespace

std::optional<Insight> expiring(const Context &context)
{
    const QList<ExpiringPaper> papers = expiringPapers(context);
    const QList<const InsightFile *> ids = context.of({FileCategory::idDocument});
    if (papers.isEmpty() && ids.size() < 2)
        return std::nullopt;

    qsizetype withinYear = 0;
    qsizetype withinTwoMonths = 0;
    const ExpiringPaper *next = nullptr; // the first that has not run out yet
    Insight card{.kind = InsightKind::expiring};
    if (!papers.isEmpty()) {
        Insight::Section section{u"Runs out"_s, u"soonest first"_s, {}};
        for (const ExpiringPaper &paper : papers) {
            section.rows.append(expiryRow(context, paper));
            card.files.append(paper.file->url);
            if (paper.withinYear)
                ++withinYear;
            if (paper.pressing && !paper.ranOut)
                ++withinTwoMonths;
            if (!next && !paper.ranOut)
                next = &paper;
        }
        card.sections.append(section);
    }
    if (!ids.isEmpty())
        card.sections.append(idSection(context, ids));
    for (const InsightFile *file : ids)
        card.files.append(file->url);

    if (next) {
        card.line =
            u"Next to run out: "_s + context.title(*next->file) + u", "_s + context.when(next->expires) + u"."_s;
    } else {
        card.line = plural(ids.size(), u"ID paper"_s, u"ID papers"_s) + u" in your folders, each a click away."_s;
    }
    if (!papers.isEmpty()) {
        card.figure = QString::number(withinYear);
        card.figureLabel = withinYear == 1 ? u"paper runs out within a year"_s : u"papers run out within a year"_s;
    } else {
        card.figure = QString::number(ids.size());
        card.figureLabel = u"ID papers"_s;
    }
    if (withinTwoMonths > 0)
        card.relevance = 0.95;
    else
        card.relevance = withinYear > 0 ? 0.6 : 0.35;
    return with(card, {{QString::number(withinTwoMonths), u"within two months"_s},
                       {QString::number(ids.size()), ids.size() == 1 ? u"ID paper"_s : u"ID papers"_s}});
}

} // namespace pellam::Insights
