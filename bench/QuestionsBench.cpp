// A question asked over 20,000 indexed items, the most the index holds, with a model server of our own that answers
// at once: the related files, five readings through the warm content cache, the passages and the figure check.
// p95 under 100 ms. The watchdog looks every millisecond here, so that its pause does not stand for the work.
#include "LanguageModel/AppleIntelligence.h"
#include "Search/FileQuestions.h"
#include "Support/AsyncTest.h"
#include "Support/ScriptedModelServer.h"
#include "Support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Large enough to fill the index. The corpus is built once, so this number costs set-up time as
// well as time per question.
constexpr int itemCount = 20'000;
// Ten runs of six questions give 60 timings, and the p95 is read from those.
constexpr int runsPerQuestion = 10;
// Shown as a counter beside the p95 for comparison; nothing here fails when a run goes over it.
constexpr double budgetMs = 100;
constexpr Streamed::Limits limits{20s, 6s, 1ms};

// With 150 draws from 35 words, a given word is missing from a text only about 13 times in 1,000,
// so nearly the whole index competes for a question's words.
const QStringList vocabulary{
    u"invoice"_s,  u"receipt"_s, u"budget"_s,   u"forecast"_s, u"quarterly"_s,   u"meeting"_s,   u"notes"_s,
    u"contract"_s, u"lease"_s,   u"passport"_s, u"tax"_s,      u"return"_s,      u"holiday"_s,   u"beach"_s,
    u"dog"_s,      u"garden"_s,  u"report"_s,   u"summary"_s,  u"payment"_s,     u"insurance"_s, u"policy"_s,
    u"project"_s,  u"design"_s,  u"draft"_s,    u"final"_s,    u"electricity"_s, u"water"_s,     u"phone"_s,
    u"train"_s,    u"flight"_s,  u"hotel"_s,    u"booking"_s,  u"salary"_s,      u"payslip"_s,   u"school"_s,
};

// Each question holds at least two words of the vocabulary, so it has real candidates to sort out.
const QStringList questions{
    u"how much was the electricity invoice?"_s, u"what did the hotel booking cost"_s,
    u"when is the insurance payment due?"_s,    u"which contract has the lease"_s,
    u"what is my salary on the payslip"_s,      u"did the flight booking include a train?"_s,
};

// Draws with repeats. The raw generator is reduced by remainder because the standard fixes the
// output of mt19937 but not that of its distributions: one seed gives the same words with any
// standard library.
QString words(std::mt19937 &random, int count)
{
    QStringList picked;
    for (int index = 0; index < count; ++index)
        picked.append(vocabulary[int(random() % vocabulary.size())]);
    return picked.join(u' ');
}

// The items' ids are paths inside `folder`, so the files have to stay as long as questions are
// asked.
struct Corpus
{
    test::TempFolder folder;
    MeaningSearch search;
    QList<SearchItem> items;
};

// Every item is a real text file, so that a question reads it as the application does.
Corpus &corpus()
{
    // The seed is fixed and the draws are made in a fixed order (text, name, summary); reordering
    // them yields another corpus, whose figures can't be compared with earlier ones.
    static Corpus *made = [] {
        auto *built = new Corpus;
        std::mt19937 random(20240215);
        for (int index = 0; index < itemCount; ++index) {
            // The index makes the figure differ from item to item: item 7 ends in "total 7.50
            // EUR".
            const QString text = words(random, 150) + u" total %1.50 EUR"_s.arg(index);
            // Two words give only 1,225 different pairs, so the index is what keeps 20,000 file
            // names apart.
            const QString path = built->folder.write(u"%1 %2.txt"_s.arg(words(random, 2)).arg(index), text.toUtf8());
            SearchItem item{.id = FileUrl::fromPath(path), .summary = words(random, 5), .text = text};
            // Taken from the item itself, so its other fields are filled first.
            item.vector = built->search.meaning(item);
            built->items.append(item);
        }
        // Runs once over the finished list, before any timing.
        built->search.prepare(built->items);
        return built;
    }();
    return *made;
}

// Sorts the caller's timings in place and needs at least one, since `at` throws on an empty
// vector.
void report(benchmark::State &state, std::vector<double> &times)
{
    std::sort(times.begin(), times.end());
    // With 60 timings the position is 57, the third largest, so two slow outliers don't move the
    // figure.
    state.counters["p95_ms"] = times.at(size_t(double(times.size()) * 0.95));
    state.counters["median_ms"] = times.at(times.size() / 2);
    state.counters["budget_ms"] = budgetMs;
    state.counters["items"] = itemCount;
}

// The server is local to this function: the model is pointed at it before the first question and
// away from it before it goes.
void askOverTheIndex(benchmark::State &state)
{
    Corpus &all = corpus();
    test::ScriptedModelServer server;
    server.setDefault(test::ScriptedModelServer::Reply::stream({u"{\"answer\": \"It was paid.\", \"files\": [1]}"_s}));
    test::await(AppleIntelligence::setServer(server.url().toString()));
    // One untimed pass fills the caches. Without it, six cold questions among 60 timings could
    // take positions 54 to 59 and so decide the p95 at position 57.
    for (const QString &question : questions)
        benchmark::DoNotOptimize(test::await(FileQuestions::ask(question, all.items, all.search, limits)));
    std::vector<double> times;
    for (auto _ : state) {
        for (int run = 0; run < runsPerQuestion; ++run) {
            for (const QString &question : questions) {
                QElapsedTimer timer;
                timer.start();
                // The time runs until the awaited answer is complete, not just until the question
                // has been handed over.
                benchmark::DoNotOptimize(test::await(FileQuestions::ask(question, all.items, all.search, limits)));
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    // Must come before `server` is destroyed at the end of the function, or the setting would
    // outlive the address it names.
    test::await(AppleIntelligence::setServer({}));
    report(state, times);
}

// The related files alone: the part of a question that grows with the index.
void relatedFiles(benchmark::State &state)
{
    Corpus &all = corpus();
    std::vector<double> times;
    for (auto _ : state) {
        for (int run = 0; run < runsPerQuestion; ++run) {
            for (const QString &question : questions) {
                QElapsedTimer timer;
                timer.start();
                benchmark::DoNotOptimize(all.search.related(all.items, question, QDateTime::currentDateTime(), 5));
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    report(state, times);
}

} // namespace

// One iteration, because the functions repeat the work themselves and keep their own timings; the
// library's figure is the total of all 60.
BENCHMARK(relatedFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(askOverTheIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Builds the corpus up front, once the application object exists, so the first benchmark
    // doesn't seem to hang while files are written.
    corpus();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
