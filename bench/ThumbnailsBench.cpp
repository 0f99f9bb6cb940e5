// Cold thumbnails of 200 one-page PDFs and 200 12-megapixel JPEGs through the thumbnail cache, side by side with
// poppler's pdftoppm (four at a time) and with decoding each JPEG whole and then scaling it; and warm look-ups.
#include "Look/Thumbnails.h"

#include "Support/AsyncTest.h"
#include "Support/PhotoSeries.h"
#include "Support/SamplePdf.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>
#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using pellam::FileUrl;

namespace {

constexpr int fileCount = 200;
constexpr int side = 360; // what the cache asks for a document: 180 points at twice the pixels

QTemporaryDir &folder()
{
    static QTemporaryDir made;
    return made;
}

void writeOrDie(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
}

const QList<FileUrl> &pdfs()
{
    static const QList<FileUrl> made = [] {
        QList<FileUrl> urls;
        for (int i = 0; i < fileCount; ++i) {
            const QString path = folder().filePath(u"letter-%1.pdf"_s.arg(i));
            writeOrDie(path, pellam::test::samplePdf({pellam::test::textPage(u"Letter %1"_s.arg(i), 60)}));
            urls.append(FileUrl::fromPath(path));
        }
        return urls;
    }();
    return made;
}

// One 12-megapixel photo written once, under 200 names (links: every name is a new file to the cache).
const QList<FileUrl> &jpegs()
{
    static const QList<FileUrl> made = [] {
        const QString first = folder().filePath(u"photo-0.jpg"_s);
        if (!pellam::test::scene(3, QSize(4000, 3000)).save(first, "JPEG", 90))
            qFatal("can't write %s", qPrintable(first));
        QList<FileUrl> urls{FileUrl::fromPath(first)};
        for (int i = 1; i < fileCount; ++i) {
            const QString path = folder().filePath(u"photo-%1.jpg"_s.arg(i));
            if (::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData()) != 0)
                qFatal("can't link %s", qPrintable(path));
            urls.append(FileUrl::fromPath(path));
        }
        return urls;
    }();
    return made;
}

// Every file asked for at once from a new cache over the own thumbnailer; resumes when the last has answered.
int thumbnailAll(pellam::Thumbnails &cache, const QList<FileUrl> &files)
{
    int pictures = 0;
    int answered = 0;
    QEventLoop loop;
    for (const FileUrl &url : files) {
        [](pellam::Thumbnails &c, FileUrl u, int &made, int &done, int total, QEventLoop &all) -> QCoro::Task<> {
            made += !(co_await c.thumbnail(u)).isNull();
            if (++done == total)
                all.quit();
        }(cache, url, pictures, answered, int(files.size()), loop);
    }
    if (answered < files.size())
        loop.exec();
    return pictures;
}

void coldThumbnails(benchmark::State &state, const QList<FileUrl> &files)
{
    pellam::OwnThumbnailer generator(4, {}, QString());
    int pictures = 0;
    for (auto _ : state) {
        pellam::Thumbnails cache(
            std::shared_ptr<pellam::ThumbnailGenerator>(std::shared_ptr<pellam::ThumbnailGenerator>(), &generator));
        pictures = thumbnailAll(cache, files);
    }
    if (pictures != files.size())
        state.SkipWithError("not every file got a thumbnail");
    state.counters["files"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
}

void pdfThumbnails(benchmark::State &state)
{
    coldThumbnails(state, pdfs());
}

void jpegThumbnails(benchmark::State &state)
{
    coldThumbnails(state, jpegs());
}

// The baseline for PDFs: one pdftoppm process per file, four running at a time.
void pdftoppmPages(benchmark::State &state)
{
    const QString program = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (program.isEmpty()) {
        state.SkipWithError("pdftoppm is not installed");
        return;
    }
    const QList<FileUrl> &files = pdfs();
    QTemporaryDir pages;
    for (auto _ : state) {
        QtConcurrent::blockingMap(files, [&](const FileUrl &url) {
            QProcess process;
            process.start(program, {u"-png"_s, u"-singlefile"_s, u"-scale-to"_s, QString::number(side), u"-f"_s, u"1"_s,
                                    u"-l"_s, u"1"_s, url.path(), pages.filePath(url.baseName())});
            process.waitForFinished(-1);
        });
    }
    state.counters["files"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
}

// The baseline for photos: decode the whole picture, then scale it to the thumbnail's size, four at a time.
void fullDecodeThenScale(benchmark::State &state)
{
    const QList<FileUrl> &files = jpegs();
    for (auto _ : state) {
        QtConcurrent::blockingMap(files, [](const FileUrl &url) {
            QImageReader reader(url.path());
            reader.setAutoTransform(true);
            benchmark::DoNotOptimize(reader.read().scaled(192, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        });
    }
    state.counters["files"] = benchmark::Counter(double(state.iterations()) * fileCount, benchmark::Counter::kIsRate);
}

// 10,000 look-ups of pictures already held.
void warmLookups(benchmark::State &state)
{
    pellam::OwnThumbnailer generator(4, {}, QString());
    pellam::Thumbnails cache(
        std::shared_ptr<pellam::ThumbnailGenerator>(std::shared_ptr<pellam::ThumbnailGenerator>(), &generator));
    const QList<FileUrl> &files = pdfs();
    thumbnailAll(cache, files);
    qint64 found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10'000; ++i)
            found += !cache.cached(files.at(i % fileCount)).isNull();
    }
    benchmark::DoNotOptimize(found);
    state.counters["lookups"] = benchmark::Counter(double(state.iterations()) * 10'000, benchmark::Counter::kIsRate);
}

BENCHMARK(pdfThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(pdftoppmPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(jpegThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(fullDecodeThenScale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(warmLookups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The cache's coroutines resume through an event loop.
    QGuiApplication application(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(4);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
