// Old binary Word, Excel and PowerPoint files, read by the catdoc tools run as child processes.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The tools run with plain arguments (never a shell), standard input and error closed, under a time limit and a cap
// on the output read. Synchronous: the calling thread waits for the child; call it from a pool thread.
namespace pellam::OldOfficeReading {

struct ToolRun
{
    QString program;
    QStringList arguments;
    int milliseconds = 12000;          // the child is killed when it runs longer
    qsizetype mostBytes = 1024 * 1024; // output past this is not read; the child is killed

    friend bool operator==(const ToolRun &, const ToolRun &) = default;
};

// What the tool wrote to its standard output, cut at `mostBytes`. Nothing when it can't be started, runs past its
// time limit, crashes or exits with a failure code; each such run leaves one line in logReading.
std::optional<QByteArray> runTool(const ToolRun &run);

// The run that reads an old Office file of that lower-cased extension: xls2csv for workbooks, catdoc for Word
// documents ("doc"), catppt for slides.
ToolRun oldOfficeTool(const FileUrl &url, const QString &extension);

// Files shorter than the compound-file signature hold no Office document; catdoc would print stray bytes for them.
inline constexpr qint64 signatureSize = 8;

// The text a tool run gives, as UTF-8 with invalid sequences replaced, sheet and slide breaks made line breaks;
// empty when the run gives nothing.
QString oldOfficeText(const ToolRun &run);
// The text of the file by its lower-cased extension: an RTF document saved under a ".doc" name is read as RTF, a
// file shorter than signatureSize is empty, the rest goes to the tool. Empty, with one line in logReading, when the
// file can't be opened or is no regular file (a FIFO put in its place).
QString oldOfficeText(const FileUrl &url, const QString &extension);

} // namespace pellam::OldOfficeReading
