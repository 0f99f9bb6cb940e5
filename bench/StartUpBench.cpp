// The model's start over a history of 100,000 database rows (the newest 5,000 in "history.json") and a crash journal
// of 2,000 moves the history lacks, each file still where it went: the constructor reads and repairs the history,
// queues its save, then starts its tasks. Beside it the same start until the repaired history is durable, the start
// with no journal, and the history's load alone; the target is 300 ms for the start with the journal.
//
// Then the start of a fresh process to the main window's first frame (real Qt Quick, software renderer, offscreen)
// over a history of 10,000 entries, target 500 ms; and the load of the engine library: a process that links it and
// ends in main() beside one that links nothing of ours.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Shell/SceneWindows.h"

#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"
#include "Spread.h"
#include "Support/AsyncTest.h"
#include "Support/HistoryEntries.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 100'000;
constexpr int journalLines = 2'000;
constexpr double targetMilliseconds = 300;
constexpr int firstFrameEntries = 10'000;
constexpr double firstFrameTarget = 500;
constexpr double engineLoadTarget = 60;
constexpr int mostLibrariesAtStart = 60;
constexpr int launches = 7;
constexpr auto firstFrameArgument = "--first-frame";

HistoryEntry entry(const QDateTime &date, const QString &from, const QString &to)
{
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = date,
                        .from = FileUrl::fromPath(from),
                        .to = FileUrl::fromPath(to),
                        .category = FileCategory::invoice};
}

// The stored history and journal, made once; each start works on a copy of them.
struct Stored
{
    QTemporaryDir folder;
    QString journal;

    Stored()
    {
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-rowCount - journalLines);
        QList<HistoryEntry> history;
        history.reserve(rowCount);
        for (int n = 0; n < rowCount; ++n)
            history.append(entry(start.addSecs(n), u"/home/ann/Downloads/paper %1.pdf"_s.arg(n),
                                 u"/home/ann/Documents/Paper %1.pdf"_s.arg(n)));
        {
            HistoryStore store(HistoryStore::fileIn(FileUrl::fromPath(folder.path())));
            test::await(store.save(history));
        }
        QDir().mkpath(folder.filePath(u"sorted"_s));
        journal = folder.filePath(u"journal"_s);
        MoveJournal moves{FileUrl::fromPath(journal)};
        for (int n = 0; n < journalLines; ++n) {
            const QString to = folder.filePath(u"sorted/scan %1.pdf"_s.arg(n));
            QFile file(to);
            file.open(QIODevice::WriteOnly);
            file.write("scan");
            file.close();
            moves.noteMove(entry(start.addSecs(rowCount + n), u"/home/ann/Downloads/scan %1.pdf"_s.arg(n), to));
        }
    }

    // A support folder holding the history, and the journal when asked; on disk before the start, as a run's files
    // are, so that the start's first sync doesn't pay for the copies.
    void copyInto(const QString &support, bool withJournal) const
    {
        for (const QString &name : {u"history.json"_s, u"history.sqlite"_s})
            QFile::copy(folder.filePath(name), support + u'/' + name);
        if (withJournal)
            QFile::copy(journal, support + u'/' + QString::fromLatin1(MoveJournal::fileName));
        ::sync();
    }
};

const Stored &stored()
{
    static const Stored made;
    return made;
}

// The model is ready when its constructor returns; `untilSaved` also waits for the repaired history to be durable.
void startUp(benchmark::State &state, bool withJournal, bool untilSaved = false)
{
    const Stored &history = stored();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir support;
        history.copyInto(support.path(), withJournal);
        state.ResumeTiming();
        auto model = std::make_unique<AppModel>(AppModel::Services::test(support.path()));
        if (untilSaved)
            test::await(model->profile().history->flush());
        state.PauseTiming();
        if (model->historyKeeping().history().size() != historyFileLimit + (withJournal ? journalLines : 0))
            state.SkipWithError("the history didn't load whole");
        model.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["targetMilliseconds"] = targetMilliseconds;
}

void startWithJournal(benchmark::State &state)
{
    startUp(state, true);
}

void startWithJournalUntilSaved(benchmark::State &state)
{
    startUp(state, true, true);
}

void startWithoutJournal(benchmark::State &state)
{
    startUp(state, false);
}

void historyLoadAlone(benchmark::State &state)
{
    const Stored &history = stored();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir support;
        history.copyInto(support.path(), false);
        state.ResumeTiming();
        HistoryStore store(HistoryStore::fileIn(FileUrl::fromPath(support.path())));
        benchmark::DoNotOptimize(store.loadWaiting());
    }
}

void historyFileAlone(benchmark::State &state)
{
    const FileUrl file = HistoryStore::fileIn(FileUrl::fromPath(stored().folder.path()));
    for (auto _ : state)
        benchmark::DoNotOptimize(readHistoryFile(file));
}

