// The spending page's figures without a window: payments read from papers, the payee taken from a name, the
// currencies, the hero's month figures and the payees paid most.
#include "Screens/Insights/Spending.h"

#include "Insights/Wording.h"

#include "Support/AsyncTest.h"
#include "Support/InLocale.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed, so that the months don't shift with the zone of the machine.
const Insights::Calendar utc(u"UTC"_s);

QDateTime on(int year, int month, int day)
{
    return {QDate(year, month, day), QTime(12, 0), QTimeZone::utc()};
}

Payment paid(const QString &vendor, double value, const QDateTime &date, const QString &currency = u"EUR"_s)
{
    // The file is named after the vendor, so two payments to one vendor share a file and differ in
    // value, date or currency.
    return {.file = FileUrl::fromPath(u"/papers/"_s + vendor + u".pdf"_s),
            .name = vendor + u".pdf"_s,
            .vendor = vendor,
            .amount = QString::number(value),
            .value = value,
            .currency = currency,
            .date = date};
}

// Papers the test holds: their items in order and what each one's details say.
struct Papers
{
    // The item and its details go under the same id, which is how collect() finds the details
    // again. The order of the calls matters, as it settles ties between equal dates.
    void add(const QString &name, FileCategory kind, const KeyDetails &found, const QDateTime &date)
    {
        SearchItem made;
        made.id = FileUrl::fromPath(u"/papers/"_s + name);
        made.category = kind;
        made.date = date;
        items.append(made);
        details.insert(made.id, found);
    }
    QList<Payment> collect()
    {
        // The functions keep a pointer to these papers, so the task has to finish before they go,
        // which await sees to. They read the members when called, so proposed and mine may be set
        // after the papers are added.
        return test::await(Spending::collect({
            .items = [this]() -> QCoro::Task<SearchItemList> { co_return SearchItemList(items); },
            .proposedNames = [this] { return proposed; },
            .details = [this](FileUrl file) -> QCoro::Task<KeyDetails> { co_return details.value(file); },
            .billingNames = [this] { return mine; },
        }));
    }

    QList<SearchItem> items;
    QHash<FileUrl, KeyDetails> details;
    // Keyed by the path as text, not by FileUrl like the details.
    QHash<QString, QString> proposed;
    // Names in lower case: "studio mori" matches the vendor "Studio Mori".
    QSet<QString> mine;
};

KeyDetails priced(const std::optional<QString> &vendor, double value, const std::optional<QString> &currency,
                  std::optional<QDateTime> date = std::nullopt)
{
    return {.vendor = vendor, .amount = QString::number(value), .value = value, .currency = currency, .date = date};
}

} // namespace

TEST(Spending, TakeThePayeeFromAName)
{
    // A date in front is dropped, and so is an amount with its sign before it, even from the
    // middle; "450 EUR" stays. From, To and "billed to" go only when a dash or colon follows, so
    // "From Studio Mori" is kept whole. A name that is nothing but an amount leaves no payee.
    const QList<std::pair<QString, QString>> cases{
        {u"Acme Hosting.pdf"_s, u"Acme Hosting"_s},
        {u"2025-03-14 Acme Hosting.pdf"_s, u"Acme Hosting"_s},
        {u"Taxi € 450.50.pdf"_s, u"Taxi"_s},
        {u"Groceries $1,204.10 and more.pdf"_s, u"Groceries and more"_s},
        {u"From - Studio Mori.pdf"_s, u"Studio Mori"_s},
        {u"billed to: Acme.pdf"_s, u"Acme"_s},
        {u"To – Lumen.pdf"_s, u"Lumen"_s},
        {u"From Studio Mori.pdf"_s, u"From Studio Mori"_s},
        {u"Taxi 450 EUR.pdf"_s, u"Taxi 450 EUR"_s},
        {u"€12.pdf"_s, QString()},
    };
    for (const auto &[name, vendor] : cases)
        EXPECT_EQ(Spending::vendorFromName(name), vendor) << name.toStdString();
}

