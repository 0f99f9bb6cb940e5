// The model's start over a history of 100,000 database rows (the newest 5,000 in "history.json") and a crash journal
// of 2,000 moves the history lacks, each file still where it went: the constructor reads and repairs the history,
// queues its save, then starts its tasks. Beside it the same start until the repaired history is durable, the start
// with no journal, and the history's load alone; the target is 300 ms for the start with the journal.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"

#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"
#include "Support/AsyncTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 100'000;
constexpr int journalLines = 2'000;
constexpr double targetMilliseconds = 300;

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

} // namespace

BENCHMARK(startWithJournal)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(startWithJournalUntilSaved)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(startWithoutJournal)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(historyLoadAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(historyFileAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
