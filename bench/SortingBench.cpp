// Sorting 1,000 (and, without the journal, 10,000) proposals of a folder page with motion off through the application
// model, beside a plain loop of the organizer's moves over copies of the same files in the same run, with and without
// the move journal. Reports the least, median and most time of both and the ratio of their least (wanted: at most 3),
// and the longest the main thread went without running its 1 ms timer (wanted: at most 16 ms, a frame): over the whole
// sort, and apart at its start (the call itself), during it, and at its end (from the last turn before the sort is
// counted finished to half a second after). Each round is a fresh application model.
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"

#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"
#include "Spread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fresh small files in "Downloads" of `into`, each proposed renamed into one of four folders.
QList<Proposal> proposals(const QTemporaryDir &into, int fileCount)
{
    const FileUrl folder = FileUrl::fromPath(into.filePath(u"Downloads"_s));
    QDir().mkpath(folder.path());
    const QStringList destinations{u"Finance"_s, u"Documents"_s, u"Images"_s, u"Travel"_s};
    QList<Proposal> made;
    for (int n = 0; n < fileCount; ++n) {
        const FileUrl file = folder.appending(u"scan %1.pdf"_s.arg(n));
        QFile written(file.path());
        if (!written.open(QIODevice::WriteOnly) || written.write(QByteArray(4096, 'x')) != 4096)
            qFatal("can't write %s", qPrintable(file.path()));
        made.append(Proposal(file, u"Paper %1.pdf"_s.arg(n), folder.appending(destinations[n % 4]),
                             FileCategory::invoice, {}, Proposal::Source::basicRules, std::nullopt));
    }
    return made;
}

// The settings a model of a fresh test profile sorts with.
const PellamSettings &modelSettings()
{
    static const PellamSettings settings = [] {
        const QTemporaryDir scratch;
        return AppModel(AppModel::Services::test(scratch.path())).preferences().settings();
    }();
    return settings;
}

// With `journaled`, every move's line is written and synced first, as the application runs; without, the moves
// alone on both sides (the model's own journal is put aside too), which leaves the model's own work the largest share.
struct Journal
{
    Journal(bool journaled, const QTemporaryDir &scratch)
    {
        if (journaled)
            MoveJournal::setCurrent(std::make_shared<MoveJournal>(
                FileUrl::fromPath(scratch.filePath(QString::fromLatin1(MoveJournal::fileName)))));
    }
    ~Journal() { MoveJournal::setCurrent(nullptr); }
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;
};

double plainLoop(bool journaled, int fileCount)
{
    const QTemporaryDir scratch;
    const Journal journal(journaled, scratch);
    const QList<Proposal> work = proposals(scratch, fileCount);
    const FileUrl folder = FileUrl::fromPath(scratch.filePath(u"Downloads"_s));
    const PellamSettings &settings = modelSettings();
    const QUuid batch = QUuid::createUuid();
    QElapsedTimer timer;
    timer.start();
    for (const Proposal &proposal : work)
        benchmark::DoNotOptimize(Organizer::apply(proposal, batch, settings, FileMover(), folder));
    return double(timer.nsecsElapsed()) / 1e9;
}

// The longest the main thread went without a turn of its event loop, by the part of the sort it fell in.
struct Stalls
{
    qint64 atStart = 0;
    qint64 during = 0;
    qint64 atEnd = 0;

    qint64 longest() const { return std::max({atStart, during, atEnd}); }
    void keepLongest(const Stalls &other)
    {
        atStart = std::max(atStart, other.atStart);
        during = std::max(during, other.during);
        atEnd = std::max(atEnd, other.atEnd);
    }
};

struct ModelSort
{
    double seconds = 0;
    Stalls stalls;
    qsizetype sorted = 0;
};

// What a sort's end still sets going (the chime's wait, the closer looks, the arrivals run) is given this long.
constexpr int settleMs = 500;

ModelSort modelSort(bool journaled, int fileCount)
{
    const QTemporaryDir scratch;
    const Journal journal(journaled, scratch);
    const QList<Proposal> work = proposals(scratch, fileCount);
    const FileUrl folder = FileUrl::fromPath(scratch.filePath(u"Downloads"_s));
    AppModel model(AppModel::Services::test(scratch.path()));
    if (!journaled)
        MoveJournal::setCurrent(nullptr);
    model.preferences().setMotion(Motion::off);
    auto states = model.folderPages().states();
    states[folder].proposals = work;
    model.folderPages().setStates(states);

    QEventLoop loop;
    // The model's start-up work (its history loaded, its folders watched) is over before the sort begins.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    // A gap counts toward the part of the sort it ended in; the one the finish falls in is the end's.
    Stalls stalls;
    qint64 *part = &stalls.atStart;
    QObject::connect(&model.sortRuns(), &SortRuns::sortsChanged, [&] {
        if (model.sortRuns().sortsFinished() == 1) {
            part = &stalls.atEnd;
            loop.quit();
        }
    });
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        *part = std::max(*part, sinceTick.restart());
        if (part == &stalls.atStart)
            part = &stalls.during;
    });

    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticker.start();
    model.sortRuns().sort(work, folder);
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const qsizetype sorted = model.folderPages().state(folder).sorted.size();
    QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
    loop.exec();
    ticker.stop();
    stalls.atEnd = std::max(stalls.atEnd, sinceTick.elapsed());
    return {seconds, stalls, sorted};
}

// The ratio is of the least times (the machine's other work only ever adds), beside the medians'; and the longest
// stall.
void sortPage(benchmark::State &state)
{
    const bool journaled = state.range(0) != 0;
    const int fileCount = int(state.range(1));
    plainLoop(journaled, fileCount); // the file system's caches warmed for both
    std::vector<double> plainTimes;
    std::vector<double> modelTimes;
    Stalls stalls;
    for (auto _ : state) {
        state.PauseTiming();
        plainTimes.push_back(plainLoop(journaled, fileCount));
        state.ResumeTiming();
        const ModelSort sorted = modelSort(journaled, fileCount);
        if (sorted.sorted != fileCount)
            qFatal("the model sorted %lld of %d files", qlonglong(sorted.sorted), fileCount);
        modelTimes.push_back(sorted.seconds);
        stalls.keepLongest(sorted.stalls);
    }
    const Spread plain = spreadOf(plainTimes);
    const Spread model = spreadOf(modelTimes);
    state.counters["files"] = fileCount;
    state.counters["plain loop s min"] = plain.min;
    state.counters["plain loop s median"] = plain.median;
    state.counters["plain loop s max"] = plain.max;
    state.counters["model sort s min"] = model.min;
    state.counters["model sort s median"] = model.median;
    state.counters["model sort s max"] = model.max;
    state.counters["ratio"] = model.min / plain.min;
    state.counters["median ratio"] = model.median / plain.median;
    state.counters["wanted ratio"] = 3;
    state.counters["longest stall ms"] = double(stalls.longest());
    state.counters["stall at start ms"] = double(stalls.atStart);
    state.counters["stall during ms"] = double(stalls.during);
    state.counters["stall at end ms"] = double(stalls.atEnd);
    state.counters["wanted stall ms"] = 16;
}

} // namespace

BENCHMARK(sortPage)
    ->ArgNames({"journaled", "files"})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Args({0, 10000})
    ->Unit(benchmark::kSecond)
    ->Iterations(10)
    ->UseRealTime();
