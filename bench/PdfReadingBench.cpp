// Reading the text of 200 PDFs with the content reader, side by side with poppler's pdftotext over the same files,
// and the same folder through the content reader's entry with a cold and a warm cache.
#include "Files/FileInspector.h"
#include "Reading/ContentCache.h"
#include "Reading/ContentReader.h"
#include "Reading/Documents/PdfReading.h"
#include "Support/AsyncTest.h"
#include "Support/SamplePdf.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fileCount = 200;

// 200 PDFs of three pages of text each, written once into a temporary folder.
const QStringList &samplePaths()
{
    static QTemporaryDir folder;
    static const QStringList paths = [] {
        QStringList written;
        for (int i = 0; i < fileCount; ++i) {
            const QByteArray pdf = pellam::test::samplePdf({pellam::test::textPage(u"Invoice %1"_s.arg(i), 60),
                                                            pellam::test::textPage(u"Terms"_s, 60),
                                                            pellam::test::textPage(u"Notes"_s, 30)});
            const QString path = folder.filePath(u"sample-%1.pdf"_s.arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
                qFatal("can't write %s", qPrintable(path));
            written.append(path);
        }
        return written;
    }();
    return paths;
}

void readPdfText(benchmark::State &state)
{
    const QStringList &paths = samplePaths();
    qint64 characters = 0;
    for (auto _ : state) {
        for (const QString &path : paths) {
            const pellam::FileContent content =
                pellam::test::await(pellam::PdfReading::readPDF(pellam::FileUrl::fromPath(path), {}));
            characters += content.text.size();
        }
    }
    benchmark::DoNotOptimize(characters);
    state.counters["files"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
}

void pdftotextText(benchmark::State &state)
{
    const QString program = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (program.isEmpty()) {
        state.SkipWithError("pdftotext is not installed");
        return;
    }
    const QStringList &paths = samplePaths();
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString &path : paths) {
            QProcess process;
            process.start(program, {u"-q"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
            process.waitForFinished(-1);
            bytes += process.readAllStandardOutput().size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["files"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
}

// Every file through ContentReader::read: with `warm`, the cache holds them all before the timing starts; without, a
// fresh cache file is used for each round.
void readThroughCache(benchmark::State &state)
{
    const bool warm = state.range(0) != 0;
    const QStringList &paths = samplePaths();
    QList<pellam::FileFacts> facts;
    for (const QString &path : paths)
        facts.append(pellam::FileInspector::facts(pellam::FileUrl::fromPath(path)));
    QTemporaryDir caches;
    int round = 0;
    const auto readAll = [&facts] {
        qint64 characters = 0;
        for (const pellam::FileFacts &file : facts)
            characters += pellam::test::await(pellam::ContentReader::read(file, {})).text.size();
        return characters;
    };
    const auto freshCache = [&] {
        pellam::ContentCache::shared().use(pellam::FileUrl::fromPath(caches.filePath(QString::number(++round))));
    };
    freshCache();
    if (warm)
        readAll();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            freshCache();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(readAll());
    }
    pellam::ContentCache::shared().use(std::nullopt);
    state.counters["files"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
}

BENCHMARK(readPdfText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pdftotextText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readThroughCache)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The reader awaits work on the thread pools, which needs an event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
