// A folder page read through the model's scan: 2,000 mixed files (text PDFs, pictures with text, office files,
// recordings and videos) with a warm content cache, beside a plain loop of first answers, one file at a time, over
// the same files in the same run. Reports the files the page read, both times and the lanes' speed-up, the longest
// the main thread went without running its 1 ms timer while the page was read, the time until the page's board
// showed its first proposals, and the page updates against the most the flush interval allows.
#include "MixedFiles.h"
#include "Model/AppModel.h"
#include "Model/Preferences.h"
#include "Naming/Pellamer.h"
#include "Reading/Pictures/WarmUp.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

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
    double firstProposalsSeconds = 0;
    int updates = 0;
    int read = 0;
};

// The model's own read of the folder, watched through the folder's page as the window shows it. Copies are not
// looked for: the sample files repeat their bytes, and a copy's answer would be cheaper than the baseline's.
PageRead readPage(const QString &profile)
{
    auto services = AppModel::Services::test(profile);
    AppModel model(std::move(services));
    PellamSettings settings = model.preferences().settings();
    settings.gatherDuplicates = false;
    model.preferences().setSettings(settings);

    const FileUrl watched = FileUrl::fromPath(folder().path());
    FolderViewModel page(model, watched, {});
    PageRead read;
    QElapsedTimer timer;
    // A timer that should fire every millisecond: the longest gap between its ticks is the longest stall.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    QObject::connect(&page, &FolderViewModel::changed, [&] {
        if (read.firstProposalsSeconds > 0)
            return;
        const Board &board = page.board();
        for (const QList<CardModel> *cards : {&board.photos, &board.others}) {
            for (const CardModel &card : *cards) {
                if (!card.planned.isEmpty())
                    read.firstProposalsSeconds = double(timer.nsecsElapsed()) / 1e9;
            }
        }
    });
    QEventLoop loop;
    QObject::connect(&model, &AppModel::statesChanged, [&] {
        ++read.updates;
        if (!model.states().value(watched).scanning)
            loop.quit();
    });
    timer.start();
    model.scan(watched, false);
    sinceTick.start();
    ticks.start();
    loop.exec();
    read.seconds = double(timer.nsecsElapsed()) / 1e9;
    ticks.stop();
    read.longestStallMs = double(std::max(longestGap, sinceTick.elapsed()));
    read.read = model.states().value(watched).done;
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
    const int lanes = ReadingLanes::count(ReadingLanes::activeProcessors(), false);
    const double wantedSpeedUp = 0.6 * lanes;
    const double mostUpdates = 4 + page.seconds / ReadingLanes::flushInterval(0);
    state.counters["files read"] = page.read;
    state.counters["plain loop s"] = plain;
    state.counters["scan s"] = page.seconds;
    state.counters["speed-up"] = plain / page.seconds;
    state.counters["wanted speed-up"] = wantedSpeedUp;
    state.counters["lanes"] = lanes;
    state.counters["longest stall ms"] = page.longestStallMs;
    state.counters["first proposals s"] = page.firstProposalsSeconds;
    state.counters["page updates"] = page.updates;
    // Four updates come from the read's start and end; the rest from flushes at least a quarter second apart.
    state.counters["most updates allowed"] = mostUpdates;
    std::printf("files read: %d of %d (wanted: all %d)\n", page.read, fileCount, fileCount);
    std::printf("speed-up of %d lanes: %.2fx, %.1f s against %.1f s one file at a time (wanted: at least %.1fx)\n",
                lanes, plain / page.seconds, page.seconds, plain, wantedSpeedUp);
    std::printf("longest main-thread stall while reading: %.0f ms (wanted: under 50 ms)\n", page.longestStallMs);
    std::printf("first proposals on the page's board: %.2f s (wanted: within %.2f s, one flush)\n",
                page.firstProposalsSeconds, 2 * ReadingLanes::flushInterval(0));
    std::printf("page updates: %d (wanted: at most %.0f)\n", page.updates, mostUpdates);
    if (page.read != fileCount)
        qFatal("the page read %d files", page.read);
}

} // namespace

BENCHMARK(folderPage)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
