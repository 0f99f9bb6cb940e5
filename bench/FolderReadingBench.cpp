// A folder page read through the model's scan: 2,000 mixed files (text PDFs, pictures with text, office files,
// recordings and videos) with a warm content cache, beside a plain loop of first answers, one file at a time, over
// the same files in the same run. Reports the files the page read, both times and the lanes' speed-up, the longest
// the main thread went without running its 1 ms timer while the page was read, the time until the page's board
// showed its first proposals, and the page updates against the most the flush interval allows.
#include "MixedFiles.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Model/ReadingLanes.h"
#include "Naming/Pellamer.h"
#include "Platform/Processors.h"
#include "Reading/Pictures/WarmUp.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"
#include "Spread.h"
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
    FolderViewModel page(ScreenParts::folder(model), watched, {});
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
    QObject::connect(&model.folderPages(), &FolderPages::statesChanged, [&] {
        ++read.updates;
        if (!model.folderPages().states().value(watched).scanning)
            loop.quit();
    });
    timer.start();
    model.folderPages().scan(watched, false);
    sinceTick.start();
    ticks.start();
    loop.exec();
    read.seconds = double(timer.nsecsElapsed()) / 1e9;
    ticks.stop();
    read.longestStallMs = double(std::max(longestGap, sinceTick.elapsed()));
    read.read = model.folderPages().states().value(watched).done;
    return read;
}

void print(const char *what, const Spread &spread, const char *unit, const QString &wanted)
{
    std::printf("%s: min %.2f%s, median %.2f%s, max %.2f%s (wanted: %s)\n", what, spread.min, unit, spread.median, unit,
                spread.max, unit, qPrintable(wanted));
}

// Each round times the plain loop, then the page's read; the figures of a round are compared with each other only.
void folderPage(benchmark::State &state)
{
    constexpr int rounds = 3;
    const QList<FileUrl> urls = files();
    const FileUrl watched = FileUrl::fromPath(folder().path());
    test::await(PictureReading::warmUp());
    QTemporaryDir profile;
    // Warms the content cache for both, in lanes.
    readPage(profile.path());
    QList<double> plain, scan, speedUp, stall, firstProposals, updates, mostUpdates;
    int leastRead = fileCount;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            state.PauseTiming();
            plain.append(secondsOf([&] { test::await(answerEach(urls, watched)); }));
            state.ResumeTiming();
            const PageRead page = readPage(profile.path());
            leastRead = std::min(leastRead, page.read);
            scan.append(page.seconds);
            speedUp.append(plain.last() / page.seconds);
            stall.append(page.longestStallMs);
            firstProposals.append(page.firstProposalsSeconds);
            updates.append(page.updates);
            // Four updates come from the read's start and end; the rest from flushes a quarter second apart or more.
            mostUpdates.append(4 + page.seconds / ReadingLanes::flushInterval(0));
        }
    }
    const int lanes = ReadingLanes::count(activeProcessors(), false);
    const double wantedSpeedUp = 0.6 * lanes;
    state.counters["files read"] = leastRead;
    state.counters["lanes"] = lanes;
    state.counters["median speed-up"] = spreadOf(speedUp).median;
    state.counters["max stall ms"] = spreadOf(stall).max;
    std::printf("files read: %d of %d in every round (wanted: all %d)\n", leastRead, fileCount, fileCount);
    print("one file at a time, s", spreadOf(plain), "", u"the baseline"_s);
    print("page read in lanes, s", spreadOf(scan), "", u"the baseline over the speed-up"_s);
    print("speed-up of the lanes", spreadOf(speedUp), "x",
          u"at least %1x with %2 lanes"_s.arg(wantedSpeedUp).arg(lanes));
    print("longest main-thread stall", spreadOf(stall), " ms", u"under 50 ms"_s);
    print("first proposals on the page's board, s", spreadOf(firstProposals), "",
          u"within %1 s, one flush"_s.arg(2 * ReadingLanes::flushInterval(0)));
    print("page updates", spreadOf(updates), "", u"at most %1"_s.arg(spreadOf(mostUpdates).min, 0, 'f', 0));
    if (leastRead != fileCount)
        qFatal("the page read %d files", leastRead);
}

} // namespace

BENCHMARK(folderPage)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
