// Judging the category of 10,000 texts of 6,000 characters on one core: papers of the nine categories, letters and
// prose in eight languages and scripts, as PDFs and as photographed pages.
#include "Records/ContentType.h"
#include "Understanding/CategoryJudgement.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <random>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int textCount = 10000;
// Counted in QChars, as QString does, so a text outside ASCII takes more than 6,000 bytes in
// UTF-8.
constexpr qsizetype textCharacters = 6000;

// A recipe for samples: every sample made from one kind shares its head and word list and differs
// in the words drawn.
struct Kind
{
    // Decides the content type and, when it is "jpg", also marks the sample as a photographed
    // page.
    QString extension;
    QString head;      // the first lines, which carry the paper's signs
    QStringList words; // the words the rest of the text is made of
};

QStringList wordsOf(const QString &text)
{
    // Splits at every single space, so a doubled space in a list would add an empty word. The
    // pieces of the literals below end in a space for the same reason: without it, two words would
    // fuse across the line break.
    return text.split(u' ');
}

const QList<Kind> &kinds()
{
    static const QStringList english = wordsOf(
        u"the of and to in for on with at by from this that your our account service please total date amount "
        "number payment period customer reference item price quantity order delivery address phone email page"_s);
    static const QStringList german = wordsOf(
        u"der die das und zu den von mit für auf ist im dem nicht ein eine als auch es an werden aus Kunde Betrag "
        "Datum Zeitraum Leistung Menge Preis Seite Anschrift Vertrag Zahlung Konto"_s);
    static const QStringList spanish = wordsOf(
        u"el la de que y en los se del las por un para con una su al lo como más pero sus cliente importe fecha "
        "artículo cantidad precio tienda caja"_s);
    static const QStringList french = wordsOf(
        u"le la les de des et en du un une pour par sur avec dans au qui que ce contrat loyer bailleur locataire "
        "montant date article durée signature"_s);
    static const QStringList russian = wordsOf(
        u"и в не на я что он с как а то все она так его но да ты к у же вы за бы по только счет сумма дата операция "
        "остаток перевод"_s);
    static const QStringList japanese = wordsOf(
        u"の に は を た が で て と し れ さ ある いる も する から な こと として い や れる など なっ ない この "
        "ため 請求 金額 合計 日付"_s);
    static const QStringList arabic =
        wordsOf(u"في من على إلى أن هذا هذه التي الذي مع عن كان بين كل بعد عند الطرف الأول الثاني المبلغ التاريخ العقد "
                "الإيجار"_s);
    // Samples are dealt from this list by position and share one random sequence, so adding,
    // removing or moving an entry changes the texts of others too.
    static const QList<Kind> made{
        {u"pdf"_s, u"Invoice\nInvoice number: 2024-118\nInvoice date: 3 May 2024\nAmount due: 120.00"_s, english},
        {u"pdf"_s, u"Rechnung\nRechnungsnummer 4711\nRechnungsdatum 03.05.2024\nZahlbar bis 17.05.2024"_s, german},
        {u"jpg"_s, u"Coffee House\nReceipt\nTOTAL 12.50\nCASH 20.00\nThank you for your purchase"_s, english},
        {u"pdf"_s, u"Supermercado Sol\nTicket de compra\nGracias por su compra\nPagado con tarjeta"_s, spanish},
        {u"pdf"_s, u"Dear Sir,\nI am writing to you about the statement of my account for the last month.\n"_s,
         english},
        {u"pdf"_s, u"請求書\n請求書番号 1234\nご請求金額 ¥5,000\nお支払期限 2024年5月31日"_s, japanese},
        {u"pdf"_s, u"Выписка по счёту\nВходящий остаток 1000\nИсходящий остаток 1200"_s, russian},
        {u"pdf"_s, u"Contrat de location\nEntre les soussignés\nLe bailleur et le locataire"_s, french},
        {u"pdf"_s, u"Jane Doe\nSummary\nWork Experience\nEducation\nSkills"_s, english},
        {u"pdf"_s, u"Lecture 4\nChapter 2: Integrals\nLearning objectives"_s, english},
        {u"pdf"_s, u"A walk by the river\nNotes from a summer holiday"_s, english},
        {u"pdf"_s, u"عقد إيجار\nالمؤجر: أحمد\nالمستأجر: محمد"_s, arabic},
    };
    return made;
}

struct Sample
{
    FileFacts facts;
    FileContent content;
};

// The head of a kind followed by lines of its words, cut at 6,000 characters.
QString textOf(const Kind &kind, std::mt19937 &random)
{
    QString text = kind.head;
    // Both ends are included, hence the minus one. A kind needs at least one word, or the range
    // would be invalid.
    std::uniform_int_distribution<qsizetype> word(0, kind.words.size() - 1);
    std::uniform_int_distribution<int> lineLength(6, 14);
    // The length is checked only between lines, so the last line may run past the limit and the
    // final cut can fall inside a word.
    while (text.size() < textCharacters) {
        text += u'\n';
        // The space goes between words only: a line of 6 words gets 5 spaces.
        for (int count = lineLength(random); count > 0; --count)
            text += kind.words[word(random)] + (count > 1 ? u" "_s : QString());
    }
    return text.left(textCharacters);
}

const QList<Sample> &samples()
{
    static const QList<Sample> made = [] {
        // A fixed seed gives the same texts on each run with the same standard library, so timings
        // can be compared. The generator carries on from sample to sample, which keeps texts of
        // one kind different.
        std::mt19937 random(20240503);
        QList<Sample> list;
        for (int at = 0; at < textCount; ++at) {
            // Takes the kinds in turn: with 12 of them, samples 2 and 14 are both the shop
            // receipt.
            const Kind &kind = kinds()[at % kinds().size()];
            Sample sample;
            sample.facts.baseName = u"document-%1"_s.arg(at);
            sample.facts.fileExtension = kind.extension;
            sample.facts.name = sample.facts.baseName + u'.' + kind.extension;
            // Only a label: nothing here writes a file at this path, and the text to judge travels
            // in the content.
            sample.facts.url = FileUrl::fromPath(u"/samples/"_s + sample.facts.name);
            sample.facts.type = ContentType::forExtension(kind.extension);
            sample.content.text = textOf(kind, random);
            sample.content.paper = kind.extension == "jpg"_L1;
            list.append(std::move(sample));
        }
        return list;
    }();
    return made;
}

// One iteration judges the whole list, so the reported time is for 10,000 texts, not one.
void judgeCategory(benchmark::State &state)
{
    const QList<Sample> &all = samples();
    for (auto _ : state)
        for (const Sample &sample : all)
            benchmark::DoNotOptimize(Classifier::judge(sample.facts, sample.content));
    // Adds a rate in texts per second: 5 iterations count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * all.size());
}

} // namespace

BENCHMARK(judgeCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Builds the texts before any benchmark starts. The list is static, so repeated calls of the
    // benchmark function reuse it.
    samples();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
