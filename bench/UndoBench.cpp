// Undoing a sort of 1,000 small files through the application model (one pool task, the history marked and saved),
// beside a plain loop of the organizer's undo over as many files in the same run; the target is at most 1.2 times the
// loop. Then the history's batches over 100,000 entries: built once (target under 50 ms), and served from the cache.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/PutBack.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"

#include "Async/Async.h"
#include "History/HistoryStore.h"
#include "Moving/Organizer.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fileCount = 1'000;
constexpr int entryCount = 100'000;
// With 100,000 entries, ten to a batch gives 10,000 batches to build.
constexpr int entriesPerBatch = 10;
// This target and the next are only reported as counters; missing them doesn't fail the run.
constexpr double targetRatio = 1.2;
constexpr double targetBuildMilliseconds = 50;

// One model over a test profile, and the folder whose files are sorted and put back.
struct Setting
{
    QTemporaryDir folder;
    // Declared after `folder`, whose path it needs: members are made in this order and destroyed
    // in reverse, so the model is gone before its folder is deleted.
    AppModel model{AppModel::Services::test(folder.path())};
    const FileUrl inbox = FileUrl::fromPath(folder.filePath(u"Inbox"_s));

    Setting() { QDir().mkpath(inbox.path()); }

    // Fresh small files in the inbox, sorted into its "Documents" as one batch.
    QList<HistoryEntry> sorted() const
    {
        // One id for the whole sort, so that undoing a single batch covers all 1,000 files.
        const QUuid batch = QUuid::createUuid();
        QList<HistoryEntry> entries;
        for (int n = 0; n < fileCount; ++n) {
            const QString name = u"note %1.txt"_s.arg(n);
            QFile file(inbox.path() + u'/' + name);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("can't write %s", qPrintable(file.fileName()));
            file.write("Minutes of the garden club.\n");
            file.close();
            // The destination lies inside the inbox, so clear() removes the files whether they
            // were put back or not.
            const Proposal proposal(FileUrl::fromPath(file.fileName()), name, inbox.appending(u"Documents"_s),
                                    FileCategory::other, {}, Proposal::Source::basicRules, std::nullopt);
            entries.append(Organizer::apply(proposal, batch, PellamSettings(), FileMover(), inbox).entry);
        }
        return entries;
    }
    // Empties the inbox's files between runs, outside the timing, and lets the history's saves finish.
    void clear()
    {
        test::await(model.profile().history->flush());
        QDir(inbox.path()).removeRecursively();
        // The line above deletes the inbox itself as well, and sorted() can't create its files in
        // a folder that doesn't exist.
        QDir().mkpath(inbox.path());
    }
};

Setting &setting()
{
    // Made at the first call and then shared by the benchmarks, so each one sets the history it
    // needs and empties the inbox after its rounds.
    static Setting made;
    return made;
}

void undoThroughModel(benchmark::State &state)
{
    Setting &here = setting();
    for (auto _ : state) {
        state.PauseTiming();
        here.model.historyKeeping().setHistory(here.sorted());
        // Asked for while the clock is stopped, so that building the batches isn't counted as part
        // of the undo.
        const HistoryKeeping::Batch batch = here.model.historyKeeping().batches().first();
        state.ResumeTiming();
        QEventLoop loop;
        bool done = false;
        here.model.undoing().undo(batch, [&] {
            done = true;
            loop.quit();
        });
        // When the callback has already run inside undo(), its quit() came before the loop started
        // and had no effect; exec() would then wait forever.
        if (!done)
            loop.exec();
        state.PauseTiming();
        // A message here ends the run, so that an undo that reported a problem isn't counted as a
        // fast one.
        if (here.model.userMessage().message())
            qFatal("%s", qPrintable(*here.model.userMessage().message()));
        here.clear();
        state.ResumeTiming();
    }
    state.counters["files"] = fileCount;
    // If plainUndoLoop takes 50 ms a round, a ratio of 1.2 allows undoThroughModel 60 ms.
    state.counters["targetRatio"] = targetRatio;
}

void plainUndoLoop(benchmark::State &state)
{
    Setting &here = setting();
    for (auto _ : state) {
        state.PauseTiming();
        const QList<HistoryEntry> entries = here.sorted();
        state.ResumeTiming();
        // Last move first, the reverse of the order in which sorted() made them.
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
            benchmark::DoNotOptimize(Organizer::undo(*entry));
        state.PauseTiming();
        here.clear();
        state.ResumeTiming();
    }
    state.counters["files"] = fileCount;
}

// Stands between the other two: the files go back in a pool task, but the model's history isn't
// involved, which helps to tell where extra time goes.
void putBackOnPool(benchmark::State &state)
{
    Setting &here = setting();
    for (auto _ : state) {
        state.PauseTiming();
        QList<HistoryEntry> entries = here.sorted();
        std::reverse(entries.begin(), entries.end());
        state.ResumeTiming();
        // The task captures its own copy of the list, and the wait for its result is part of the
        // time.
        benchmark::DoNotOptimize(test::await(onPool([entries] { return PutBack::run(entries); })));
        state.PauseTiming();
        here.clear();
        state.ResumeTiming();
    }
}

// Made-up entries, ten to a batch, a second apart.
QList<HistoryEntry> longHistory()
{
    QList<HistoryEntry> history;
    history.reserve(entryCount);
    // The dates end one second before now: entry 99,999 gets start + 99,999 s.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-entryCount);
    QUuid batch;
    for (int n = 0; n < entryCount; ++n) {
        // Holds at n = 0 too, so no entry keeps the null id; entries 0 to 9 share the first batch
        // and entry 10 opens the second.
        if (n % entriesPerBatch == 0)
            batch = QUuid::createUuid();
        const QString name = u"paper %1.pdf"_s.arg(n);
        history.append({.id = QUuid::createUuid(),
                        .batch = batch,
                        .date = start.addSecs(n),
                        .from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + name),
                        .to = FileUrl::fromPath(u"/home/ann/Documents/"_s + name)});
    }
    return history;
}

void batchesBuilt(benchmark::State &state)
{
    AppModel &model = setting().model;
    const QList<HistoryEntry> history = longHistory();
    for (auto _ : state) {
        // Emptied first, so that each round gives the model a changed history instead of the one
        // it already holds.
        model.historyKeeping().setHistory({});
        model.historyKeeping().setHistory(history);
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(model.historyKeeping().batches().size());
        // The library expects seconds, hence 1e9; setting the history happens before the timer
        // starts and isn't counted.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["entries"] = entryCount;
    state.counters["targetMilliseconds"] = targetBuildMilliseconds;
}

void batchesFromCache(benchmark::State &state)
{
    AppModel &model = setting().model;
    model.historyKeeping().setHistory(longHistory());
    QElapsedTimer first;
    first.start();
    // The first call after the history is set is timed by itself, so that the loop below measures
    // only repeated calls over an unchanged history.
    benchmark::DoNotOptimize(model.historyKeeping().batches().size());
    state.counters["firstBuildMs"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state)
        benchmark::DoNotOptimize(model.historyKeeping().batches().size());
    state.counters["entries"] = entryCount;
}

} // namespace

BENCHMARK(undoThroughModel)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(plainUndoLoop)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(putBackOnPool)->Unit(benchmark::kMillisecond)->Iterations(5);
// Manual time makes the library report what batchesBuilt passes to SetIterationTime, not the whole
// round.
BENCHMARK(batchesBuilt)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(batchesFromCache)->Unit(benchmark::kNanosecond);
