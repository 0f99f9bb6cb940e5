// `quillory --sort-folder DIR` over 10,000 small files, handed to a running application on a bus of the benchmark's
// own, beside the same moves of copies of the same files to the same places done in one process each: `mv -n -t` once
// per destination folder, one `python3` loop of `os.rename`, and the floor: one bare `renameat2` per file in this
// process. Each round starts the application afresh over an
// empty test profile and makes the folders anew. Prints the least, median and most of each, the ratios (wanted: at
// most 0.5 of the mv batches), the moving part of the sort (from the first file's move to the last, told by the files'
// change times) beside the batches', and apart from the work what starting each program costs. Rounds: the first
// argument, 5 without one.
#include "ProcessStart.h"
#include "RunningApplication.h"
#include "Spread.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fileCount = 10000;
constexpr double wantedRatio = 0.5;

// Half archives, half installers: the engine sends each to its kind's folder by its extension, keeping its name.
QString fileName(int n)
{
    return n % 2 == 0 ? u"backup %1.zip"_s.arg(n) : u"setup-%1_amd64.deb"_s.arg(n);
}

// A minute old, so that none is taken for a download still under way.
void makeFiles(const QString &folder)
{
    QDir().mkpath(folder);
    const QByteArray content(64, 'x');
    const struct timeval aMinuteAgo[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    for (int n = 0; n < fileCount; ++n) {
        const QString path = folder + u'/' + fileName(n);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("can't write %s", qPrintable(path));
        file.close();
        utimes(QFile::encodeName(path).constData(), aMinuteAgo);
    }
}

// Where each file went, relative to the sorted folder, and the span between the first and the last move.
struct Sorted
{
    QStringList places; // "Archives/backup 0.zip"
    double movingSeconds = 0;
};

Sorted sortedIn(const QString &folder)
{
    Sorted sorted;
    double first = std::numeric_limits<double>::max();
    double last = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString place = QDir(folder).relativeFilePath(path);
        if (!place.contains(u'/'))
            continue;
        sorted.places.append(place);
        struct stat facts
        {
        };
        if (stat(QFile::encodeName(path).constData(), &facts) != 0)
            qFatal("can't examine %s", qPrintable(path));
        const double changed = double(facts.st_ctim.tv_sec) + double(facts.st_ctim.tv_nsec) / 1e9;
        first = std::min(first, changed);
        last = std::max(last, changed);
    }
    sorted.places.sort();
    sorted.movingSeconds = sorted.places.isEmpty() ? 0 : last - first;
    return sorted;
}

// Seconds `quillory --sort-folder folder` took against `running`, from its start to its end.
double sortFolder(const RunningApplication &running, const QString &folder)
{
    QProcess verb;
    verb.setProcessEnvironment(running.environment);
    QElapsedTimer timer;
    timer.start();
    verb.start(QStringLiteral(QUILLORY_PROGRAM), {u"--sort-folder"_s, folder});
    if (!verb.waitForFinished(-1) || verb.exitCode() != 0)
        qFatal("the sort failed: %s", verb.readAllStandardError().constData());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const QByteArray told = verb.readAllStandardOutput().trimmed();
    if (told !=
        "Sorted " + QByteArray::number(fileCount) + " files in " + QFile::encodeName(QDir(folder).dirName()) + '.')
        qFatal("the sort said: %s", told.constData());
    return seconds;
}

// The destination folders of `places`, each with the names of the files that go there, in order.
QMap<QString, QStringList> byFolder(const QStringList &places)
{
    QMap<QString, QStringList> folders;
    for (const QString &place : places)
        folders[place.section(u'/', 0, -2)].append(place.section(u'/', -1));
    return folders;
}

// Seconds `program` with `arguments` took in `folder`, from its start to its end; ends the benchmark when it fails.
double timed(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return double(timer.nsecsElapsed()) / 1e9;
}

// Seconds the moves took as `mv -n -t FOLDER FILES…` once per destination folder: its own folder made first, in the
// same run. Each process is timed; the sum is the figure.
double moveBatches(const QString &folder, const QStringList &places)
{
    double seconds = 0;
    const QMap<QString, QStringList> folders = byFolder(places);
    for (auto destination = folders.cbegin(); destination != folders.cend(); ++destination) {
        seconds += timed(folder, u"mkdir"_s, {u"-p"_s, u"--"_s, destination.key()});
        seconds +=
            timed(folder, u"mv"_s, QStringList{u"-n"_s, u"-t"_s, destination.key(), u"--"_s} + destination.value());
    }
    return seconds;
}

// Seconds one python3 process took to make the folders and move each file there with os.rename, reading the places
// from a list.
double renameLoop(const QString &folder, const QStringList &places)
{
    QTemporaryDir scratch;
    QFile list(scratch.filePath(u"places"_s));
    if (!list.open(QIODevice::WriteOnly))
        qFatal("can't write the list of places");
    for (const QString &place : places)
        list.write(QFile::encodeName(place) + '\n');
    list.close();
    const QString script = QStringLiteral("import os, sys\n"
                                          "places = open(sys.argv[1], 'rb').read().split(b'\\n')[:-1]\n"
                                          "for folder in sorted({os.path.dirname(p) for p in places}):\n"
                                          "    os.makedirs(folder, exist_ok=True)\n"
                                          "for place in places:\n"
                                          "    os.rename(os.path.basename(place), place)\n");
    return timed(folder, u"python3"_s, {u"-c"_s, script, list.fileName()});
}

