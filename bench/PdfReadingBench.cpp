// Reading the text of 200 PDFs with the content reader, side by side with poppler's own page text (poppler-cpp's
// `page::text()` of every page) over the same files in the same process, for invoice-like papers and for plain ones;
// the start of a `pdftotext` process and of a program with the engine library shown apart; and the same folder through
// the content reader's entry with a cold and a warm cache.
#include "Files/FileInspector.h"
#include "Reading/ContentCache.h"
#include "Reading/ContentReader.h"
#include "Reading/Documents/PdfReading.h"
#include "Support/AsyncTest.h"
#include "Support/SamplePdf.h"

#include "ProcessStart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fileCount = 200;
constexpr int rounds = 5;

// 200 PDFs of three pages of text each, their first page headed by `label` and a number, written once into a
// temporary folder of their own.
QStringList writtenSamples(QTemporaryDir &folder, const QString &label)
{
    QStringList written;
    for (int i = 0; i < fileCount; ++i) {
        const QByteArray pdf =
            pellam::test::samplePdf({pellam::test::textPage(u"%1 %2"_s.arg(label).arg(i), 60),
                                     pellam::test::textPage(u"Terms"_s, 60), pellam::test::textPage(u"Notes"_s, 30)});
        const QString path = folder.filePath(u"sample-%1.pdf"_s.arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            qFatal("can't write %s", qPrintable(path));
        written.append(path);
    }
    return written;
}

// Invoice-like papers: their words ask for a search for payment codes.
const QStringList &samplePaths()
{
    static QTemporaryDir folder;
    static const QStringList paths = writtenSamples(folder, u"Invoice"_s);
    return paths;
}

// Plain papers that speak of no invoice, ticket or payment.
const QStringList &plainPaths()
{
    static QTemporaryDir folder;
    static const QStringList paths = writtenSamples(folder, u"Letter"_s);
    return paths;
}

qint64 readWithReader(const QString &path)
{
    return pellam::test::await(pellam::PdfReading::readPDF(pellam::FileUrl::fromPath(path), {})).text.size();
}

// Poppler's own text of every page, as UTF-8, from the file as poppler opens it.
qint64 readWithPoppler(const QString &path)
{
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.toStdString()));
    if (!document)
        qFatal("poppler can't open %s", qPrintable(path));
    qint64 bytes = 0;
    for (int index = 0; index < document->pages(); ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        bytes += qint64(page->text().to_utf8().size());
    }
    return bytes;
}

// Milliseconds a file of each round over `paths`, sorted.
std::vector<double> perFile(const QStringList &paths, const std::function<qint64(const QString &)> &read)
{
    std::vector<double> times;
    qint64 characters = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &path : paths)
            characters += read(path);
        times.push_back(double(timer.nsecsElapsed()) / 1e6 / double(paths.size()));
    }
    benchmark::DoNotOptimize(characters);
    std::sort(times.begin(), times.end());
    return times;
}

void printSet(const char *set, const QStringList &paths, double wanted)
{
    const std::vector<double> reader = perFile(paths, readWithReader);
    const std::vector<double> peer = perFile(paths, readWithPoppler);
    const auto figures = [](const std::vector<double> &times) {
        return QString::asprintf("min %.3f  median %.3f  max %.3f ms/file", times.front(), times[times.size() / 2],
                                 times.back());
    };
    const double ratio = reader[reader.size() / 2] / peer[peer.size() / 2];
    std::printf("%-13s reader        %s\n", set, qPrintable(figures(reader)));
    std::printf("%-13s page::text()  %s\n", set, qPrintable(figures(peer)));
    std::printf("%-13s ratio of medians %.2f×   wanted: ≤ %.1f×   %s\n", set, ratio, wanted,
                ratio <= wanted ? "met" : "MISSED");
}

// The content reader and poppler's page text over the same files in one run, a round after round each, for both
// sets; then what a process of each kind costs to start.
void readerBesidePoppler(benchmark::State &state)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    for (auto _ : state) {
        std::printf("\n%d PDFs of three pages, %d rounds, one file at a time, in this process:\n", fileCount, rounds);
        printSet("invoice-like", samplePaths(), 1.2);
        printSet("plain", plainPaths(), 1.2);
        const Spread engineStart = processStart(QStringLiteral(ENGINE_LOAD_PROBE), {});
        std::printf("process start (median, apart from the work): engine library %.1f ms", engineStart.median * 1e3);
        if (!pdftotext.isEmpty())
            std::printf(", pdftotext -v %.1f ms", processStart(pdftotext, {u"-v"_s}).median * 1e3);
        std::printf("\n");
        std::fflush(stdout);
    }
}

void readPdfText(benchmark::State &state)
{
    const QStringList &paths = samplePaths();
    qint64 characters = 0;
    for (auto _ : state) {
        for (const QString &path : paths)
            characters += readWithReader(path);
    }
    benchmark::DoNotOptimize(characters);
    state.counters["files"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
}

void popplerPageText(benchmark::State &state)
{
    const QStringList &paths = samplePaths();
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString &path : paths)
            bytes += readWithPoppler(path);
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

BENCHMARK(readerBesidePoppler)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(readPdfText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(popplerPageText)->Unit(benchmark::kMillisecond)->UseRealTime();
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
