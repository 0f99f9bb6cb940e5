// First answers for a folder of 1,000 mixed files (text-heavy PDFs, pictures with text, office files, media), with a
// cold and a warm content cache. Reports files per second, the naming share of a cold run (the warm run's time over
// the cold run's: a warm run still looks up every reading, so the share is, if anything, too high) and the
// process's peak resident size (the reader tool, a child process as in the application, not counted).
#include "MixedFiles.h"
#include "Naming/Pellamer.h"
#include "Reading/ContentCache.h"
#include "Reading/Pictures/WarmUp.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int fileCount = 1000;
constexpr int lanes = 2; // the reading lanes of a computer that is easy-going

const QTemporaryDir &folder()
{
    return bench::mixedFolder(fileCount);
}

QList<FileUrl> files()
{
    return bench::filesIn(folder());
}

// One lane: takes the next file until none is left.
QCoro::Task<> lane(const Pellamer &engine, const QList<FileUrl> &urls, const FileUrl &watched, std::atomic<int> &next)
{
    for (int i = next++; i < urls.size(); i = next++)
        benchmark::DoNotOptimize(co_await engine.firstAnswer(urls[i], watched, 60.0));
}

QCoro::Task<> answerAll(const Pellamer &engine, const QList<FileUrl> &urls, const FileUrl &watched)
{
    std::atomic<int> next = 0;
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < lanes; ++i)
        running.push_back(lane(engine, urls, watched, next));
    for (QCoro::Task<> &task : running)
        co_await task;
}

// Seconds for the whole folder.
double answerFolder(const QList<FileUrl> &urls, bool cold)
{
    if (cold)
        ContentCache::shared().use(std::nullopt);
    const Pellamer engine{PellamSettings(), Lessons()};
    QElapsedTimer timer;
    timer.start();
    test::await(answerAll(engine, urls, FileUrl::fromPath(folder().path())));
    return double(timer.nsecsElapsed()) / 1e9;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void firstAnswers(benchmark::State &state)
{
    const QList<FileUrl> urls = files();
    test::await(PictureReading::warmUp());
    double cold = 0;
    double warm = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cold += answerFolder(urls, true);
        state.ResumeTiming();
        warm += answerFolder(urls, false);
    }
    const auto runs = double(state.iterations());
    state.counters["cold files/s"] = double(urls.size()) * runs / cold;
    state.counters["warm files/s"] = double(urls.size()) * runs / warm;
    state.counters["naming share of cold"] = warm / cold;
    state.counters["peak MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(firstAnswers)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Text is read by the reader tool beside this program, as the application reads it, so the peak size is the
// engine's own.
int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
