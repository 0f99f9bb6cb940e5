// Key details of 10,000 generated paper texts (bills, receipts, statements, payslips, tickets and policies in
// several languages) on one core; the floor is 1,000 texts per second.
#include "Understanding/DetailReader.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <random>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int paperCount = 10'000;
constexpr double floorTextsPerSecond = 1'000;

// Built on the first call, which comes from inside the timed loop, and shared by every later one,
// so its construction is paid once and not per text.
const LocalCalendar &calendar()
{
    static const LocalCalendar made(u"Europe/Berlin"_s, u"en_GB"_s);
    return made;
}

// One paper of the given kind; `pick` varies its names, numbers, dates, amounts and number of lines.
QString paper(int kind, std::mt19937 &pick)
{
    // The list must not be empty, since its size is the divisor.
    const auto any = [&pick](const QStringList &list) { return list[int(pick() % list.size())]; };
    // Both ends are included: number(1, 28) takes a remainder of 0 to 27 and adds 1. `to` must not
    // be below `from`.
    const auto number = [&pick](int from, int to) { return int(from + pick() % (to - from + 1)); };
    // Days stop at 28 so that the date exists in every month; both parts are padded, as in
    // 05/03/2024.
    const QString day = u"%1/%2/2024"_s.arg(number(1, 28), 2, 10, QChar(u'0')).arg(number(1, 12), 2, 10, QChar(u'0'));
    // Draws a day and month of its own, unpadded (5.3.2024), so it seldom matches `day`.
    const QString dotted = u"%1.%2.2024"_s.arg(number(1, 28)).arg(number(1, 12));
    // Starting the cents at 10 keeps them at two digits without padding.
    const QString amount = u"%1.%2"_s.arg(number(10, 4999)).arg(number(10, 99));
    QString items;
    // The item lines are drawn for every kind, even those that leave them out of their text, such
    // as 5 and 7 to 9.
    for (int line = number(3, 25); line > 0; --line)
        items += u"%1 x %2  %3.%4\n"_s.arg(number(1, 9))
                     .arg(any({u"Widget"_s, u"Kabel"_s, u"Papier"_s, u"Service fee"_s, u"Café"_s, u"配送料"_s}))
                     .arg(number(1, 300))
                     .arg(number(10, 99));
    switch (kind) {
    case 0:
        return any({u"Acme Traders"_s, u"Northwind Ltd"_s, u"Blue Harbour Inc."_s}) +
               u" · London\nTax Invoice\nInvoice No: INV-%1\nInvoice date: %2\n"_s.arg(number(1000, 99999)).arg(day) +
               items + u"Subtotal: £%1\nVAT £12.00\nTotal: £%1\nPayment due %2\n"_s.arg(amount, day);
    case 1:
        return u"Stadtwerke Musterstadt GmbH\nRechnung\nRechnungsnummer %1\nDatum %2\n"_s.arg(number(100, 9999))
                   .arg(dotted) +
               items + u"Netto 1.037,44 €\nGesamtbetrag 1.234,56 €\nZahlbar bis %1\n"_s.arg(dotted);
    case 2:
        return u"Électricité de Paris\nFacture n° F%1\nDate de facture : %2\n"_s.arg(number(100, 999)).arg(day) +
               items + u"Montant HT 1 028,80 €\nTotal TTC : 1 234,56 €\n"_s;
    case 3:
        return u"Supermercado Sol\nFactura número %1\nFecha %2\n"_s.arg(number(100, 999)).arg(day) + items +
               u"Total 45,90 EUR\nGracias por su compra\n"_s;
    case 4:
        return u"株式会社サンプル\n請求書\n請求書番号 %1\n発行日 2024年%2月%3日\n"_s.arg(number(100, 999))
                   .arg(number(1, 12))
                   .arg(number(1, 28)) +
               items + u"合計 ¥%1,%2\n"_s.arg(number(1, 99)).arg(number(100, 999));
    // The second group starts at 100 so that three digits follow the comma: 12 and 345 give
    // ¥12,345.
    case 5:
        return u"Uber\nThanks for riding\nTrip on %1\nTotal ₹%2\nPaid via UPI ₹%2\n"_s.arg(day, amount);
    case 6:
        return u"First National Bank\nAccount statement\nAccount number %1-%2\nStatement period %3 to %4\n"_s
                   .arg(number(1000, 9999))
                   .arg(number(1000, 9999))
                   .arg(day, day) +
               items + u"Closing balance $%1\n"_s.arg(amount);
    case 7:
        return u"ACME SOFTWARE PVT LTD\nPayslip for March 2024\nEmployee ID E%1\nBasic Rs. 45,000.00\n"_s.arg(
                   number(100, 999)) +
               u"HRA Rs. 18,000.00\nNet pay Rs. %1\nDate of issue %2\n"_s.arg(amount, day);
    case 8:
        // A place marker ends at the first character that isn't a digit, so %3A with 12 becomes
        // seat 12A.
        return u"IndiGo\nBoarding pass\nPNR: 6E%1\nBLR to DEL\nDeparture %2 14:30\nSeat %3A\n"_s.arg(number(1000, 9999))
            .arg(day)
            .arg(number(1, 40));
    default:
        return u"Sunrise Insurance\nPolicy number HLT/2024/%1\nPremium Rs. %2\nValid until %3\nRenew by %3\n"_s
            .arg(number(10000, 99999))
            .arg(amount, day);
    }
}

const QStringList &papers()
{
    // One generator with a fixed seed runs through the whole list, so papers of the same kind
    // differ while repeated runs of a build read the same texts. The kinds take turns, giving
    // 1,000 papers of each.
    static const QStringList made = [] {
        std::mt19937 pick(20240301);
        QStringList list;
        for (int at = 0; at < paperCount; ++at)
            list.append(paper(at % 10, pick));
        return list;
    }();
    return made;
}

void keyDetails(benchmark::State &state)
{
    // A fixed moment keeps the work independent of the day the benchmark runs.
    const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
    // Fetched before the loop, so that generating the texts isn't timed.
    const QStringList &texts = papers();
    for (auto _ : state)
        for (const QString &text : texts)
            benchmark::DoNotOptimize(DetailReader::read(text, u"scan.pdf"_s, now, calendar()));
    // One iteration reads the whole list, so the rate comes out in texts per second: an iteration
    // of 2 s is 5,000. The floor is only reported beside it; falling below it fails nothing.
    state.SetItemsProcessed(state.iterations() * texts.size());
    state.counters["floorTextsPerSecond"] = floorTextsPerSecond;
}

} // namespace

// Real time makes the rate count elapsed time, not processor time.
BENCHMARK(keyDetails)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