// Receipts and invoices with an amount, value and currency become payments, newest first with ties in the items'
// order; invoices to the user's own names are left out, receipts never are.
TEST(Spending, CollectPaymentsFromPapersWithAmounts)
{
    Papers papers;
    papers.add(u"a.pdf"_s, FileCategory::receipt, priced(u"Lumen Café"_s, 4.5, u"EUR"_s), on(2026, 3, 1));
    papers.add(u"mine.pdf"_s, FileCategory::invoice, priced(u"Studio Mori"_s, 900, u"EUR"_s), on(2026, 3, 5));
    papers.add(u"mine-receipt.pdf"_s, FileCategory::receipt, priced(u"Studio Mori"_s, 20, u"EUR"_s), on(2026, 3, 4));
    papers.add(u"nocurrency.pdf"_s, FileCategory::receipt, priced(u"Acme"_s, 9, std::nullopt), on(2026, 3, 6));
    // The vendor "Invoice" isn't taken as a payee, so Taxi comes from the file's name. The paper's
    // own date, 2 February, puts it last although its item is the newest.
    papers.add(u"Taxi € 12.pdf"_s, FileCategory::invoice, priced(u"Invoice"_s, 12, u"EUR"_s, on(2026, 2, 2)),
               on(2026, 3, 9));
    papers.add(u"b.pdf"_s, FileCategory::receipt, priced(u"Kiosk"_s, 3, u"USD"_s), on(2026, 3, 1));
    papers.add(u"photo.jpg"_s, FileCategory::photo, priced(u"Acme"_s, 9, u"EUR"_s), on(2026, 3, 1));
    papers.proposed.insert(u"/papers/b.pdf"_s, u"2026-03 Kiosk.pdf"_s);
    papers.mine = {u"studio mori"_s};

    const QList<Payment> payments = papers.collect();
    QStringList seen;
    for (const Payment &payment : payments)
        seen.append(payment.name + u" | "_s + payment.vendor + u" | "_s + payment.currency);
    // Four of the seven papers remain: mine.pdf is an invoice to the user's own name,
    // nocurrency.pdf lacks a currency and photo.jpg is neither receipt nor invoice. a.pdf and
    // b.pdf share a date and stay in the order they were added.
    EXPECT_EQ(seen, (QStringList{u"mine-receipt.pdf | Studio Mori | EUR"_s, u"a.pdf | Lumen Café | EUR"_s,
                                 u"2026-03 Kiosk.pdf | Kiosk | USD"_s, u"Taxi € 12.pdf | Taxi | EUR"_s}));
    EXPECT_EQ(payments[3].date, on(2026, 2, 2)) << "the paper's date wins over the item's";
    EXPECT_EQ(payments[1].value, 4.5);
    EXPECT_EQ(Spending::currencies(payments), (QStringList{u"EUR"_s, u"USD"_s}));
    EXPECT_EQ(papers.collect(), payments) << "a second load finds the same payments";
}

TEST(Spending, WriteMoneyWithDecimalsOnlyWhenThereAreCents)
{
    // The place of the sign and the decimal mark depend on the locale, so it is fixed for the
    // exact texts below.
    const test::InLocale english(u"en_IE"_s);
    EXPECT_EQ(Insights::money(12, u"EUR"_s), u"€12"_s);
    EXPECT_EQ(Insights::money(12.5, u"EUR"_s), u"€12.50"_s);
}

