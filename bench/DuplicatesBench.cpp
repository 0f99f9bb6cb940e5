// Finding identical files in a tree of 20,000 files (about 2.5 GB) with the engine, side by side with `jdupes -r -m`
// over the same tree, both warm and taking turns: first both on one core, then both on every core the benchmark may
// use (run it under `taskset`). Prints min/median/max of each and their ratio (wanted: at most 1.0 on one core, below
// 1.0 on all), and the start of each side's process apart: jdupes starts once per run, the engine works in a warm
// process. The tree lies in a temporary folder on /tmp and is removed at the end.
#include "Async/Async.h"
#include "BesidePeer.h"
#include "Cores.h"
#include "Foundation/FileUrl.h"
#include "ProcessStart.h"
#include "Reading/Duplicates.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int fileCount = 20'000;
constexpr int folderCount = 100;

struct Tree
{
    QTemporaryDir folder{u"/tmp/quillory-dupes-XXXXXX"_s};
    qint64 bytes = 0;
};

// Sizes drawn from few values so that many files share one: most small, some of a few hundred kilobytes, a few of
// megabytes.
qint64 sizeFrom(std::mt19937_64 &random)
{
    const auto among = [&random](qint64 low, qint64 high, int values) {
        return low + qint64(random() % values) * ((high - low) / values);
    };
    const int kind = int(random() % 100);
    if (kind < 70)
        return among(1'024, 65'536, 400);
    if (kind < 95)
        return among(65'536, 262'144, 200);
    return among(524'288, 2'097'152, 50);
}

// Where one file's bytes come from: a run of the shared random bytes, maybe with one byte changed.
struct Recipe
{
    qsizetype offset = 0;
    qsizetype size = 0;
    qsizetype changed = -1;
};

// A quarter of the files copy an earlier one, a sixth are an earlier one changed in one byte (first, middle or last),
// the rest are new bytes. Made on first use, removed at exit.
const Tree &tree()
{
    static Tree made;
    static const bool written = [] {
        std::mt19937_64 random(7);
        QByteArray pool(64 * 1'048'576, Qt::Uninitialized);
        for (char &byte : pool)
            byte = char(random());
        std::vector<Recipe> recipes;
        for (int index = 0; index < fileCount; ++index) {
            const int kind = int(random() % 100);
            Recipe recipe;
            if (kind < 40 && !recipes.empty()) {
                recipe = recipes[random() % recipes.size()];
                const qsizetype places[] = {0, recipe.size / 2, recipe.size - 1};
                if (kind >= 25)
                    recipe.changed = places[random() % 3];
            } else {
                recipe.size = qsizetype(sizeFrom(random));
                recipe.offset = qsizetype(random() % quint64(pool.size() - recipe.size));
            }
            QByteArray bytes = pool.mid(recipe.offset, recipe.size);
            if (recipe.changed >= 0)
                bytes[recipe.changed] = char(bytes[recipe.changed] ^ 0x5a);
            const QString folder = made.folder.filePath(u"folder %1"_s.arg(index % folderCount));
            QDir().mkpath(folder);
            QFile file(folder + u"/file %1.bin"_s.arg(index));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("can't write %s", qPrintable(file.fileName()));
            made.bytes += bytes.size();
            recipes.push_back(recipe);
        }
        return true;
    }();
    Q_UNUSED(written);
    return made;
}

// The engine's side: the tree listed, then its copies found. Gives how many files copy another.
qsizetype engineCopies(const QString &root)
{
    QList<FileUrl> urls;
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        urls.append(FileUrl::fromPath(files.next()));
    return Duplicates::find(urls).size();
}

// jdupes' side; gives how many files its summary calls duplicates.
qsizetype jdupesCopies(const QString &root)
{
    QProcess process;
    process.start(u"jdupes"_s, {u"-r"_s, u"-m"_s, u"-q"_s, root});
    process.waitForFinished(-1);
    const QString summary = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QRegularExpressionMatch counted = QRegularExpression(u"(\\d+) duplicate files"_s).match(summary);
    return counted.hasMatch() ? counted.captured(1).toLongLong() : -1;
}

// Each round runs jdupes then the engine, after one uncounted run of each that warms the page cache for both and
// checks that they agree. With `oneCore` (the benchmark's argument), the process and jdupes run on the first of the
// cores allowed; the engine's pool keeps its threads, which then take turns.
void engineBesideJdupes(benchmark::State &state)
{
    const bool oneCore = state.range(0) != 0;
    const cpu_set_t allowed = allowedCores();
    const cpu_set_t cores = oneCore ? firstOf(allowed) : allowed;
    pinProcess(cores);
    const Tree &made = tree();
    const QString root = made.folder.path();
    const qsizetype peerFound = jdupesCopies(root);
    const qsizetype engineFound = engineCopies(root);
    if (peerFound != engineFound)
        state.SkipWithError("the engine and jdupes found different numbers of copies");
    const Beside times = timeBeside(
        state, [&] { return engineCopies(root); }, [&] { return jdupesCopies(root); });
    QTemporaryDir empty;
    const Spread jdupesStart = processStart(u"jdupes"_s, {u"-r"_s, u"-m"_s, u"-q"_s, empty.path()});
    const Spread engineStart = processStart(QStringLiteral(ENGINE_LOAD_PROBE), {});
    pinProcess(allowed);
    std::printf("\n%d files in %d folders, %.2f GB, on %d core(s); copies found: engine %lld, jdupes %lld\n", fileCount,
                folderCount, double(made.bytes) / 1e9, CPU_COUNT(&cores), qlonglong(engineFound), qlonglong(peerFound));
    printBeside(state, "engine", times.engine, "jdupes -r -m", times.peer, "s", oneCore ? 1.0 : 0.99);
    std::printf("process start (median, apart from the work): engine library %.1f ms, jdupes on an empty folder %.1f "
                "ms\n",
                engineStart.median * 1e3, jdupesStart.median * 1e3);
    std::fflush(stdout);
}

BENCHMARK(engineBesideJdupes)
    ->ArgName("oneCore")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Made as the application makes it, for every core allowed, before a round narrows them: made in the one-core
    // round, it would keep that round's two threads for the round on all cores.
    parserPool();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
