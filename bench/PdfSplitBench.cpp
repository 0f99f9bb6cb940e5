// Finding the documents of a 40-page text PDF, beside pdftotext reading the same file, in one run.
#include "Reading/Documents/PDFSplitter.h"

#include "BesidePeer.h"
#include "Support/AsyncTest.h"
#include "Support/SamplePdf.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Keep this a multiple of four: the benchmark expects pageCount / 4 documents, and a remainder
// would end the stack before a "4/4" page.
constexpr int pageCount = 40;
constexpr double wantedRatio = 3.0;

// Forty pages of twenty lines: ten documents of four pages, each page numbered "n/4" on its last line.
QString writeStack(const QTemporaryDir &dir)
{
    QList<test::PdfPage> pages;
    for (int index = 0; index < pageCount; ++index) {
        test::PdfPage page;
        double y = 740;
        // Both captures are by reference, so each call adds to the current page and moves down 20
        // points: the heading sits at 740, the 18 body rows run from 720 to 380, and the page
        // number lands at 360.
        const auto line = [&page, &y](const QString &text) {
            page.texts.append({text, 12, 72, y});
            y -= 20;
        };
        // Index 5, for example, gives "Paper 2 page 2" here and "2/4" at the foot.
        line(u"Paper %1 page %2"_s.arg(index / 4 + 1).arg(index % 4 + 1));
        for (int row = 0; row < 18; ++row)
            line(u"Line %1 of body text that runs on well past forty characters of words."_s.arg(row));
        line(u"%1/4"_s.arg(index % 4 + 1));
        pages.append(page);
    }
    const QString path = dir.filePath(u"stack.pdf"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(test::samplePdf(pages)) < 0)
        std::perror("sample PDF");
    return path;
}

qsizetype engine(const QString &path)
{
    return test::await(PDFSplitter::parts(FileUrl::fromPath(path))).size();
}

qsizetype peer(const QString &path)
{
    QProcess process;
    process.start(u"pdftotext"_s, {path, u"-"_s});
    process.waitForFinished(-1);
    // pdftotext ends each page with a form feed, so their count is the number of pages; if the
    // program can't start, the output is empty and the count is 0.
    return process.readAllStandardOutput().count('\f');
}

void partsBesidePdftotext(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = writeStack(dir);
    // One run of each before the timing checks that both sides do the whole job: 40 pages read and
    // 40 / 4 = 10 documents found.
    const qsizetype pagesRead = peer(path);
    const qsizetype found = engine(path);
    if (found != pageCount / 4 || pagesRead != pageCount)
        state.SkipWithError("the stack was not read as ten documents of forty pages");
    const Beside times = timeBeside(
        state, [&] { return engine(path); }, [&] { return peer(path); });
    std::printf("%d pages; documents found %lld, pages pdftotext read %lld\n", pageCount, qlonglong(found),
                qlonglong(pagesRead));
    printBeside(state, "PDFSplitter::parts", times.engine, "pdftotext", times.peer, "s", wantedRatio);
}

// With manual time the library reports the seconds given to the state, not the time around the
// loop.
BENCHMARK(partsBesidePdftotext)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