// This month against the last: an amount above 100%, else a percentage; the same within half a percent; the
// average over the months from the first with spending to the last; the earliest of equal largest months.
TEST(Spending, TellThisMonthAgainstTheLast)
{
    const test::InLocale english(u"en_IE"_s);
    const QDateTime now = on(2026, 3, 20);
    struct Case
    {
        QList<Payment> payments;
        // Its number is 1 for more, -1 for less and 0 for the same. It is missing when last month
        // had no spending.
        std::optional<Spending::Change> change;
        double average;
        QString most;
    };
    // In order: 300 against 100 is 200% more, so the amount is told; 150 against 200 is 25% less;
    // exactly 100% is still a percentage; 0.2% counts as the same, and the mean of 100.1 is
    // expected as a whole 100. Then, with nothing in February, there is no change; 100 over the
    // four months from December to March makes 25, and December wins its tie with March. January
    // 2024 lies before the twelve months shown and counts for nothing.
    const QList<Case> cases{
        {{paid(u"A"_s, 300, on(2026, 3, 2)), paid(u"B"_s, 100, on(2026, 2, 2))},
         Spending::Change{u"€200 more than February"_s, 1},
         200,
         u"Most: March, €300"_s},
        {{paid(u"A"_s, 150, on(2026, 3, 2)), paid(u"B"_s, 200, on(2026, 2, 2))},
         Spending::Change{u"25% less than February"_s, -1},
         175,
         u"Most: February, €200"_s},
        {{paid(u"A"_s, 200, on(2026, 3, 2)), paid(u"B"_s, 100, on(2026, 2, 2))},
         Spending::Change{u"100% more than February"_s, 1},
         150,
         u"Most: March, €200"_s},
        {{paid(u"A"_s, 100.2, on(2026, 3, 2)), paid(u"B"_s, 100, on(2026, 2, 2))},
         Spending::Change{u"The same as February"_s, 0},
         100,
         u"Most: March, €100.20"_s},
        {{paid(u"A"_s, 50, on(2026, 3, 2)), paid(u"B"_s, 50, on(2025, 12, 2))},
         std::nullopt,
         25,
         u"Most: December, €50"_s},
        {{paid(u"A"_s, 99, on(2024, 1, 2))}, std::nullopt, 0, QString()},
    };
    for (const Case &each : cases) {
        const Spending::Hero hero = Spending::hero(each.payments, u"EUR"_s, now, utc);
        ASSERT_EQ(hero.months.size(), 12);
        EXPECT_EQ(hero.months.last().start, QDateTime(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc()));
        EXPECT_EQ(hero.change, each.change) << each.most.toStdString();
        EXPECT_EQ(hero.average, each.average) << each.most.toStdString();
        EXPECT_EQ(hero.most, each.most);
    }
    const Spending::Hero hero = Spending::hero(cases[0].payments, u"EUR"_s, now, utc);
    EXPECT_EQ(hero.thisMonth, 300);
    EXPECT_EQ(hero.lastMonth, 100);
    EXPECT_EQ(hero.pastYear, 400);
}

// The seven payees paid most, with bars against the top one and shares of everything shown; the ledger groups by
// month, newest first.
TEST(Spending, RankThePayeesAndGroupTheLedger)
{
    QList<Payment> payments;
    // V0 to V8 get 10 to 90, together 450. The further 10 to V8 in January brings its total to 100
    // and the whole to 460.
    for (int n = 0; n < 9; ++n)
        payments.append(paid(u"V%1"_s.arg(n), 10 * (n + 1), on(2026, 3, 1 + n)));
    payments.append(paid(u"V8"_s, 10, on(2026, 1, 5)));
    const QList<Spending::Vendor> vendors = Spending::vendors(payments);
    ASSERT_EQ(vendors.size(), 7);
    EXPECT_EQ(vendors[0].name, u"V8"_s);
    EXPECT_EQ(vendors[0].total, 100);
    EXPECT_EQ(vendors[0].count, 2);
    EXPECT_EQ(vendors[0].fraction, 1);
    // The share is of all 460, including V0 and V1, which fall outside the seven. The fraction is
    // of the top payee's 100, so V7's 80 gives 0.8.
    EXPECT_DOUBLE_EQ(vendors[0].share, 100.0 / 460);
    EXPECT_EQ(vendors[1].name, u"V7"_s);
    EXPECT_DOUBLE_EQ(vendors[1].fraction, 0.8);
    EXPECT_EQ(vendors[6].name, u"V2"_s);

    const QList<Spending::LedgerMonth> months = Spending::ledger(payments, utc);
    // February has no payments and so gets no group.
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].payments.size(), 9);
    EXPECT_EQ(months[0].total, 450);
    EXPECT_EQ(months[1].payments.size(), 1);
    // Without payments there is no top payee to measure against, and the list is empty.
    EXPECT_TRUE(Spending::vendors({}).isEmpty());
}
