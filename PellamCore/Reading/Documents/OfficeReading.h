// Office Open XML workbooks and presentations, OpenDocument files and iWork preview pictures.
#pragma once

#include "Async/OperationContext.h"
#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

#include <optional>

// Synchronous readers: any thread may call them; none throws. Zip entries come through ZipReader with its limits. A
// cancelled context ends the loops over entries, sheets, rows and slides: a reader then gives what it read so far.
namespace pellam::OfficeReading {

// The first two sheets (sorted "sheet2" before "sheet10"), at most 400 rows each and a soft stop after 300 lines:
// one line per row with values, the values joined by tabs. Nothing when the file is no zip archive.
std::optional<QString> xlsx(const FileUrl &url, OperationContext context);

// The slides' text stops growing here: a record keeps far less.
inline constexpr qsizetype mostSlidesCharacters = 65536;

struct Slides
{
    QString text;                 // the text runs of the first 40 slides, one per line, at most mostSlidesCharacters
    std::optional<QString> title; // the first line of the first slide that has one

    friend bool operator==(const Slides &, const Slides &) = default;
};

// Nothing when the file is no zip archive.
std::optional<Slides> pptx(const FileUrl &url, OperationContext context);

// The headings, then the paragraphs, of "content.xml", one per line; nothing when that entry can't be read.
std::optional<QString> openDocument(const FileUrl &url);

// The paragraphs of a Word document (Office Open XML), one a line, in the order they open (a text box's after the
// paragraph that holds it), tabs and line breaks kept; nothing when it can't be read.
std::optional<QString> wordDocument(const FileUrl &url);

// The preview picture stored in an iWork document (a zip archive or a package folder, whose links are not followed);
// a null image when there is none or it doesn't decode.
QImage iWorkPreview(const FileUrl &url, OperationContext context);

// The lines of text read from an iWork document's preview picture, joined by "\n" (empty when none could be read);
// nothing when the document has no preview picture that decodes. Unlike the readers above it is awaited, from any
// thread with an event loop: the preview is found and decoded on the parser pool, its lines are read through the
// words lane.
QCoro::Task<std::optional<QString>> previewText(FileUrl url, OperationContext context);

} // namespace pellam::OfficeReading
