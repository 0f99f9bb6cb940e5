// What a PDF page draws besides text, read from its content streams with qpdf: whether a printed code can be there.
#pragma once

#include <QByteArray>

// Stateless and blocking (qpdf parses the document's cross-references and the page's content streams): call it from
// a worker thread; calls may run at once. Never fails: what qpdf can't read counts as a page that may show a code.
namespace pellam::PageMarks {

// Whether page `index` (zero-based) of the PDF `pdf` may show a two-dimensional code: it draws an image (an image
// XObject or image mask, also inside a form XObject, or an inline image), fills at least 16 subpaths (a code set as
// vector modules), or carries an annotation with an appearance of its own. False only for a page that draws none of
// these; true when the document, the page or a stream can't be read.
bool mayShowCode(const QByteArray &pdf, int index);

} // namespace pellam::PageMarks
