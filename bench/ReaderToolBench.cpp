// 60 drawn pictures read by the reader tool (one process, three at a time), side by side with the tesseract command
// over the same files (one process per picture, one at a time).
#include "QuilloryReader/TextPictures.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int pictureCount = 60;
// Milliseconds, so ten minutes. It bounds a single wait, not the whole benchmark: the count starts
// afresh with the next wait.
constexpr int patience = 600'000;

// Invoices, receipts, letters and screenshots in turn, each with a number of its own, written once.
const QStringList &picturePaths()
{
    // Static, so the pictures stay on disk for all benchmarks and the folder is removed when the
    // process ends.
    static QTemporaryDir folder;
    static const QStringList paths = [] {
        QStringList written;
        for (int i = 0; i < pictureCount; ++i) {
            QImage picture;
            // Sixty pictures over four kinds make fifteen of each.
            switch (i % 4) {
            case 0:
                picture = pellam::test::invoiceLine();
                break;
            case 1:
                picture = pellam::test::receipt();
                break;
            case 2:
                picture = pellam::test::page();
                break;
            default:
                picture = pellam::test::screenshot();
                break;
            }
            // The drawn line sets pictures of one kind apart; picture 3 gets "Reference 3-23757".
            // The size is in pixels, so it doesn't change with the screen's resolution.
            QPainter painter(&picture);
            painter.setPen(Qt::black);
            QFont font(u"DejaVu Sans"_s);
            font.setPixelSize(28);
            painter.setFont(font);
            painter.drawText(40, picture.height() - 40, u"Reference %1-%2"_s.arg(i).arg(i * 7919));
            // Painting has to be finished before the image is saved.
            painter.end();
            const QString path = folder.filePath(u"picture-%1.png"_s.arg(i));
            // Ends the run: with a picture missing, the two readers would not be compared over the
            // full set.
            if (!picture.save(path, "PNG"))
                qFatal("can't write %s", qPrintable(path));
            written.append(path);
        }
        return written;
    }();
    return paths;
}

// Starting and ending the tool are inside the timed loop, as they are for the tesseract command,
// but here one start is spread over 60 pictures.
void readerTool(benchmark::State &state)
{
    const QStringList &paths = picturePaths();
    qint64 lines = 0;
    for (auto _ : state) {
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_READER), {});
        QByteArray requests;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QJsonObject request{
                {u"id"_s, i + 1}, {u"image"_s, paths[i]}, {u"orientation"_s, 1}, {u"quick"_s, false}};
            // One request per line. Compact JSON contains no line break of its own, so the added
            // one marks the end of the request.
            requests += QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
        }
        // Only queues the bytes; with no event loop running, QProcess sends them during the waits
        // below. All requests go out together, so the tool is free to work on several at once.
        tool.write(requests);
        // The ready line, then one answer per picture.
        for (int answered = -1; answered < paths.size();) {
            // Looks for a buffered line first, because waitForReadyRead waits for new data even
            // when a whole line is already there. The count starts at -1 for the ready line, so 61
            // lines end the loop for 60 pictures.
            if (!tool.canReadLine() && !tool.waitForReadyRead(patience)) {
                state.SkipWithError("the reader tool stopped answering");
                return;
            }
            // Several answers can arrive in one read, so the buffer is emptied before the next
            // wait.
            while (tool.canReadLine()) {
                const QJsonObject answer = QJsonDocument::fromJson(tool.readLine()).object();
                // A line without a `lines` array, or one that isn't JSON, adds nothing here but
                // still counts as an answer.
                lines += answer.value(u"lines"_s).toArray().size();
                ++answered;
            }
        }
        // The end of its input tells the tool that no more requests follow; the wait then brings
        // its exit into the time.
        tool.closeWriteChannel();
        tool.waitForFinished(patience);
    }
    // Shown beside the speed so that a reader that is faster because it finds less text can be
    // told apart.
    state.counters["lines"] = benchmark::Counter(double(lines), benchmark::Counter::kAvgIterations);
    // Pictures of one iteration over its wall-clock time: 60 pictures in 30 s show as 2 per
    // second.
    state.counters["pictures/s"] =
        benchmark::Counter(double(paths.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// Argument 0: the command as installed, with OpenMP's threads; 1: one thread per process, as the tool runs its own.
void tesseractCommand(benchmark::State &state)
{
    // Looked up before the pictures are drawn, so a machine without the command skips this
    // benchmark at once.
    const QString command = QStandardPaths::findExecutable(u"tesseract"_s);
    if (command.isEmpty()) {
        state.SkipWithError("the tesseract command is not installed (Debian package tesseract-ocr)");
        return;
    }
    const QStringList &paths = picturePaths();
    qint64 lines = 0;
    for (auto _ : state) {
        for (const QString &path : paths) {
            QProcess tesseract;
            if (state.range(0) == 1) {
                // Starts from a copy of the system's environment, because setting a process
                // environment replaces the inherited one whole.
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(u"OMP_THREAD_LIMIT"_s, u"1"_s);
                tesseract.setProcessEnvironment(environment);
            }
            // The dash makes tesseract write the text to standard output instead of a file.
            tesseract.start(command, {path, u"-"_s});
            // Also false when the process could not be started, so that case ends the benchmark
            // here too.
            if (!tesseract.waitForFinished(patience)) {
                state.SkipWithError("the tesseract command did not finish");
                return;
            }
            // Blank lines are left out, and so is a last line holding just a form feed, which
            // trimming removes.
            for (const QByteArray &line : tesseract.readAllStandardOutput().split('\n'))
                lines += line.trimmed().isEmpty() ? 0 : 1;
        }
    }
    state.counters["lines"] = benchmark::Counter(double(lines), benchmark::Counter::kAvgIterations);
    state.counters["pictures/s"] =
        benchmark::Counter(double(paths.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// One iteration is already a full pass over 60 pictures. Wall-clock time is needed because the
// reading happens in child processes.
BENCHMARK(readerTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(tesseractCommand)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("singleThread")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    // Fonts for drawing the pictures; no screen needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before the first benchmark draws the pictures, since Qt's fonts need it.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
