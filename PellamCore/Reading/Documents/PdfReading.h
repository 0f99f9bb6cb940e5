// Reading PDF files: the text layer of the first pages and the last page's end, title, headings, scanned pages.
#pragma once

#include "Foundation/FileUrl.h"
#include "Reading/Documents/TextReading.h"
#include "Records/FileContent.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

#include <optional>

namespace poppler {
class page;
}

namespace pellam::ContentReader {

// One PDF file as content: `pageCount`, `locked`, `documentTitle`, `headings`, `text`, and for a PDF whose pages
// carry (almost) no text `scanned`, the reading of up to two page pictures, `pageKind` and `wordsMissed`. Only the
// first three pages and the end of the last are read, whatever the page count. Never fails: a file that is no
// readable PDF gives an empty record, a locked one `pageCount` and `locked` only. Await it on any thread; the
// document is opened and read on the thread pool.
QCoro::Task<FileContent> readPDF(FileUrl url);

// A document's own title made fit for a name: office prefixes and document extensions dropped, underscores made
// spaces; nothing for titles that are web addresses, paths, file names of web pages or pictures, empty, unclear or
// longer than 119 characters.
std::optional<QString> cleanDocumentTitle(const QString &title);

// The lines of a page in reading order, each with the type size of its first word.
QList<TypedLine> typedLines(const poppler::page &page);

// The large-type lines near the top of a page, at most 4.
QStringList headings(const poppler::page &page);

// The whole page as an upright picture that fits in 1800 × 1800 points; a null picture when it can't be drawn.
QImage pagePicture(const poppler::page &page);

} // namespace pellam::ContentReader
