// Ranking a typed search over 20,000 prepared items, the most the index holds: the search by meaning (p95 under
// 50 ms) and the plain search (p95 under 20 ms), over a mix of searches: words, kinds, themes, spans, paper words and
// words that only meaning can answer.
#include "Search/MeaningSearch.h"
#include "Search/QueryReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include <sys/resource.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int itemCount = 20'000;
// Twenty runs of twelve searches give 240 timings for each benchmark.
constexpr int runsPerSearch = 20;
constexpr double rankBudgetMs = 50;
constexpr double classicBudgetMs = 20;

// A fixed clock for the item dates, the search and the query reader alike. "Last month" is January
// 2024 on whichever day the benchmark runs, so the same items match.
const QDateTime now(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC);

// Made on the first call rather than during static initialisation, and shared by the search and
// the query reader so that both take days and language alike.
const LocalCalendar &calendar()
{
    static const LocalCalendar made(u"Europe/Berlin"_s, u"en_GB"_s);
    return made;
}

const QStringList vocabulary{
    u"invoice"_s,  u"receipt"_s, u"budget"_s,   u"forecast"_s, u"quarterly"_s,   u"meeting"_s,   u"notes"_s,
    u"contract"_s, u"lease"_s,   u"passport"_s, u"tax"_s,      u"return"_s,      u"holiday"_s,   u"beach"_s,
    u"dog"_s,      u"garden"_s,  u"report"_s,   u"summary"_s,  u"payment"_s,     u"insurance"_s, u"policy"_s,
    u"project"_s,  u"design"_s,  u"draft"_s,    u"final"_s,    u"electricity"_s, u"water"_s,     u"phone"_s,
    u"train"_s,    u"flight"_s,  u"hotel"_s,    u"booking"_s,  u"salary"_s,      u"payslip"_s,   u"school"_s,
    u"lecture"_s,  u"recipe"_s,  u"pizza"_s,    u"family"_s,   u"birthday"_s,    u"concert"_s,   u"guitar"_s,
};
// The empty entry leaves about one item in six without a folder.
const QStringList folders{
    u""_s, u"Finance"_s, u"Documents/Work"_s, u"Images/Pets & animals"_s, u"Travel/2023"_s, u"Old files"_s};
// The length matters to `makeItem`, which draws the second label with a written-out 7: change both
// together.
const QStringList pictureLabels{u"dog"_s, u"grass"_s, u"beach"_s, u"sky"_s, u"food"_s, u"pizza"_s, u"people"_s};

// Repeats are possible. Taking the remainder of the raw generator keeps the words the same for one
// seed across standard libraries, which the standard's distributions don't promise.
QString words(std::mt19937 &random, int count)
{
    QStringList picked;
    for (int index = 0; index < count; ++index)
        picked.append(vocabulary[int(random() % vocabulary.size())]);
    return picked.join(u' ');
}

// Builds one item from the shared generator. The order and number of draws are part of the corpus:
// one more draw here changes this item's later fields and all items after it. The index in the
// name keeps the ids unique, dates fall within the three years before `now`, and every tenth item,
// 2,000 in all, is tagged Red.
SearchItem makeItem(int index, std::mt19937 &random, MeaningSearch &search)
{
    const FileCategory kind = FileCategory::allCases()[random() % FileCategory::count];
    const QString extension = kind == FileCategory::photo ? u"jpg"_s : u"pdf"_s;
    SearchItem item{
        .id = FileUrl::fromPath(u"/home/me/Downloads/%1 %2.%3"_s.arg(words(random, 3)).arg(index).arg(extension)),
        .summary = words(random, 6),
        .category = kind,
        .date = now.addSecs(-qint64(random() % (3 * 365 * 86400))),
        .folder = folders[int(random() % folders.size())],
        .text = words(random, 170).left(SearchItem::keptText),
        .tags = index % 10 == 0 ? QStringList{u"Red"_s} : QStringList{},
        .modified = now,
        .size = 1000 + index,
    };
    // Photos alone get labels and faces. The two labels may be the same, and a photo with no faces
    // keeps a largest face of 0, so the two fields agree.
    if (kind == FileCategory::photo) {
        item.labels = {pictureLabels[int(random() % pictureLabels.size())], pictureLabels[int(random() % 7)]};
        item.faces = int(random() % 3);
        item.largestFace = item.faces ? 0.05 : 0;
    }
    // Two pieces with different starts, so that spoken words are part of the ranking work too.
    if (kind == FileCategory::audio)
        item.spoken = QList<SpokenPiece>{{0, words(random, 20)}, {95, words(random, 20)}};
    // Last, because it is computed from the item: a field set after this line could not be
    // reflected in the vector.
    item.vector = search.meaning(item);
    return item;
}

