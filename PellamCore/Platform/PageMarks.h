// What a PDF page draws besides text, read from its content streams: whether a printed code can be there.
#pragma once

class PDFDoc;

// Blocking (poppler reads the page's content streams) and on the document's one thread: the document's parse is
// reused, nothing is parsed twice. Never fails: what poppler can't read counts as a page that may show a code. Inside
// the PDF plug-in only (Reading/Documents/PdfPlugIn.h).
namespace pellam::PageMarks {

// Whether page `index` (zero-based) of `document` may show a two-dimensional code: it draws an image (an image
// XObject or image mask, also inside a form XObject, or an inline image), fills at least 16 subpaths (a code set as
// vector modules), or carries an annotation with an appearance of its own. False only for a page that draws none of
// these; true when the document or the page can't be read.
bool mayShowCode(PDFDoc &document, int index);

} // namespace pellam::PageMarks
