// Naming 10,000 and 100,000 small text notes through the engine, each note a file of its own to the content cache,
// whose capacity the larger folder passes. Reports the cost of a file for each count, their ratio, and the process's
// resident size from the capacity on, which should stay flat.
#include "MixedFiles.h"
#include "Naming/Pellamer.h"
#include "Reading/ContentCache.h"
#include "Spread.h"
#include "Support/AsyncTest.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int smallCount = 10000;
constexpr int largeCount = 100000;
constexpr int smallRounds = 3;
constexpr int perFolder = 1000;
constexpr int block = 10000; // the large run is timed, and its resident size taken, in blocks of this many files
constexpr int lanes = 2;     // as FirstAnswerBench: the reading lanes of a computer that is easy-going
constexpr double wantedRatio = 1.2;

// One note a second, oldest first, as files arrive: each new note is the cache's newest entry. The notes lie in
// folders of `perFolder`, so that whatever the engine does per folder costs the same at every count.
const QList<FileUrl> &notes()
{
    static QTemporaryDir folder;
    static const QList<FileUrl> made = [] {
        const QDateTime first = QDateTime::currentDateTime().addSecs(-600 - largeCount);
        QList<FileUrl> urls;
        urls.reserve(largeCount);
        for (int i = 0; i < largeCount; ++i) {
            const QString inside = folder.filePath(u"notes-%1"_s.arg(i / perFolder, 3, 10, QChar(u'0')));
            if (i % perFolder == 0)
                QDir().mkpath(inside);
            const QString path = u"%1/note-%2.txt"_s.arg(inside).arg(i, 6, 10, QChar(u'0'));
            bench::writeFile(
                path,
                u"Call the plumber about the kitchen sink, job %1.\nBudget 120 EUR, Tuesday.\n"_s.arg(i).toUtf8());
            QFile(path).setFileTime(first.addSecs(i), QFileDevice::FileModificationTime);
            urls.append(FileUrl::fromPath(path));
        }
        return urls;
    }();
    return made;
}

// One lane: takes the next note until none is left; each note's folder is the watched one.
QCoro::Task<> lane(const Pellamer &engine, const QList<FileUrl> &urls, std::atomic<int> &next)
{
    for (int i = next++; i < urls.size(); i = next++)
        benchmark::DoNotOptimize(co_await engine.firstAnswer(urls[i], urls[i].parent(), 60.0));
}

QCoro::Task<> nameAll(const Pellamer &engine, QList<FileUrl> urls)
{
    std::atomic<int> next = 0;
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < lanes; ++i)
        running.push_back(lane(engine, urls, next));
    for (QCoro::Task<> &task : running)
        co_await task;
}

// Milliseconds a file for naming `urls`.
double msPerFile(const Pellamer &engine, const QList<FileUrl> &urls)
{
    QElapsedTimer timer;
    timer.start();
    test::await(nameAll(engine, urls));
    return double(timer.nsecsElapsed()) / 1e6 / double(urls.size());
}

double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void contentCache(benchmark::State &state)
{
    const QList<FileUrl> &urls = notes();
    const Pellamer engine{PellamSettings(), Lessons()};
    const qsizetype capacity = ContentCache::Tuning{}.capacity;
    for (auto _ : state) {
        // No cache file: saves wait for a pause in the keeps, which a run of naming never makes.
        std::vector<double> small;
        for (int round = 0; round < smallRounds; ++round) {
            ContentCache::shared().use(std::nullopt);
            small.push_back(msPerFile(engine, urls.first(smallCount)));
        }

        ContentCache::shared().use(std::nullopt);
        std::vector<double> blocks;
        std::vector<double> resident;
        for (int start = 0; start < largeCount; start += block) {
            blocks.push_back(msPerFile(engine, urls.mid(start, block)));
            if (start + block >= capacity)
                resident.push_back(residentMegabytes());
        }
        double large = 0;
        for (double each : blocks)
            large += each / double(blocks.size());

        const Spread smallSpread = spreadOf(small);
        const Spread blockSpread = spreadOf(blocks);
        const Spread residentSpread = spreadOf(resident);
        std::printf("naming %d notes: %.3f ms a file (min %.3f, median %.3f, max %.3f over %d rounds)\n", smallCount,
                    smallSpread.median, smallSpread.min, smallSpread.median, smallSpread.max, smallRounds);
        std::printf("naming %d notes: %.3f ms a file (blocks of %d: min %.3f, median %.3f, max %.3f; last %.3f)\n",
                    largeCount, large, block, blockSpread.min, blockSpread.median, blockSpread.max, blocks.back());
        std::printf("cost of a file at %d over at %d: %.2fx (wanted: <= %.1fx)\n", largeCount, smallCount,
                    large / smallSpread.median, wantedRatio);
        std::printf("resident size from the capacity (%lld entries) on: %.0f MB to %.0f MB, last %.0f MB (wanted: "
                    "flat); peak %.0f MB; cache entries at the end %lld\n",
                    qlonglong(capacity), residentSpread.min, residentSpread.max, resident.back(), peakMegabytes(),
                    qlonglong(ContentCache::shared().count()));
        state.counters["ms a file 10k"] = smallSpread.median;
        state.counters["ms a file 100k"] = large;
        state.counters["ratio"] = large / smallSpread.median;
        state.counters["peak MB"] = peakMegabytes();
    }
}

} // namespace

BENCHMARK(contentCache)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
