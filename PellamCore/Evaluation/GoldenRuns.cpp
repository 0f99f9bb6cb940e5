// Golden runs: the engine's answers for a folder recorded, replayed and compared between runs.
#include "Evaluation/Scoreboard.h"

#include "Evaluation/EvaluationText.h"
#include "Naming/Pellamer.h"
#include "Reading/Pictures/WarmUp.h"

#include <algorithm>

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// Records the engine's answer for each file of a folder and tells two such recordings apart.
// golden() takes its files from filesToRun(), asks the engine about one after another and lets
// record() flatten each proposal and its trace into plain values. With a replay, the context also
// carries the answer recorded for that file. differences() pairs the records of two runs by
// relative path, and changes() words what differs.
Golden record(const QString &relative, const FileUrl &file, const Proposal &answer, const EngineTrace &trace,
              double seconds)
{
    Golden golden;
    golden.file = relative;
    golden.name = answer.newName;
    // Cuts off the parent's path but keeps the slash after it: a file in "/a/in" sent to
    // "/a/in/Bills" records "/Bills". This counts on the destination lying in or below the file's
    // folder.
    if (answer.destinationFolder)
        golden.folder = answer.destinationFolder->path().mid(file.parent().path().size());
    golden.category = answer.category.rawValue();
    if (answer.videoKind)
        golden.kind = answer.videoKind->rawValue();
    golden.sure = answer.sure;
    golden.summary = answer.summary;
    if (const QStringList lines = trace.lines(); !lines.isEmpty())
        golden.why = lines;
    golden.model = trace.model();
    golden.seconds = seconds;
    golden.signalValues = trace.kept();
    return golden;
}

QString changes(const Golden &before, const Golden &after)
{
    // Only name, folder, category, video kind and sureness count as changes. Summary, reasons,
    // model, signal values and time may differ without a line.
    QStringList found;
    if (before.name != after.name)
        found.append(u"name “"_s + before.name + u"” → “"_s + after.name + u"”"_s);
    if (before.folder != after.folder)
        found.append(u"folder "_s + before.folder + u" → "_s + after.folder);
    if (before.category != after.category)
        found.append(u"kind "_s + before.category + u" → "_s + after.category);
    if (before.kind != after.kind)
        found.append(u"video kind "_s + before.kind.value_or(u"-"_s) + u" → "_s + after.kind.value_or(u"-"_s));
    if (before.sure != after.sure)
        found.append(after.sure ? u"now sure"_s : u"now NOT sure"_s);
    return found.join(u"; "_s);
}

} // namespace

// Truth entries keep their own order and leave out the copy checks. When reading the truth throws,
// the folder needs no labels: all its files are taken, and only then does `sorted` matter.
QList<FileUrl> filesToRun(const FileUrl &folder, bool sorted)
{
    try {
        QList<FileUrl> files;
        for (const Truth &entry : readTruth(folder)) {
            if (!entry.copyOf)
                files.append(FileUrl::fromPath(folder.path() + u'/' + entry.file));
        }
        return files;
    } catch (const std::exception &) {
        QList<FileUrl> files = allFiles(folder);
        if (sorted) {
            std::stable_sort(files.begin(), files.end(), [](const FileUrl &a, const FileUrl &b) {
                return EvaluationText::scalarLess(a.path(), b.path());
            });
        }
        return files;
    }
}

QCoro::Task<QList<Golden>> golden(FileUrl folder, PellamSettings settings, std::optional<ReplayMap> replay)
{
    const QList<FileUrl> files = filesToRun(folder, true);
    co_await PictureReading::warmUp();
    const Pellamer engine(std::move(settings), Lessons{});
    QList<Golden> records;
    for (const FileUrl &file : files) {
        Pellamer::Context context;
        // A new trace for each file keeps one file's lines and signals out of the next record.
        context.trace = std::make_shared<EngineTrace>();
        const auto start = BootClock::now();
        const QString relative = EvaluationText::relativePath(file, folder);
        if (replay) {
            const auto answer = replay->constFind(relative);
            // A file the replay doesn't know gets no answer, and the second argument tells whether
            // the replay held any answers at all.
            context.replay = std::make_shared<const EngineReplay>(
                answer == replay->constEnd() ? std::nullopt : std::optional(*answer), !replay->isEmpty());
        }
        const Proposal answer = co_await engine.proposal(file, file.parent(), context);
        records.append(record(relative, file, answer, *context.trace, EvaluationText::secondsSince(start)));
    }
    co_return records;
}

QStringList differences(const QList<Golden> &earlier, const QList<Golden> &later)
{
    // If a file occurs twice in the earlier run, its last record counts.
    QHash<QString, Golden> before;
    for (const Golden &golden : earlier)
        before.insert(golden.file, golden);
    QStringList lines;
    // The lines follow the later run's order. A file found only in the earlier run gives no line,
    // nor does an unchanged one.
    for (const Golden &after : later) {
        const auto found = before.constFind(after.file);
        if (found == before.constEnd()) {
            lines.append(after.file + u": new file"_s);
        } else if (const QString changed = changes(*found, after); !changed.isEmpty()) {
            lines.append(after.file + u": "_s + changed);
        }
    }
    return lines;
}

} // namespace pellam::Scoreboard
