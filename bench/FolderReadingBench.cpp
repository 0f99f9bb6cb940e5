// A folder page read through the model's scan: 2,000 mixed files (text PDFs, pictures with text, office files,
// recordings and videos) with a warm content cache, beside a plain loop of first answers, one file at a time, over
// the same files in the same run. Reports both times, the speed-up against the lanes' count, the longest stall of
// the main thread while the page is read, and the page updates against the most the flush interval allows.
#include "MixedFiles.h"
#include "Model/AppModel.h"
#include "Model/Preferences.h"
#include "Naming/Pellamer.h"
#include "Platform/Processors.h"
#include "Reading/Pictures/WarmUp.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int fileCount = 2000;

const QTemporaryDir &folder()
{
    return bench::mixedFolder(fileCount);
}

QList<FileUrl> files()
{
    return bench::filesIn(folder());
}

// The baseline: one file after the other.
QCoro::Task<> answerEach(QList<FileUrl> urls, FileUrl watched)
{
    const Pellamer engine{PellamSettings(), Lessons()};
    for (const FileUrl &url : urls)
        benchmark::DoNotOptimize(co_await engine.firstAnswer(url, watched, 60.0));
}

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

struct PageRead
{
    double seconds = 0;
    double longestStallMs = 0;
    int updates = 0;
};

// The model's own read of the folder. Copies are not looked for: the sample files repeat their bytes, and a copy's
// answer would be cheaper than the baseline's.
PageRead readPage(const QString &profile)
{
    auto services = AppModel::Services::test(profile);
    AppModel model(std::move(services));
    PellamSettings settings = model.preferences().settings();
    settings.gatherDuplicates = false;
    model.preferences().setSettings(settings);

    const FileUrl watched = FileUrl::fromPath(folder().path());
    PageRead read;
    // A timer that should fire every 5 ms: a late tick is a stall of the main thread.
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        read.longestStallMs = std::max(read.longestStallMs, double(sinceTick.nsecsElapsed()) / 1e6 - 5);
        sinceTick.restart();
    });
    QEventLoop loop;
    QObject::connect(&model, &AppModel::statesChanged, [&] {
        ++read.updates;
        if (!model.states().value(watched).scanning)
            loop.quit();
    });
    read.seconds = secondsOf([&] {
        model.scan(watched, false);
        sinceTick.start();
        ticks.start(5);
        loop.exec();
        ticks.stop();
    });
    if (model.states().value(watched).done != fileCount)
        qFatal("the page read %d files", model.states().value(watched).done);
    return read;
}

void folderPage(benchmark::State &state)
{
    const QList<FileUrl> urls = files();
    const FileUrl watched = FileUrl::fromPath(folder().path());
    test::await(PictureReading::warmUp());
    QTemporaryDir profile;
    // Warms the content cache for both, in lanes.
    readPage(profile.path());
    double plain = 0;
    PageRead page;
    for (auto _ : state) {
        state.PauseTiming();
        plain = secondsOf([&] { test::await(answerEach(urls, watched)); });
        state.ResumeTiming();
        page = readPage(profile.path());
    }
    const int lanes = ReadingLanes::count(activeProcessors(), false);
    state.counters["plain loop s"] = plain;
    state.counters["scan s"] = page.seconds;
    state.counters["speed-up"] = plain / page.seconds;
    state.counters["wanted speed-up"] = 0.6 * lanes;
    state.counters["lanes"] = lanes;
    state.counters["longest stall ms"] = page.longestStallMs;
    state.counters["page updates"] = page.updates;
    // Four updates come from the read's start and end; the rest from flushes at least a quarter second apart.
    state.counters["most updates allowed"] = 4 + page.seconds / ReadingLanes::flushInterval(0);
}

} // namespace

BENCHMARK(folderPage)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
