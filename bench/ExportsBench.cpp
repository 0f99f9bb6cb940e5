// The exports at the sizes they meet. A tax pack of 1,000 papers (about 60 MB) made by the engine, side by side with
// `cp -r` of the same papers followed by `python3 -m zipfile -c` of the copy, taking turns; prints min/median/max of
// each and their ratio (wanted: at most 1.5). And the receipts CSV of 20,000 history entries whose files exist, which
// the history screen builds on the main thread: min/median/max against the wanted 100 ms. Everything lies in
// temporary folders on /tmp, removed at the end.
#include "BesidePeer.h"
#include "Exports/ReceiptExport.h"
#include "Exports/TaxPackMaker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int paperCount = 1'000;
constexpr double wantedRatio = 1.5;
constexpr int csvEntries = 20'000;
constexpr double wantedCsvMs = 100;

const FileCategory packKinds[] = {FileCategory::invoice, FileCategory::receipt, FileCategory::bankStatement,
                                  FileCategory::taxDocument};

// `count` filed papers in `folder`, dated through 2025, of the four pack kinds, each `bytes` long: half text that
// deflates well, half random bytes that do not, as scanned papers are.
QList<HistoryEntry> writePapers(const QString &folder, int count, qsizetype bytes)
{
    std::mt19937_64 random(11);
    QList<HistoryEntry> history;
    for (int n = 0; n < count; ++n) {
        const QString date = QDate(2025, n % 12 + 1, n % 28 + 1).toString(Qt::ISODate);
        const QString path = folder + u"/Vendor %1 no %2 invoice %3.pdf"_s.arg(n % 97).arg(n).arg(date);
        QFile file(path);
        if (!file.exists()) {
            QByteArray contents = QByteArray("%PDF-1.4 amount due ").repeated(int(bytes / 40));
            contents.resize(bytes);
            for (qsizetype i = bytes / 2; i < bytes; ++i)
                contents[i] = char(random());
            if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
                qFatal("can't write %s", qPrintable(path));
        }
        HistoryEntry entry;
        entry.id = QUuid::createUuid();
        entry.date = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
        entry.from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + QFileInfo(path).fileName());
        entry.to = FileUrl::fromPath(path);
        entry.category = packKinds[n % 4];
        entry.amount = u"€%1.50"_s.arg(n + 1);
        history.append(entry);
    }
    return history;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

bool runs(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void packBesideCopyAndZip(benchmark::State &state)
{
    QTemporaryDir papers(u"/tmp/quillory-pack-papers-XXXXXX"_s);
    const QList<HistoryEntry> history = writePapers(papers.path(), paperCount, 60'000);
    std::vector<double> engine, peer;
    for (auto _ : state) {
        QTemporaryDir out(u"/tmp/quillory-pack-out-XXXXXX"_s);
        QElapsedTimer timer;
        timer.start();
        const bool peerDone =
            runs(u"cp"_s, {u"-r"_s, papers.path(), out.filePath(u"copy"_s)}) &&
            runs(u"python3"_s, {u"-m"_s, u"zipfile"_s, u"-c"_s, out.filePath(u"peer.zip"_s), out.filePath(u"copy"_s)});
        peer.push_back(milliseconds(timer));
        if (!peerDone)
            state.SkipWithError("cp or python3 -m zipfile failed");
        timer.restart();
        const qsizetype packed = TaxPack::make(history, 2025, FileUrl::fromPath(out.filePath(u"engine.zip"_s)));
        engine.push_back(milliseconds(timer));
        if (packed != paperCount)
            state.SkipWithError("the pack did not hold every paper");
        state.SetIterationTime(engine.back() / 1e3);
    }
    const Spread ours = spreadOf(engine);
    const Spread theirs = spreadOf(peer);
    std::printf("%d papers of 60 kB in one year\n", paperCount);
    printBeside(state, "engine TaxPack::make", ours, "cp -r + zipfile -c", theirs, "ms", wantedRatio);
}

void receiptsCsv(benchmark::State &state)
{
    QTemporaryDir papers(u"/tmp/quillory-csv-papers-XXXXXX"_s);
    const QList<HistoryEntry> history = writePapers(papers.path(), csvEntries, 0);
    const QSet<FileCategory> kinds{FileCategory::invoice, FileCategory::receipt};
    std::vector<double> times;
    qsizetype length = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        length = ReceiptExport::csv(history, kinds).size();
        times.push_back(milliseconds(timer));
        state.SetIterationTime(times.back() / 1e3);
    }
    const Spread spread = spreadOf(times);
    std::printf("receipts CSV of %d entries (%lld characters)\n", csvEntries, qlonglong(length));
    std::printf("engine ReceiptExport::csv  min %7.1f ms  median %7.1f ms  max %7.1f ms; wanted: < %.0f ms\n",
                spread.min, spread.median, spread.max, wantedCsvMs);
    state.counters["wanted ms"] = wantedCsvMs;
}

BENCHMARK(packBesideCopyAndZip)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(receiptsCsv)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// A GUI application for the summary's fonts; no screen is needed.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
