// The spending card: the payments in the most common currency, summed by month over the past year.
#include "Insights/SpendingInsight.h"

#include "Insights/DayLine.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// A receipt or invoice is a payment when its key details carry an amount and its currency.
bool isPayment(const InsightFile &file)
{
    return file.details && file.details->value && file.details->currency;
}

// The currency most payments are in; between equally common ones, the code first in text order, so the card does not
// change currency from one run to the next.
QString cardCurrency(const QList<const InsightFile *> &receipts)
{
    QHash<QString, qsizetype> counts;
    for (const InsightFile *file : receipts) {
        if (isPayment(*file))
            ++counts[*file->details->currency];
    }
    QString best;
    qsizetype most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > most || (count.value() == most && inPlainOrder(count.key(), best))) {
            best = count.key();
            most = count.value();
        }
    }
    return best;
}

QDateTime paymentDate(const InsightFile &file)
{
    return file.details->date.value_or(file.date);
}

double paid(const InsightFile &file)
{
    return file.details->value.value_or(0);
}

// The payee paid most in all; between equal totals, the name first in text order; none when no payment names one.
std::optional<QString> topPayee(const Context &context, const QList<const InsightFile *> &payments)
{
    QHash<QString, double> totals;
    for (const InsightFile *file : payments) {
        if (const std::optional<QString> name = context.payee(file->details->vendor))
            totals[*name] += paid(*file);
    }
    std::optional<QString> top;
    double most = 0;
    for (auto total = totals.cbegin(); total != totals.cend(); ++total) {
        if (!top || total.value() > most || (total.value() == most && inPlainOrder(total.key(), *top))) {
            top = total.key();
            most = total.value();
        }
    }
    return top;
}

} // namespace

std::optional<Insight> spending(const Context &context)
{
    const QList<const InsightFile *> receipts = context.of({FileCategory::receipt, FileCategory::invoice});
    if (std::count_if(receipts.cbegin(), receipts.cend(), [](const InsightFile *file) { return isPayment(*file); }) <=
        2)
        return std::nullopt;
    const QString currency = cardCurrency(receipts);
    QList<const InsightFile *> counted; // the payments in the card's currency
    for (const InsightFile *file : receipts) {
        if (isPayment(*file) && *file->details->currency == currency)
            counted.append(file);
    }

    const QList<Insight::Month> series = context.months(counted, paymentDate, paid);
    const double thisMonth = series.isEmpty() ? 0 : series.last().value;
    const double lastMonth = series.size() < 2 ? 0 : series[series.size() - 2].value;
    double yearTotal = 0;
    for (const Insight::Month &month : series)
        yearTotal += month.value;

    // Payments dated after today count in the year too: the series runs to the end of this month.
    const QDateTime yearStart = series.isEmpty() ? QDateTime() : series.first().start;
    const DayLine monthAgo(context, -30);
    qsizetype inYear = 0;
    bool recent = false;
    Insight card{.kind = InsightKind::spending};
    for (const InsightFile *file : counted) {
        const QDateTime date = paymentDate(*file);
        if (series.isEmpty() || date >= yearStart)
            ++inYear;
        recent = recent || monthAgo.reaches(date);
        card.files.append(file->url);
    }

    const std::optional<QString> top = topPayee(context, counted);
    card.line = money(yearTotal, currency) + u" across "_s + plural(inYear, u"payment"_s, u"payments"_s) +
                u" in the past year"_s + (top ? u"; most to "_s + *top + u"."_s : u"."_s);
    QList<std::pair<QString, QString>> minis{{money(lastMonth, currency), u"last month"_s}};
    if (thisMonth != 0) {
        card.figure = money(thisMonth, currency);
        card.figureLabel = u"spent this month"_s;
        minis.append({money(yearTotal, currency), u"past 12 months"_s});
    } else {
        card.figure = money(yearTotal, currency);
        card.figureLabel = u"spent in the past 12 months"_s;
        minis.append({money(0, currency), u"this month"_s});
    }
    card.relevance = (recent ? 0.7 : 0.5) + std::min(double(counted.size()) / 200, 0.2);
    card.months = series;
    card.monthUnit = Insight::MonthUnit::inMoney(currency);
    return with(card, minis);
}

} // namespace pellam::Insights
