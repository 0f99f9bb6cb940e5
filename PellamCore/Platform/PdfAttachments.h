// The files attached to a PDF through its embedded-files name tree, read with qpdf.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Stateless and blocking; any thread may call, several at once. Nothing throws: a PDF qpdf can't read, or one without
// attachments, offers nothing, and the reason goes to the platform log. Held by the PDF plug-in
// (Reading/Documents/PdfPlugIn.h): without it nothing is offered.
namespace pellam::PdfAttachments {

struct Limits
{
    int deepestLevel = 5;                             // of the name tree; its root is level 0
    qsizetype largestFile = 4'999'999;                // decoded bytes; a larger file is skipped
    qsizetype mostBytesDecoded = qsizetype(48) << 20; // all files together; the walk ends when they are spent
};

// Offers the decoded data of each attached file whose name ("UF", else "F") `wanted` accepts, in tree order: a
// node's own files (the values of its "Names" array) before its "Kids", kids in array order. The walk stops at the
// first data `take` accepts (true). Each indirect node and file is visited once, so a tree that loops or repeats
// one stream costs one visit each; a stream is decoded only up to the limits, however far it would inflate.
void offer(const QByteArray &pdf, const Limits &limits, const std::function<bool(const QString &name)> &wanted,
           const std::function<bool(const QByteArray &data)> &take);

} // namespace pellam::PdfAttachments
