// Finds where each paper of a scanned stack begins and writes each as a PDF of its own beside the stack.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Functions without state. parts() and startsNewDocument() are awaited on a thread with an event loop; split() blocks
// and belongs on a worker thread. Only split() fails (PellamError); it never changes, moves or removes the source.
// Held by the PDF plug-in (Reading/Documents/PdfPlugIn.h): without it no PDF opens. pageNumber(), title() and
// startsNewDocument() are the plug-in's alone: code inside it and the programs that link it may call them.
namespace pellam::PDFSplitter {

// One document found in a stack.
struct Part
{
    // Zero-based page indexes of the source, both bounds included; lower <= upper.
    struct Pages
    {
        int lower = 0;
        int upper = 0;
        friend bool operator==(const Pages &, const Pages &) = default;
    };

    Pages pages;
    QString title; // read from the document's first page, or a numbered fallback

    friend bool operator==(const Part &, const Part &) = default;
};

// A PDF of more pages is not split.
inline constexpr int mostPages = 40;

// The language model's yes-or-no question: does the page starting with `start` continue the one ending with `end`?
// May fail. Empty when no model is available; pages no printed number decides then stay together.
using Continues = std::function<QCoro::Task<bool>(QString end, QString start)>;

// The documents of the PDF at `pdf`, in page order; never empty. A PDF that does not open, or has fewer than 2 or
// more than mostPages pages, is one part: page 0 alone, titled with the file's base name. Pages without a text layer
// are drawn and read by text recognition, one after another; the model question has 15 seconds.
QCoro::Task<QList<Part>> parts(FileUrl pdf, Continues continues = {});

// Whether the PDF opens: it can be read and is not locked by a password. Blocking: call it on the parser pool.
bool opens(const FileUrl &pdf);

// Writes one PDF per part into the source's folder, its pages copied from the source, never drawn again, and returns
// the new files in the order of the parts. Each is named after its part's title (made safe; "Document" when nothing
// is left) and takes the first free name of "Title.pdf", "Title 2.pdf", …: each is written in full under a hidden
// name first and then put in place without replacing anything. Throws PellamError::missing with the source when it
// does not open, or with a part's file when that part can't be written; the parts written before stay.
[[nodiscard]] QList<FileUrl> split(const FileUrl &source, const QList<Part> &parts);

// Whether `page` begins a new document after `previous`: by its printed page number, else by the previous page being
// the last of its numbered document, else by the model's answer when both pages hold more than 40 characters.
QCoro::Task<bool> startsNewDocument(QString page, QString previous, Continues continues = {});

// The printed page number and count of a page (1 of 3, Page 2/3), read from its first and last four lines.
std::optional<std::pair<int, int>> pageNumber(const QString &text);

// A title from a page's first lines, or `fallback`.
QString title(const QString &text, const QString &fallback);

} // namespace pellam::PDFSplitter
