// The timing report: how long the engine takes over a folder, by file, by kind of file and by stage.
#include "Evaluation/Scoreboard.h"

#include "Async/Stopwatch.h"
#include "Evaluation/EvaluationText.h"
#include "Files/FileInspector.h"
#include "Naming/Pellamer.h"
#include "Reading/Pictures/WarmUp.h"

#include <QMap>

#include <algorithm>

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// One timed file. `seconds` covers the engine's proposal alone, not the look at the file that gave
// `kind`.
struct Row
{
    QString name;
    QString kind;
    double seconds = 0;
};

// The first match wins, and a file without a known type is grouped with those that match nothing.
QString kindOf(const std::optional<ContentType> &type)
{
    if (!type)
        return u"other files"_s;
    if (type->conforms(ContentType::movie()))
        return u"videos"_s;
    if (type->conforms(ContentType::image()))
        return u"pictures"_s;
    if (type->conforms(ContentType::pdf()))
        return u"PDFs"_s;
    if (type->conforms(ContentType::audio()))
        return u"recordings"_s;
    return u"other files"_s;
}

// Takes its own copy to sort, so the caller's rows stay in the order of the run. Equal times keep
// that order too, and at most 12 lines come back.
QStringList slowestLines(QList<Row> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.seconds > b.seconds; });
    QStringList lines;
    for (const Row &row : rows.first(std::min<qsizetype>(rows.size(), 12)))
        lines.append(QString::asprintf("  %6.2f s  ", row.seconds) + row.name);
    return lines;
}

// Kinds are gathered from the rows themselves, so each has at least one file and the division by
// `count` below never meets zero.
QStringList kindLines(const QList<Row> &rows)
{
    QStringList kinds;
    for (const Row &row : rows) {
        if (!kinds.contains(row.kind))
            kinds.append(row.kind);
    }
    QStringList lines;
    for (const QString &kind : EvaluationText::scalarSorted(kinds)) {
        int count = 0;
        double sum = 0;
        double most = 0;
        for (const Row &row : rows) {
            if (row.kind == kind) {
                ++count;
                sum += row.seconds;
                most = std::max(most, row.seconds);
            }
        }
        // The width of 12 fits the longest kind, "other files" with 11 characters, and keeps the
        // columns aligned.
        lines.append(u"  "_s + kind.leftJustified(12) +
                     QString::asprintf(" %3d files, %6.2f s each, %6.2f s at most", count, sum / count, most));
    }
    return lines;
}

} // namespace

// Runs the files one after another, so that no file's time includes another's. The stopwatch is
// shared by the whole program: a second timing alongside would clear and mix the stages of this
// one.
QCoro::Task<QString> time(FileUrl folder, PellamSettings settings)
{
    const QList<FileUrl> files = filesToRun(folder, false);
    Stopwatch::on = true;
    const auto preparing = BootClock::now();
    // The language model isn't part of the engine yet, so there is nothing to prewarm besides text recognition.
    co_await PictureReading::warmUp();
    const double ready = EvaluationText::secondsSince(preparing);
    // Clears whatever stages the warm-up recorded, so the report covers the files alone; the
    // warm-up is given as `ready` instead.
    Stopwatch::shared().reset();
    const Pellamer engine(std::move(settings), Lessons{});
    const auto running = BootClock::now();
    QList<Row> rows;
    for (const FileUrl &file : files) {
        // Looked up before the file's clock starts. It still counts towards `total`, which can
        // therefore exceed the sum of the rows.
        const QString kind = kindOf(FileInspector::facts(file).type);
        const auto start = BootClock::now();
        co_await engine.proposal(file, file.parent());
        rows.append({file.fileName(), kind, EvaluationText::secondsSince(start)});
    }
    const double total = EvaluationText::secondsSince(running);
    QStringList lines{
        QString::asprintf("%d files in %.1f s (getting ready first took %.1f s)", int(rows.size()), total, ready),
        QString(), u"Slowest files:"_s};
    // The stages are read while the stopwatch is still on; it is switched off once the text is
    // complete.
    lines << slowestLines(rows) << QString() << u"By kind:"_s << kindLines(rows) << QString()
          << u"Stages (a stage can sit inside another):"_s << Stopwatch::shared().report();
    Stopwatch::on = false;
    co_return lines.join(u'\n');
}

} // namespace pellam::Scoreboard
