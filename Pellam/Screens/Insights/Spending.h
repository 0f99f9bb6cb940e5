// What the user paid, from the receipts and invoices the application knows: the payments, and the figures, months
// and payees the spending page shows of one currency.
#pragma once

#include "Foundation/FileUrl.h"
#include "Insights/Calendar.h"
#include "Search/SearchItemList.h"
#include "Understanding/KeyDetails.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace pellam {

// One payment read from a paper; a plain value, any thread. Known by its file; equal when all fields are.
struct Payment
{
    FileUrl file;
    QString name;   // the proposed name while the file waits, else its own; extension included
    QString vendor; // may be empty
    QString amount; // as printed
    double value = 0;
    QString currency;
    QDateTime date;
    friend bool operator==(const Payment &, const Payment &) = default;
};

// Pure functions over plain values, any thread, except `collect`, which runs on the main thread. Nothing fails: a
// paper without an amount, value or currency gives no payment.
namespace Spending {

// What a load reads; called on the main thread.
struct Sources
{
    std::function<QCoro::Task<SearchItemList>()> items;
    // Path of a waiting file to the name its proposal gives it, only where the name changes.
    std::function<QHash<QString, QString>()> proposedNames;
    std::function<QCoro::Task<KeyDetails>(FileUrl)> details;
    // The user's own names, lower case.
    std::function<QSet<QString>()> billingNames;
};

// The payments of the receipts and invoices among the items, newest first (equal dates in the items' order); one
// file's details awaited at a time. Invoices to one of the user's own names are left out.
QCoro::Task<QList<Payment>> collect(Sources sources);

// Who was paid, from a file name: without extension, date stamp, signed amounts and a leading "From -" label.
QString vendorFromName(const QString &name);

// The currencies of the payments, most payments first (ties in order of first appearance).
QStringList currencies(const QList<Payment> &payments);

// A change against last month, as the hero's pill tells it.
struct Change
{
    QString text;
    int direction = 0;
    friend bool operator==(const Change &, const Change &) = default;
};

// A month of the twelve-month window.
struct Month
{
    QDateTime start;
    double value = 0;
};

// The hero card's figures of one currency's payments at `now`.
struct Hero
{
    QList<Month> months; // twelve, oldest first; the last is this month
    double thisMonth = 0;
    double lastMonth = 0;
    double pastYear = 0;
    double average = 0;           // a whole number
    std::optional<Change> change; // none when last month is 0
    QString most;                 // "Most: March, €120", or empty
};
Hero hero(const QList<Payment> &payments, const QString &currency, const QDateTime &now,
          const Insights::Calendar &calendar);

// A payee of the "Paid most to" card.
struct Vendor
{
    QString name;
    double total = 0;
    int count = 0;
    double fraction = 0; // of the top payee's total
    double share = 0;    // of all payments shown
};
// The seven payees paid most, largest total first (ties in order of first appearance).
QList<Vendor> vendors(const QList<Payment> &payments);
constexpr qsizetype vendorsShown = 7;

// The payments grouped by calendar month, newest month first, each keeping the payments' order.
struct LedgerMonth
{
    QDateTime start;
    QList<Payment> payments;
    double total = 0;
};
QList<LedgerMonth> ledger(const QList<Payment> &payments, const Insights::Calendar &calendar);

} // namespace Spending

} // namespace pellam
