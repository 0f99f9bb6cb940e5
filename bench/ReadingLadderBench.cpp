// Seconds per picture of the reading ladder with its cleaned copy and of the plain ladder, over the same pictures:
// the receipts folder when it exists, else a folder named on the command line, else drawn receipts.
#include "QuilloryReader/TextPictures.h"
#include "Reading/Pictures/PictureReading.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

// Argument 0: the plain ladder; 1: with the cleaned copy and the judged turns.
void readingLadder(benchmark::State &state)
{
    pellam::PictureServices services = pellam::PictureServices::standard();
    services.ladder = state.range(0) == 0 ? pellam::Ladder::plain : pellam::Ladder::cleaned;
    const QStringList &paths = picturePaths();
    qint64 characters = 0;
    for (auto _ : state) {
        for (const QString &path : paths) {
            const pellam::FileContent content =
                pellam::test::await(pellam::PictureReading::readImage(pellam::FileUrl::fromPath(path), services));
            characters += content.text.size();
        }
    }
    state.counters["characters"] = benchmark::Counter(double(characters), benchmark::Counter::kAvgIterations);
    state.counters["s/picture"] = benchmark::Counter(
        double(paths.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(readingLadder)->Arg(0)->Arg(1)->ArgName("cleaned")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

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
