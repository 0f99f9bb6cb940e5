// The bills card: the papers due around now, and each recurring payee's latest bill against the one before.
#include "Insights/BillsInsight.h"

#include "Insights/DayLine.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// A paper with a due date, and what its rows and the line say of it.
struct DuePaper
{
    const InsightFile *file; // in the context
    QDateTime due;
    int days = 0; // to go; negative once overdue
};

// A payee's invoices, in the context.
using PayeeBills = std::pair<QString, QList<const InsightFile *>>;

// Who a bill is from: the vendor as a payee, else the title the file is listed under.
QString payeeKey(const Context &context, const InsightFile &file)
{
    if (std::optional<QString> name = context.payee(file.details ? file.details->vendor : std::nullopt))
        return *name;
    return context.title(file);
}

// The paper's own date, else the file's.
QDateTime billDate(const InsightFile &file)
{
    return file.details->date.value_or(file.date);
}

// The papers due from 3 days ago to 30 days ahead, earliest first.
QList<DuePaper> dueSoon(const Context &context, const QList<const InsightFile *> &papers)
{
    const DayLine first(context, -3);
    const DayLine past(context, 31);
    QList<DuePaper> soon;
    for (const InsightFile *file : papers) {
        const std::optional<QDateTime> due = file->details ? file->details->due : std::nullopt;
        if (due && first.reaches(*due) && !past.reaches(*due))
            soon.append({file, *due, context.daysUntil(*due)});
    }
    std::stable_sort(soon.begin(), soon.end(), [](const DuePaper &a, const DuePaper &b) { return a.due < b.due; });
    return soon;
}

// The papers' invoices with an amount, by payee, for payees with two or more; the payees in text order, each one's
// invoices in the context's order.
QList<PayeeBills> recurringPayees(const Context &context, const QList<const InsightFile *> &papers)
{
    QHash<QString, QList<const InsightFile *>> byPayee;
    for (const InsightFile *file : papers) {
        if (file->category == FileCategory::invoice && file->details && file->details->value)
            byPayee[payeeKey(context, *file)].append(file);
    }
    QList<PayeeBills> groups;
    for (auto group = byPayee.cbegin(); group != byPayee.cend(); ++group) {
        if (group.value().size() >= 2)
            groups.append({group.key(), group.value()});
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto &a, const auto &b) { return inPlainOrder(a.first, b.first); });
    return groups;
}

Insight::Row dueRow(const Context &context, const DuePaper &paper)
{
    return {.title = payeeKey(context, *paper.file),
            .detail = u"Due "_s + context.when(paper.due),
            .value = paper.file->details->amount.value_or(QString()),
            .date = paper.due,
            .urgent = paper.days <= 3,
            .files = {paper.file->url}};
}

// " · 12% more than last time", " · the same as last time", or nothing when the two bills can't be compared.
QString comparison(const KeyDetails &latest, const KeyDetails &previous)
{
    if (!latest.value || !previous.value || *previous.value <= 0 || latest.currency != previous.currency)
        return {};
    const double change = (*latest.value - *previous.value) / *previous.value;
    if (std::abs(change) < 0.005)
        return u" · the same as last time"_s;
    return u" · "_s + percent(std::abs(change)) + (change > 0 ? u" more"_s : u" less"_s) + u" than last time"_s;
}

Insight::Row payeeRow(const QString &payeeName, QList<const InsightFile *> bills)
{
    std::stable_sort(bills.begin(), bills.end(),
                     [](const InsightFile *a, const InsightFile *b) { return billDate(*a) > billDate(*b); });
    const KeyDetails &latest = *bills[0]->details;
    QList<FileUrl> files;
    for (const InsightFile *bill : bills)
        files.append(bill->url);
    return {.title = payeeName,
            .detail = plural(bills.size(), u"bill"_s, u"bills"_s) + comparison(latest, *bills[1]->details),
            .value = latest.amount.value_or(QString()),
            .date = billDate(*bills[0]),
            .files = files};
}

// The sum of the upcoming papers when every one has an amount and they share one currency; else how many there are.
QString upcomingFigure(const QList<DuePaper> &upcoming)
{
    QSet<QString> currencies;
    bool allValued = true;
    double sum = 0;
    for (const DuePaper &paper : upcoming) {
        const KeyDetails &details = *paper.file->details;
        if (details.currency)
            currencies.insert(*details.currency);
        if (details.value)
            sum += *details.value;
        else
            allValued = false;
    }
    if (!upcoming.isEmpty() && allValued && currencies.size() == 1)
        return money(sum, *currencies.cbegin());
    return QString::number(upcoming.size());
}

QString summary(const Context &context, const QList<DuePaper> &upcoming, qsizetype payeeCount)
{
    if (upcoming.isEmpty()) {
        return plural(payeeCount, u"bill comes"_s, u"bills come"_s) +
               u" back regularly; how each compares with the last is inside."_s;
    }
    const DuePaper &next = upcoming.first();
    QString line = u"Next: "_s + payeeKey(context, *next.file);
    if (next.file->details->amount)
        line += u", "_s + *next.file->details->amount;
    return line + u", due "_s + context.when(next.due) + u"."_s;
}

} // namespace

std::optional<Insight> bills(const Context &context)
{
    const QList<const InsightFile *> papers =
        context.of({FileCategory::invoice, FileCategory::bankStatement, FileCategory::taxDocument});
    const QList<DuePaper> soon = dueSoon(context, papers);
    const QList<PayeeBills> payees = recurringPayees(context, papers);
    if (soon.isEmpty() && payees.isEmpty())
        return std::nullopt;

    QList<DuePaper> upcoming;
    qsizetype fortnight = 0;
    bool pressing = false;
    for (const DuePaper &paper : soon) {
        if (paper.days <= 14)
            ++fortnight;
        if (paper.days >= 0)
            upcoming.append(paper);
        pressing = pressing || paper.days <= 3;
    }

    Insight card{.kind = InsightKind::bills};
    if (!soon.isEmpty()) {
        Insight::Section section{u"Due soon"_s, u"the next 30 days"_s, {}};
        for (const DuePaper &paper : soon) {
            section.rows.append(dueRow(context, paper));
            card.files.append(paper.file->url);
        }
        card.sections.append(section);
    }
    if (!payees.isEmpty()) {
        Insight::Section section{u"Bills that come back"_s, u"latest first"_s, {}};
        for (const auto &[name, files] : payees) {
            section.rows.append(payeeRow(name, files));
            for (const InsightFile *file : files)
                card.files.append(file->url);
        }
        std::stable_sort(section.rows.begin(), section.rows.end(),
                         [](const Insight::Row &a, const Insight::Row &b) { return a.date > b.date; });
        card.sections.append(section);
    }

    card.figure = QString::number(fortnight);
    card.figureLabel = fortnight == 1 ? u"bill due in the next two weeks"_s : u"bills due in the next two weeks"_s;
    card.line = summary(context, upcoming, payees.size());
    if (fortnight > 0)
        card.relevance = pressing ? 1.3 : 1.0;
    else
        card.relevance = soon.isEmpty() ? 0.5 : 0.7;
    return with(card,
                {{upcomingFigure(upcoming), u"due in the next 30 days"_s},
                 {QString::number(payees.size()), payees.size() == 1 ? u"bill comes back"_s : u"bills come back"_s}});
}

} // namespace pellam::Insights
