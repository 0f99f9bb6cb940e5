// Reading totals, title-like lines and topics from paper texts of 3,000 characters, and from hostile texts of two
// sizes: the time per character must stay the same when a text grows tenfold.
#include "Understanding/Amounts.h"
#include "Understanding/TitleLines.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype paperCharacters = 3000;

// Bills, receipts and statements in several languages; the total sits at the end, after the line items.
const QStringList &papers()
{
    static const QStringList made = [] {
        const QStringList heads = {
            u"CORNER HARDWARE\nReceipt 4411\nSUBTOTAL 45.00\nTAX 3.60\n"_s,
            u"Stadtwerke Musterstadt\nRechnung Nr. 2024-117\nNetto 1.037,44 €\nMwSt. 19 % 197,12 €\n"_s,
            u"請求書\n請求書番号 1234\nお支払期限 2024年5月31日\n"_s,
            u"Facture 8812\nÉlectricité de Paris\nMontant HT 1 028,80 €\n"_s,
            u"Счёт № 55\nООО Ромашка\nНДС 20 %\n"_s,
        };
        const QStringList tails = {u"\nTOTAL $48.60\nVISA ****1234\n"_s, u"\nGesamtbetrag: 1.234,56 €\n"_s,
                                   u"\nご請求金額 ￥12,345\n"_s, u"\nNet à payer : 1 234,56 €\n"_s,
                                   u"\nИтого: 1 234,50 ₽\n"_s};
        QStringList list;
        for (int at = 0; at < heads.size(); ++at) {
            QString text = heads[at];
            for (int item = 1; text.size() < paperCharacters - tails[at].size(); ++item)
                text += u"Item %1 description of the goods  2 x 12.50  25.00\n"_s.arg(item);
            list.append(text + tails[at]);
        }
        return list;
    }();
    return made;
}

void paperTotals(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &text : papers())
            benchmark::DoNotOptimize(TextClues::totalAmount(text));
    state.SetItemsProcessed(state.iterations() * papers().size());
}

void paperTitleLines(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &text : papers())
            benchmark::DoNotOptimize(TextClues::titleLikeLines(text, 8));
    state.SetItemsProcessed(state.iterations() * papers().size());
}

// Texts built to make a backtracking reader read its input again and again.
QString hostile(int kind, qsizetype size)
{
    switch (kind) {
    case 0: // one long number after a label
        return u"Total €1"_s + u",234"_s.repeated(size / 4) + u",5,6"_s;
    case 1: // a run of commas between digits
        return u"Total $1"_s + QString(size, u',') + u"5"_s;
    case 2: // labels and currencies without numbers
        return u"Summe € "_s.repeated(size / 8);
    case 3: // one line of dashes and digits
        return u"Report - 2024 -x"_s.repeated(size / 16);
    default: // one long sentence of greetings
        return u"hi, so ok "_s.repeated(size / 10);
    }
}

void hostileText(benchmark::State &state)
{
    const QString text = hostile(int(state.range(0)), state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextClues::totalAmount(text));
        benchmark::DoNotOptimize(TextClues::titleLikeLines(text, 8));
        benchmark::DoNotOptimize(TextClues::topic(text));
        benchmark::DoNotOptimize(TextClues::appears(text, text));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(paperTotals)->Unit(benchmark::kMicrosecond);
BENCHMARK(paperTitleLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(hostileText)->ArgsProduct({{0, 1, 2, 3, 4}, {10000, 100000}})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
