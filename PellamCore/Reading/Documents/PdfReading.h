// Reading PDF files: the text layer of the first pages and the last page's end, title, headings, scanned pages.
#pragma once

#include "Async/OperationContext.h"
#include "Foundation/FileUrl.h"
#include "Reading/Documents/TextReading.h"
#include "Reading/Pictures/PictureServices.h"
#include "Records/FileContent.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

#include <optional>

namespace poppler {
class page;
}

// Held by the PDF plug-in (Reading/Documents/PdfPlugIn.h) and loaded with it on first use, but for the title's
// cleaning, which is the engine's. Without the plug-in every PDF reads as one that can't be read. typedLines() and
// pagePicture() are the plug-in's alone: code inside it and the programs that link it may call them.
namespace pellam::PdfReading {

// One PDF file as content: `pageCount`, `locked`, `documentTitle`, `headings`, `text`, and for a PDF whose pages
// carry (almost) no text `scanned`, the reading of up to two page pictures, `pageKind` and `wordsMissed`. Only the
// first three pages and the end of the last are read, whatever the page count. The text layer is set out by rows as
// printed: words on one baseline make one line, left to right, so a label and its amount at the right margin share
// one; a line end inside a cell stays. Poppler reads a copy of the file's bytes as they were when it was opened, at
// most its first 64 MiB. Never fails: a file that is no readable PDF, a link, a pipe or a device gives an empty
// record (and one line in logReading), a locked one `pageCount` and `locked` only. A cancelled context stops at the
// next page, or before poppler starts when the copy isn't whole yet: the record then holds the pages read so far and is
// never a scanned one. Await it on any thread with an event loop; the file is read, and poppler opens, reads and draws
// the document, on the parser pool. Page pictures are read, and their codes and paper kind looked for, through
// `services`.
QCoro::Task<FileContent> readPDF(FileUrl url, OperationContext context,
                                 PictureServices services = PictureServices::standard());

// A document's own title made fit for a name: office prefixes and document extensions dropped, underscores made
// spaces; nothing for titles that are web addresses, paths, file names of web pages or pictures, empty, unclear or
// longer than 119 characters.
std::optional<QString> cleanDocumentTitle(const QString &title);

// Poppler's own text of the first `pages` pages of the PDF in `pdf` (page::text(), not set out by rows as readPDF sets
// it), the pages that have any joined by line ends; empty when the PDF can't be opened or is locked. Blocking: poppler
// parses the document; any thread may call, one document each.
QString leadingText(const QByteArray &pdf, int pages);

// The lines of type of the page at `index` (from 0) of the PDF in `pdf`, in reading order, each with its type size. A
// line ends where poppler ends it, at a gap wider than 1.2 times its type size, and where the size changes. None when
// the PDF can't be read or is locked. Blocking: poppler reads the page.
QList<TextReading::TypedLine> typedLines(QByteArrayView pdf, int index);

// The whole page as an upright picture that fits in 1800 × 1800 points; a null picture when it can't be drawn.
QImage pagePicture(const poppler::page &page);

// The first page of the PDF at `url` as an upright picture that fits in `side` × `side` points; a null picture when
// the file is no readable PDF or its first page can't be drawn. Never fails; poppler works on the parser pool.
QCoro::Task<QImage> firstPage(FileUrl url, double side);

} // namespace pellam::PdfReading
