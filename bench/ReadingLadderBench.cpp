// Seconds per picture of the plain ladder, of the ladder with its cleaned copy, and of that ladder with the paper lane
// beside Tesseract, over the same pictures: the receipts folder when it exists, else a folder named on the command
// line, else drawn receipts. Also the median seconds of one picture, and the reader tool's peak memory.
#include "QuilloryReader/TextPictures.h"
#include "Reading/Pictures/PictureReading.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int drawnCount = 12;

QString &folder()
{
    static QString chosen = u"/work/shared/eval-real/receipts"_s;
    return chosen;
}

// The pictures of the folder, or drawn receipts written once into a temporary folder.
const QStringList &picturePaths()
{
    static QTemporaryDir drawnFolder;
    static const QStringList paths = [] {
        QStringList found;
        const QDir dir(folder());
        for (const QString &name : dir.entryList({u"*.jpg"_s, u"*.jpeg"_s, u"*.png"_s}, QDir::Files, QDir::Name))
            found.append(dir.filePath(name));
        if (!found.isEmpty())
            return found;
        for (int i = 0; i < drawnCount; ++i) {
            const QString path = drawnFolder.filePath(u"receipt-%1.png"_s.arg(i));
            if (!pellam::test::receipt().save(path, "PNG"))
                qFatal("can't write %s", qPrintable(path));
            found.append(path);
        }
        return found;
    }();
    return paths;
}

// The highest resident memory, in megabytes, of the reader tools this process started; 0 when none runs.
double readerPeakMegabytes()
{
    double peak = 0;
    const QString parent = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(u"/proc/"_s + pid + u"/status"_s);
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(status.readAll());
        // The tool starts itself again through /proc/self/exe, which renames it: its executable tells it.
        const QString executable = QFile::symLinkTarget(u"/proc/"_s + pid + u"/exe"_s);
        if (!executable.endsWith(u"/QuilloryReader"_s) || !text.contains(u"PPid:\t"_s + parent + u'\n'))
            continue;
        const qsizetype at = text.indexOf(u"VmHWM:"_s);
        if (at >= 0)
            peak = std::max(peak, text.mid(at + 6).section(u"kB"_s, 0, 0).trimmed().toDouble() / 1024);
    }
    return peak;
}

// Argument 0: the plain ladder; 1: with the cleaned copy and the judged turns; 2: that one with the paper lane.
void readingLadder(benchmark::State &state)
{
    pellam::PictureServices services = pellam::PictureServices::standard();
    services.ladder = state.range(0) == 0 ? pellam::Ladder::plain : pellam::Ladder::cleaned;
    if (state.range(0) < 2)
        services.paperReading = pellam::PictureServices().paperReading;
    const QStringList &paths = picturePaths();
    qint64 characters = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        for (const QString &path : paths) {
            QElapsedTimer timer;
            timer.start();
            const pellam::FileContent content =
                pellam::test::await(pellam::PictureReading::readImage(pellam::FileUrl::fromPath(path), services));
            seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
            characters += content.text.size();
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["characters"] = benchmark::Counter(double(characters), benchmark::Counter::kAvgIterations);
    state.counters["s/picture"] = benchmark::Counter(
        double(paths.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["median s"] = seconds.empty() ? 0 : seconds[seconds.size() / 2];
    state.counters["reader MB"] = readerPeakMegabytes();
}

} // namespace

BENCHMARK(readingLadder)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ladder")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    // Fonts for drawing the pictures; no screen needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        folder() = QString::fromLocal8Bit(argv[1]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