// The search gets the fixed clock as a function, so it never reads the real time through it.
struct Corpus
{
    MeaningSearch search{SentenceEmbedder::english(), calendar(), [] { return now; }};
    QList<SearchItem> items;
    QSet<FileUrl> contentMatches;
};

Corpus &corpus()
{
    // Built on the first call and never deleted, so no destructor of the corpus runs at exit,
    // after the application object in `main` has gone.
    static Corpus *made = [] {
        auto *built = new Corpus;
        std::mt19937 random(20240215);
        for (int index = 0; index < itemCount; ++index)
            built->items.append(makeItem(index, random, built->search));
        // Every fortieth item, 500 ids in all, is handed to both rankings as already matched by
        // content.
        for (int index = 0; index < itemCount; index += 40)
            built->contentMatches.insert(built->items[index].id);
        // Needs the complete list, so it follows the loop; its cost stays out of the timings.
        built->search.prepare(built->items);
        return built;
    }();
    return *made;
}

// "unheardof" occurs in no generated item, so that search can't be settled by finding the word.
const QStringList searches{
    u"budget forecast"_s,
    u"receipts from last month"_s,
    u"dog photos"_s,
    u"passport"_s,
    u"quarterly forecasts"_s,
    u"tax return 2023"_s,
    u"pdf contract"_s,
    u"holiday beach"_s,
    u"invoice"_s,
    u"this year"_s,
    u"unheardof words"_s,
    u"guitar concert march"_s,
};

// Processor time of the whole process, every thread: on a busy machine the wall-clock figures wait for processors,
// this one does not.
double processMs()
{
    // User and system time are added, seconds and microseconds apart: 2.5 s of user and 0.25 s of
    // system time give 2,750 ms. Child processes are not counted.
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
}

// Sorts `times` in place and needs at least one entry. `processorMs` is the total over all
// searches.
void report(benchmark::State &state, std::vector<double> &times, double budget, double processorMs)
{
    std::sort(times.begin(), times.end());
    // With 240 timings this is position 228, which leaves eleven slower searches above it.
    const double p95 = times.at(size_t(double(times.size()) * 0.95));
    state.counters["p95_ms"] = p95;
    state.counters["median_ms"] = times.at(times.size() / 2);
    state.counters["budget_ms"] = budget;
    state.counters["items"] = itemCount;
    // An average, not a percentile. It can exceed the median wall-clock time when a search runs on
    // several threads.
    state.counters["processor_ms_per_search"] = processorMs / double(times.size());
}

// The texts are read into queries before the clock starts, so the figure holds the ranking alone.
void rankByMeaning(benchmark::State &state)
{
    Corpus &all = corpus();
    QList<SearchQuery> queries;
    for (const QString &text : searches)
        queries.append(QueryReader::read(text, now, calendar()));
    std::vector<double> times;
    const double processorStart = processMs();
    for (auto _ : state) {
        for (int run = 0; run < runsPerSearch; ++run) {
            for (const SearchQuery &query : queries) {
                QElapsedTimer timer;
                timer.start();
                benchmark::DoNotOptimize(all.search.rank(all.items, query, all.contentMatches, 60));
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    // The processor time is taken as an argument, before `report` starts sorting, so the sort
    // isn't charged to the searches.
    report(state, times, rankBudgetMs, processMs() - processorStart);
}

// Takes the raw text, unlike `rankByMeaning`: whatever `classic` does to read it is inside the
// timing.
void rankPlainly(benchmark::State &state)
{
    Corpus &all = corpus();
    std::vector<double> times;
    const double processorStart = processMs();
    for (auto _ : state) {
        for (int run = 0; run < runsPerSearch; ++run) {
            for (const QString &text : searches) {
                QElapsedTimer timer;
                timer.start();
                benchmark::DoNotOptimize(all.search.classic(all.items, text, all.contentMatches, 200));
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    report(state, times, classicBudgetMs, processMs() - processorStart);
}

} // namespace

// One iteration suffices, since the function makes its own 240 timings; more would only lengthen
// the run.
BENCHMARK(rankByMeaning)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(rankPlainly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Built before the benchmarks start, so that neither of them carries the set-up in its run.
    corpus();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
