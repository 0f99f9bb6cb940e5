// `quillory --sort-folder DIR` over 10,000 small files, handed to a running application on a bus of the benchmark's
// own, beside a bash loop starting one `mv -n` per file that moves copies of the same files to the same places. Each
// round starts the application afresh over an empty test profile and makes both folders anew. Prints the least,
// median and most of both, their ratio (wanted: at most 1.5), and the moving part of the sort: from the first file's
// move to the last, told by the files' change times, beside the loop's. Rounds: the first argument, 5 without one.
#include "RunningApplication.h"
#include "Spread.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fileCount = 10000;
constexpr double wantedRatio = 1.5;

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

// Seconds a bash loop took to move each file of `folder` to the place given, one `mv -n` per file; the folders are
// made first, in the same run.
double moveLoop(const QString &folder, const QStringList &places)
{
    QTemporaryDir scratch;
    QFile list(scratch.filePath(u"places"_s));
    if (!list.open(QIODevice::WriteOnly))
        qFatal("can't write the list of places");
    QStringList folders;
    for (const QString &place : places) {
        list.write(QFile::encodeName(place.section(u'/', -1) + u'\t' + place) + '\n');
        folders.append(place.section(u'/', 0, -2));
    }
    list.close();
    folders.removeDuplicates();
    QProcess loop;
    loop.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    const QString script = QStringLiteral("mkdir -p -- \"$@\" && while IFS=$'\\t' read -r from to; do mv -n -- "
                                          "\"$from\" \"$to\" || exit 1; done < \"$0\"");
    loop.start(u"bash"_s, QStringList{u"-c"_s, script, list.fileName()} + folders);
    if (!loop.waitForFinished(-1) || loop.exitCode() != 0)
        qFatal("the loop failed: %s", loop.readAllStandardError().constData());
    return double(timer.nsecsElapsed()) / 1e9;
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
    std::vector<double> loops;
    std::vector<double> loopMoves;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir work;
        const QString sorting = work.filePath(u"Inbox"_s);
        const QString moving = work.filePath(u"Copies"_s);
        makeFiles(sorting);
        makeFiles(moving);
        {
            const RunningApplication application;
            sorts.push_back(sortFolder(application, sorting));
        }
        const Sorted sorted = sortedIn(sorting);
        if (sorted.places.size() != fileCount)
            qFatal("the sort left %lld of %d files in folders", qlonglong(sorted.places.size()), fileCount);
        sortMoves.push_back(sorted.movingSeconds);
        loops.push_back(moveLoop(moving, sorted.places));
        const Sorted moved = sortedIn(moving);
        if (moved.places != sorted.places)
            qFatal("the loop put the files elsewhere");
        loopMoves.push_back(moved.movingSeconds);
        std::printf("round %d: sort-folder %.3f s (moving %.3f s), mv -n loop %.3f s\n", round + 1, sorts.back(),
                    sortMoves.back(), loops.back());
        std::fflush(stdout);
    }
    std::printf("%d small files, %d rounds\n", fileCount, rounds);
    print("quillory --sort-folder", sorts);
    print("  of it the moves, first to last", sortMoves);
    print("bash loop of mv -n", loops);
    print("  of it the moves, first to last", loopMoves);
    std::printf("ratio (least times) %.2f, median ratio %.2f  wanted: <= %.1fx\n",
                spreadOf(sorts).min / spreadOf(loops).min, spreadOf(sorts).median / spreadOf(loops).median,
                wantedRatio);
    std::printf("moving part ratio (least times) %.2f\n", spreadOf(sortMoves).min / spreadOf(loopMoves).min);
    return 0;
}
