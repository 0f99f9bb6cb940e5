// Clean-up suggestions over a tree of 50,000 files three levels deep, beside find(1) printing the same four facts of
// every entry, in one run.
#include "Insights/Cleanup.h"
#include "Platform/FileDescriptor.h"

#include "BesidePeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int topFolders = 10;
constexpr int innerFolders = 10;
constexpr int filesPerFolder = 500;
constexpr int fileCount = topFolders * innerFolders * filesPerFolder;
constexpr double wantedRatio = 2.0;

// root/top N/inner M/file K.txt, every file last used 200 days ago, so each one is a suggestion.
struct Tree
{
    Tree()
    {
        const timespec old{time(nullptr) - 200 * 86400, 0};
        const timespec times[2] = {old, old};
        for (int top = 0; top < topFolders; ++top)
            for (int inner = 0; inner < innerFolders; ++inner) {
                const QString folder = u"%1/top %2/inner %3"_s.arg(dir.path()).arg(top).arg(inner);
                QDir().mkpath(folder);
                for (int file = 0; file < filesPerFolder; ++file) {
                    const QByteArray path = QFile::encodeName(u"%1/file %2.txt"_s.arg(folder).arg(file));
                    const FileDescriptor fd(open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
                    if (!fd || write(fd.get(), "notes\n", 6) < 0 || futimens(fd.get(), times) != 0)
                        std::perror("sample file");
                }
            }
    }
    QTemporaryDir dir;
};

qsizetype engine(const QString &root, const QDateTime &now)
{
    return Cleanup::suggestions({FileUrl::fromPath(root)}, {}, now).size();
}

// find's side: lines printed for the files (the folders are lines too).
qsizetype peer(const QString &root)
{
    QProcess process;
    process.start(u"find"_s, {root, u"-maxdepth"_s, u"3"_s, u"-printf"_s, u"%s %T@ %A@ %C@\n"_s});
    process.waitForFinished(-1);
    return process.readAllStandardOutput().count('\n');
}

// Each round runs find then the engine, after one uncounted run of each that warms the caches for both.
void suggestionsBesideFind(benchmark::State &state)
{
    static const Tree tree;
    const QString root = tree.dir.path();
    // The files were made just now: "now" lies a year ahead, so their arrival counts as old too.
    const QDateTime now = QDateTime::currentDateTime().addDays(365);
    const qsizetype peerLines = peer(root);
    const qsizetype suggested = engine(root, now);
    if (suggested != fileCount)
        state.SkipWithError("the engine missed files");
    const Beside times = timeBeside(
        state, [&] { return engine(root, now); }, [&] { return peer(root); });
    std::printf("%d files in %d folders; suggestions %lld, find lines %lld\n", fileCount,
                topFolders * innerFolders + topFolders, qlonglong(suggested), qlonglong(peerLines));
    printBeside(state, "Cleanup.suggestions", times.engine, "find -maxdepth 3", times.peer, "s", wantedRatio);
}

BENCHMARK(suggestionsBesideFind)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
