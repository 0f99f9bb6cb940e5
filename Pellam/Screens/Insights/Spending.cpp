/*
 * Reads payments out of receipts and invoices, then works out the figures, payees and months shown
 * for them. Collecting is the one step that waits on anything; the rest recompute their result
 * from the list they are given. The hero figures, payees and ledger add up values without looking
 * at the payments' currency, so the caller must narrow the list to one currency first. The hero
 * and the ledger share one month key, which puts a payment in the same month in both.
 */
#include "Screens/Insights/Spending.h"

#include "Insights/Payee.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"
#include "Naming/NameBuilder.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pellam::Spending {

using namespace Qt::Literals::StringLiterals;

namespace {

// The month key of an instant: its month's first moment, else the instant itself.
QDateTime monthKey(const QDateTime &date, const Insights::Calendar &calendar)
{
    // The fallback gives a date without a known month start a group of its own instead of dropping
    // its payment.
    return calendar.startOfMonth(date).value_or(date);
}

} // namespace

QString vendorFromName(const QString &name)
{
    // The currency sign is required: "Acme €1,200.50" becomes "Acme", while a bare "1200" stays in
    // the name.
    static const QRegularExpression amount(u"\\s*[₹$€£¥]\\s?[\\d,]+(\\.\\d+)?"_s);
    static const QRegularExpression label(u"^(Billed to|From|To)\\s*[-–:]\\s*"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    // A name whose sole dot comes first, or that has none, is kept whole. The label pattern
    // matches at the very start, so whatever stands before the label has to be gone by then. "From
    // - Acme €20.pdf" loses ".pdf", then " €20", then "From - ", leaving "Acme".
    const qsizetype dot = name.lastIndexOf(u'.');
    QString text = dot > 0 ? name.left(dot) : name;
    text = NameBuilder::withoutStamp(text);
    text.remove(amount);
    text.remove(label);
    return Insights::trimmedOfBlanks(text);
}

QCoro::Task<QList<Payment>> collect(Sources sources)
{
    const SearchItemList items = co_await sources.items();
    const QHash<QString, QString> proposed = sources.proposedNames();
    QList<Payment> payments;
    for (const SearchItem &item : items) {
        // Tested before the details are awaited, so other kinds of paper cost no read.
        if (!item.category || (*item.category != FileCategory::invoice && *item.category != FileCategory::receipt))
            continue;
        const KeyDetails details = co_await sources.details(item.id);
        if (!details.amount || !details.value || !details.currency)
            continue;
        // An invoice naming the user as vendor is money coming in, not a payment. Receipts are not
        // tested for this. The vendor is lowered because the set holds lower case names.
        if (*item.category == FileCategory::invoice && details.vendor &&
            sources.billingNames().contains(details.vendor->toLower()))
            continue;
        const QString name = proposed.value(item.id.path(), item.id.fileName());
        // The name serves twice: it is shown, and it supplies the vendor when the details give no
        // payee. A paper without a printed date takes its item's date, so it still falls into some
        // month.
        payments.append(Payment{
            .file = item.id,
            .name = name,
            .vendor = Insights::payee(details.vendor).value_or(vendorFromName(name)),
            .amount = *details.amount,
            .value = *details.value,
            .currency = *details.currency,
            .date = details.date.value_or(item.date),
        });
    }
    std::stable_sort(payments.begin(), payments.end(),
                     [](const Payment &a, const Payment &b) { return a.date > b.date; });
    co_return payments;
}

QStringList currencies(const QList<Payment> &payments)
{
    // The hash has no order of its own, so the list keeps the order of first appearance, which the
    // stable sort then preserves among equal counts.
    QStringList codes;
    QHash<QString, int> counts;
    for (const Payment &payment : payments) {
        if (!counts.contains(payment.currency))
            codes.append(payment.currency);
        ++counts[payment.currency];
    }
    std::stable_sort(codes.begin(), codes.end(),
                     [&](const QString &a, const QString &b) { return counts.value(a) > counts.value(b); });
    return codes;
}

Hero hero(const QList<Payment> &payments, const QString &currency, const QDateTime &now,
          const Insights::Calendar &calendar)
{
    Hero made;
    const QDateTime thisMonth = monthKey(now, calendar);
    // Eleven months back plus the current one make twelve: in March the window starts with April
    // of the year before. A payment dated after this month is added to the totals, but no column
    // reads it.
    const QDateTime from = calendar.addingMonths(thisMonth, -11).value_or(now);
    QHash<QDateTime, double> totals;
    for (const Payment &payment : payments)
        if (payment.date >= from)
            totals[monthKey(payment.date, calendar)] += payment.value;
    for (int i = 0; i < 12; ++i)
        if (const auto start = calendar.addingMonths(from, i))
            made.months.append({*start, totals.value(*start)});
    made.thisMonth = made.months.isEmpty() ? 0 : made.months.last().value;
    const QDateTime last = calendar.addingMonths(thisMonth, -1).value_or(now);
    made.lastMonth = totals.value(last);
    qsizetype first = -1;
    qsizetype final = -1;
    qsizetype most = -1;
    // The average runs from the first to the last month with spending, quiet months between them
    // included. With 300 in January, nothing in February and 300 in March, it is 600 / 3 = 200,
    // not 600 / 12. The strict comparison lets the earliest of equal months be named as the peak.
    for (qsizetype i = 0; i < made.months.size(); ++i) {
        made.pastYear += made.months[i].value;
        if (made.months[i].value > 0) {
            first = first < 0 ? i : first;
            final = i;
        }
        if (most < 0 || made.months[i].value > made.months[most].value)
            most = i;
    }
    if (first >= 0)
        made.average = std::round(made.pastYear / double(final - first + 1));
    if (most >= 0 && made.months[most].value > 0)
        made.most = u"Most: %1, %2"_s.arg(Insights::monthName(made.months[most].start),
                                          Insights::money(made.months[most].value, currency));
    // Last month is the divisor, so a 0 there leaves the change unset. From 100 to 150 the ratio
    // is 0.5 and is told as a percentage; from 100 to 250 it is 1.5, above 1, and is told as the
    // money difference, 150. From 1000 to 1004 it is 0.004 and counts as the same.
    if (made.lastMonth != 0) {
        const double g = (made.thisMonth - made.lastMonth) / made.lastMonth;
        const double h = std::abs(g);
        const QString amount = h > 1 ? Insights::money(std::round(std::abs(made.thisMonth - made.lastMonth)), currency)
                                     : Insights::percent(h);
        const QString month = Insights::monthName(last);
        if (h < 0.005)
            made.change = Change{u"The same as %1"_s.arg(month), 0};
        else if (g > 0)
            made.change = Change{u"%1 more than %2"_s.arg(amount, month), 1};
        else
            made.change = Change{u"%1 less than %2"_s.arg(amount, month), -1};
    }
    return made;
}

QList<Vendor> vendors(const QList<Payment> &payments)
{
    QList<Vendor> all;
    QHash<QString, qsizetype> at;
    double sum = 0;
    for (const Payment &payment : payments) {
        // Payees are matched by exact spelling, so "Acme" and "ACME" are two, and an empty name is
        // a payee too. The hash holds positions because appending can move the list's elements.
        if (!at.contains(payment.vendor)) {
            at.insert(payment.vendor, all.size());
            all.append({.name = payment.vendor});
        }
        Vendor &vendor = all[at.value(payment.vendor)];
        vendor.total += payment.value;
        ++vendor.count;
        sum += payment.value;
    }
    std::stable_sort(all.begin(), all.end(), [](const Vendor &a, const Vendor &b) { return a.total > b.total; });
    const double top = all.isEmpty() ? 1 : all.first().total;
    // The floor of 1 keeps the share from dividing by zero. The sum also covers payees cut off on
    // the next line, so the listed shares can add up to less than 1. With payees at 300, 150 and
    // 150, the second has fraction 0.5 and share 0.25.
    sum = std::max(sum, 1.0);
    all = all.mid(0, vendorsShown);
    for (Vendor &vendor : all) {
        vendor.fraction = top > 0 ? vendor.total / top : 0;
        vendor.share = vendor.total / sum;
    }
    return all;
}

QList<LedgerMonth> ledger(const QList<Payment> &payments, const Insights::Calendar &calendar)
{
    QList<LedgerMonth> months;
    QHash<QDateTime, qsizetype> at;
    for (const Payment &payment : payments) {
        const QDateTime key = monthKey(payment.date, calendar);
        // A month gets an entry when its first payment turns up, so months without payments are
        // absent here, while the hero keeps them as zeros.
        if (!at.contains(key)) {
            at.insert(key, months.size());
            months.append({.start = key});
        }
        LedgerMonth &month = months[at.value(key)];
        month.payments.append(payment);
        month.total += payment.value;
    }
    std::stable_sort(months.begin(), months.end(),
                     [](const LedgerMonth &a, const LedgerMonth &b) { return a.start > b.start; });
    return months;
}

} // namespace pellam::Spending
