// The IDs and expiry dates card: expiry dates from 30 days ago on, soonest first, and the ID papers by title.
#include "Insights/ExpiringInsight.h"

#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// A paper with an expiry date.
struct ExpiringPaper
{
    InsightFile file;
    QDateTime expires;
    int days = 0; // to go; negative once run out
};

// Every file whose key details give an expiry date at most 30 days past, earliest first.
QList<ExpiringPaper> expiringPapers(const Context &context)
{
    QList<ExpiringPaper> papers;
    for (const InsightFile &file : context.files()) {
        if (!file.details || !file.details->expires)
            continue;
        const int days = context.daysUntil(*file.details->expires);
        if (days >= -30)
            papers.append({file, *file.details->expires, days});
    }
    std::stable_sort(papers.begin(), papers.end(),
                     [](const ExpiringPaper &a, const ExpiringPaper &b) { return a.expires < b.expires; });
    return papers;
}

Insight::Row expiryRow(const Context &context, const ExpiringPaper &paper)
{
    return {paper.file.title(), (paper.days < 0 ? u"Ran out "_s : u"Runs out "_s) + context.when(paper.expires),
            day(paper.expires), std::nullopt,
            paper.expires,      paper.days < 61,
            {paper.file.url}};
}

// An ID paper and where it lies: its folder under the watched folder, else the name of the folder that holds it.
Insight::Row idRow(const InsightFile &file, QString title)
{
    return {std::move(title), file.folder.isEmpty() ? file.url.parent().fileName() : file.folder,
            QString(),        std::nullopt,
            std::nullopt,     false,
            {file.url}};
}

Insight::Section idSection(const QList<InsightFile> &ids)
{
    QList<std::pair<QString, const InsightFile *>> titled;
    for (const InsightFile &file : ids)
        titled.append({file.title(), &file});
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
    const QList<InsightFile> ids = context.of({FileCategory::idDocument});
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
            card.files.append(paper.file.url);
            if (paper.days <= 365)
                ++withinYear;
            if (paper.days >= 0 && paper.days <= 60)
                ++withinTwoMonths;
            if (!next && paper.days >= 0)
                next = &paper;
        }
        card.sections.append(section);
    }
    if (!ids.isEmpty())
        card.sections.append(idSection(ids));
    for (const InsightFile &file : ids)
        card.files.append(file.url);

    if (next) {
        card.line = u"Next to run out: "_s + next->file.title() + u", "_s + context.when(next->expires) + u"."_s;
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