// Seconds the same moves took in this process with nothing around them: the folders made and opened first, then one
// renameat2 that never replaces per file. No sort that moves every file can take less here.
double bareRenames(const QString &folder, const QStringList &places)
{
    QElapsedTimer timer;
    timer.start();
    const int from = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QHash<QString, int> into;
    for (const QString &destination : byFolder(places).keys()) {
        if (!QDir(folder).mkpath(destination))
            qFatal("can't make %s", qPrintable(destination));
        into.insert(destination, ::open(QFile::encodeName(folder + u'/' + destination).constData(),
                                        O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    for (const QString &place : places) {
        const QByteArray name = QFile::encodeName(place.section(u'/', -1));
        if (::renameat2(from, name.constData(), into.value(place.section(u'/', 0, -2)), name.constData(),
                        RENAME_NOREPLACE) != 0)
            qFatal("can't move %s", qPrintable(place));
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    for (const int fd : std::as_const(into))
        ::close(fd);
    ::close(from);
    return seconds;
}

void print(const char *what, const std::vector<double> &times)
{
    const Spread each = spreadOf(times);
    std::printf("%-34s min %7.3f s  median %7.3f s  max %7.3f s\n", what, each.min, each.median, each.max);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    pellam::test::moveHomeInto(home);
    QCoreApplication core(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;

    std::vector<double> sorts;
    std::vector<double> sortMoves;
    std::vector<double> batches;
    std::vector<double> batchMoves;
    std::vector<double> loops;
    std::vector<double> floors;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir work;
        const QString sorting = work.filePath(u"Inbox"_s);
        const QString batched = work.filePath(u"Batched"_s);
        const QString looped = work.filePath(u"Looped"_s);
        const QString bare = work.filePath(u"Bare"_s);
        makeFiles(sorting);
        makeFiles(batched);
        makeFiles(looped);
        makeFiles(bare);
        {
            const RunningApplication application;
            sorts.push_back(sortFolder(application, sorting));
        }
        const Sorted sorted = sortedIn(sorting);
        if (sorted.places.size() != fileCount)
            qFatal("the sort left %lld of %d files in folders", qlonglong(sorted.places.size()), fileCount);
        sortMoves.push_back(sorted.movingSeconds);
        batches.push_back(moveBatches(batched, sorted.places));
        const Sorted moved = sortedIn(batched);
        if (moved.places != sorted.places)
            qFatal("the mv batches put the files elsewhere");
        batchMoves.push_back(moved.movingSeconds);
        loops.push_back(renameLoop(looped, sorted.places));
        if (sortedIn(looped).places != sorted.places)
            qFatal("the rename loop put the files elsewhere");
        floors.push_back(bareRenames(bare, sorted.places));
        if (sortedIn(bare).places != sorted.places)
            qFatal("the bare renames put the files elsewhere");
        std::printf("round %d: sort-folder %.3f s (moving %.3f s), mv -n -t batches %.3f s, os.rename loop %.3f s, "
                    "bare renames %.3f s\n",
                    round + 1, sorts.back(), sortMoves.back(), batches.back(), loops.back(), floors.back());
        std::fflush(stdout);
    }
    std::printf("%d small files, %d rounds\n", fileCount, rounds);
    print("quillory --sort-folder", sorts);
    print("  of it the moves, first to last", sortMoves);
    print("mv -n -t, one per folder", batches);
    print("  of it the moves, first to last", batchMoves);
    print("python3 loop of os.rename", loops);
    print("bare renameat2 in one process", floors);
    std::printf("ratio to the mv batches (least times) %.2f, median ratio %.2f  wanted: <= %.1fx\n",
                spreadOf(sorts).min / spreadOf(batches).min, spreadOf(sorts).median / spreadOf(batches).median,
                wantedRatio);
    std::printf("ratio to the os.rename loop (least times) %.2f, median ratio %.2f\n",
                spreadOf(sorts).min / spreadOf(loops).min, spreadOf(sorts).median / spreadOf(loops).median);
    std::printf("moving part ratio to the mv batches (least times) %.2f\n",
                spreadOf(sortMoves).min / spreadOf(batchMoves).min);
    std::printf("bare renames to the mv batches (median) %.2f: the least any sort that moves every file can reach\n",
                spreadOf(floors).median / spreadOf(batches).median);
    std::printf("process start (median, apart from the work): quillory --version %.1f ms, mv --version %.1f ms, "
                "python3 -c pass %.1f ms\n",
                processStart(QStringLiteral(QUILLORY_PROGRAM), {u"--version"_s}).median * 1e3,
                processStart(u"mv"_s, {u"--version"_s}).median * 1e3,
                processStart(u"python3"_s, {u"-c"_s, u"pass"_s}).median * 1e3);
    return 0;
}
