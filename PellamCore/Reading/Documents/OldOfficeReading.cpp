// Old binary Excel and PowerPoint files, read by the catdoc tools run as child processes.
#include "Reading/Documents/OldOfficeReading.h"

#include "Reading/Documents/MarkupText.h"
#include "Reading/Documents/TextReading.h"

#include <QDeadlineTimer>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Formats {

std::optional<QByteArray> runTool(const ToolRun &run)
{
    QProcess process;
    process.setProgram(run.program);
    process.setArguments(run.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(run.milliseconds);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(deadline.remainingTime())))
        return std::nullopt;

    QByteArray output;
    bool late = false;
    while (output.size() < run.mostBytes) {
        if (process.bytesAvailable() == 0 && !process.waitForReadyRead(int(deadline.remainingTime()))) {
            late = process.state() != QProcess::NotRunning;
            break;
        }
        output += process.read(run.mostBytes - output.size());
    }
    const bool cut = output.size() >= run.mostBytes;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
    if (late)
        return std::nullopt;
    if (cut)
        return output;
    output += process.read(run.mostBytes - output.size());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return output;
}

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
    return oldOfficeText(oldOfficeTool(url, extension));
}

} // namespace pellam::Formats