// A monotonic clock shared by the processes of this machine, in nanoseconds.
qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// In a process of its own: the model, the QML engine and the main window as main() makes them, up to the window's
// first frame. Prints the milliseconds since `launched` (the parent's clock before it started this process) at the
// frame, at main(), with the window's types and the model made, with the window made, the processor time it used by
// the frame (on a busy machine nearer to what a quiet one takes), then the model's history entries, and ends.
int firstFrameProcess(int argc, char **argv, const QString &profile, qint64 launched)
{
    const auto since = [launched] { return double(monotonicNanoseconds() - launched) / 1e6; };
    const double atMain = since();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    // As main() starts: the history loads while the window's types do, then the model.
    AppModel::Services services = AppModel::Services::test(profile);
    services.profile.history->loadAhead();
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    SceneWindows::loadTypes(engine);
    AppModel model(std::move(services));
    const double withModel = since();
    SceneWindows windows(model, engine, AppCommands::Services{});
    QQuickWindow &window = windows.main();
    const double withWindow = since();
    QObject::connect(&window, &QQuickWindow::frameSwapped, &application, [&] {
        timespec used{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        std::printf("%.3f %.3f %.3f %.3f %.3f %lld\n", since(), atMain, withModel, withWindow,
                    double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6,
                    qlonglong(model.historyKeeping().history().size()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    window.show();
    return QGuiApplication::exec();
}

// Milliseconds from before the start of `program` to its end; nothing when it fails.
std::optional<double> timedRun(const QString &program)
{
    QProcess process;
    const qint64 launched = monotonicNanoseconds();
    process.start(program, {});
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return double(monotonicNanoseconds() - launched) / 1e6;
}

void firstFrameOfALaunch(benchmark::State &state)
{
    QTemporaryDir profile;
    {
        HistoryStore store(HistoryStore::fileIn(FileUrl::fromPath(profile.path())));
        test::await(store.save(test::makeEntries(firstFrameEntries)));
    }
    // At the frame, at main(), with the model, with the window; the processor time.
    std::vector<std::vector<double>> times(5);
    qlonglong shown = 0;
    for (auto _ : state) {
        QProcess process;
        const qint64 launched = monotonicNanoseconds();
        process.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(firstFrameArgument), profile.path(), QString::number(launched)});
        if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
            state.SkipWithError("the launch failed");
            return;
        }
        double at[5] = {};
        if (std::sscanf(process.readAllStandardOutput().constData(), "%lf %lf %lf %lf %lf %lld", &at[0], &at[1], &at[2],
                        &at[3], &at[4], &shown) != 6) {
            state.SkipWithError("the launch printed no time");
            return;
        }
        for (size_t i = 0; i < times.size(); ++i)
            times[i].push_back(at[i]);
        state.SetIterationTime(at[0] / 1000);
    }
    const Spread frame = spreadOf(times[0]);
    std::printf("launch to the main window's first frame, %d history entries (%lld in the model): min %.0f, median "
                "%.0f, max %.0f ms over %zu launches (wanted: < %.0f ms)\n",
                firstFrameEntries, shown, frame.min, frame.median, frame.max, times[0].size(), firstFrameTarget);
    const double atMain = spreadOf(times[1]).median;
    const double withModel = spreadOf(times[2]).median;
    const double withWindow = spreadOf(times[3]).median;
    std::printf("  medians: to main() %.0f ms, the window's types and the model %.0f ms, the window %.0f ms, to the "
                "frame %.0f ms; processor time by the frame %.0f ms\n",
                atMain, withModel - atMain, withWindow - withModel, frame.median - withWindow,
                spreadOf(times[4]).median);
    state.counters["targetMilliseconds"] = firstFrameTarget;
}

// The shared libraries `program` maps at start, as ldd lists them (the loader's own and the kernel's aside); nothing
// when it can't be listed.
std::optional<int> librariesAtStart(const QString &program)
{
    QProcess listing;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_TRACE_LOADED_OBJECTS"_s, u"1"_s);
    listing.setProcessEnvironment(environment);
    listing.start(program, {});
    if (!listing.waitForFinished(60'000) || listing.exitCode() != 0)
        return std::nullopt;
    return int(listing.readAllStandardOutput().count("=>"));
}

// The probe links the engine library and ends in main(); `true` links nothing of ours. Both are started the same
// way, so their difference is the engine library's load with the libraries it brings.
void engineLibraryLoad(benchmark::State &state)
{
    std::vector<double> probe;
    std::vector<double> bare;
    for (auto _ : state) {
        const auto linked = timedRun(QStringLiteral(ENGINE_LOAD_PROBE));
        const auto nothing = timedRun(u"true"_s);
        if (!linked || !nothing) {
            state.SkipWithError("a probe failed");
            return;
        }
        probe.push_back(*linked);
        bare.push_back(*nothing);
        state.SetIterationTime((*linked - *nothing) / 1000);
    }
    const Spread linked = spreadOf(probe);
    const Spread nothing = spreadOf(bare);
    std::printf("process linking libPellamCore: median %.1f ms (min %.1f, max %.1f); linking nothing of ours: median "
                "%.1f ms; the engine library's load: %.1f ms (wanted: <= %.0f ms)\n",
                linked.median, linked.min, linked.max, nothing.median, linked.median - nothing.median,
                engineLoadTarget);
    const std::optional<int> libraries = librariesAtStart(QStringLiteral(ENGINE_LOAD_PROBE));
    std::printf("shared libraries the probe maps at start: %d (wanted: <= %d)\n", libraries.value_or(-1),
                mostLibrariesAtStart);
}

} // namespace

BENCHMARK(startWithJournal)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(startWithJournalUntilSaved)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(startWithoutJournal)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(historyLoadAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(historyFileAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(firstFrameOfALaunch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(launches);
BENCHMARK(engineLibraryLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Every data location in a throw-away folder, which the launched processes share; a launch runs only its start.
int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], firstFrameArgument) == 0)
        return firstFrameProcess(argc, argv, QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    QTemporaryDir home;
    test::moveHomeInto(home);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
