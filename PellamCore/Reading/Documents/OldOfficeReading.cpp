// Old binary Word, Excel and PowerPoint files, read by the catdoc tools run as child processes.
#include "Reading/Documents/OldOfficeReading.h"

#include "Foundation/Logging.h"
#include "Platform/BoundedFile.h"
#include "Reading/Documents/RtfReader.h"

#include <QDeadlineTimer>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace pellam::OldOfficeReading {
namespace {

// One line for a run that gave nothing: the tool, the file it was given and the reason.
void logFailure(const ToolRun &run, const QString &reason)
{
    // The file path is the last argument of each run oldOfficeTool() builds, so logging that one
    // names the file. value() gives an empty string for a run without arguments, where indexing
    // would be out of range.
    qCWarning(logReading) << "Old Office file" << run.arguments.value(run.arguments.size() - 1) << "not read by"
                          << run.program << ":" << reason;
}

} // namespace

std::optional<QByteArray> runTool(const ToolRun &run)
{
    QProcess process;
    process.setProgram(run.program);
    process.setArguments(run.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // One deadline spans the start and all the reads: every wait below gets only the time still
    // left, so a tool that trickles out bytes can't stretch its limit by starting each wait
    // afresh.
    const QDeadlineTimer deadline(run.milliseconds);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(deadline.remainingTime()))) {
        logFailure(run, process.errorString());
        return std::nullopt;
    }

    QByteArray output;
    bool late = false;
    while (output.size() < run.mostBytes) {
        // Bytes already buffered are taken without waiting. A failed wait means either that the
        // time is up or that the child has ended, and only the process state tells the two apart:
        // still running counts as late, ended is the normal way out.
        if (process.bytesAvailable() == 0 && !process.waitForReadyRead(int(deadline.remainingTime()))) {
            late = process.state() != QProcess::NotRunning;
            break;
        }
        // Asking for no more than the room left keeps the output from growing past mostBytes.
        output += process.read(run.mostBytes - output.size());
    }
    const bool cut = output.size() >= run.mostBytes;
    bool ended = true;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        ended = process.waitForFinished(1000);
    }
    if (late) {
        logFailure(run, u"no answer within %1 ms"_s.arg(run.milliseconds));
        return std::nullopt;
    }
    if (!ended)
        logFailure(run, u"the tool, stopped after its output was cut, did not end"_s);
    // This return has to come before the exit check: a child killed because its output was cut did
    // not exit normally, and the text already read would be thrown away as a crash.
    if (cut)
        return output;
    // Picks up what was still buffered when the child ended.
    output += process.read(run.mostBytes - output.size());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        logFailure(run, process.exitStatus() == QProcess::NormalExit ? u"exit code %1"_s.arg(process.exitCode())
                                                                     : u"the tool crashed"_s);
        return std::nullopt;
    }
    return output;
}

// Any extension other than "xls", "xlt" and "doc" falls through to catppt, so the caller decides
// which files come here.
ToolRun oldOfficeTool(const FileUrl &url, const QString &extension)
{
    // Absolute paths begin with "/", so a file name can't be taken for an option.
    if (extension == u"xls" || extension == u"xlt")
        return {u"xls2csv"_s, {u"-d"_s, u"utf-8"_s, u"-q"_s, u"0"_s, u"-c"_s, u"\t"_s, url.path()}};
    if (extension == u"doc")
        return {u"catdoc"_s, {u"-d"_s, u"utf-8"_s, u"-w"_s, url.path()}};
    return {u"catppt"_s, {u"-d"_s, u"utf-8"_s, url.path()}};
}

QString oldOfficeText(const ToolRun &run)
{
    const auto output = runTool(run);
    if (!output)
        return {};
    QString text = QString::fromUtf8(*output);
    text.replace(u'\f', u'\n');
    return text;
}

QString oldOfficeText(const FileUrl &url, const QString &extension)
{
    const auto file = BoundedFile::open(url);
    const auto head = file ? file->read(0, signatureSize) : std::nullopt;
    if (!head) {
        qCWarning(logReading) << "Old Office file" << url.path()
                              << "not read: it can't be opened, or is no regular file";
        return {};
    }
    // Tested before the length check, as the RTF mark is only five bytes: a file of five to seven
    // bytes that begins with it still goes to the RTF reader.
    if (extension == u"doc" && head->startsWith("{\\rtf"))
        return RtfReader::plainText(*file).value_or(QString());
    if (head->size() < signatureSize)
        return {};
    return oldOfficeText(oldOfficeTool(url, extension));
}

} // namespace pellam::OldOfficeReading
