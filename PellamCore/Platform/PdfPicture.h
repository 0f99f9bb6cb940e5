// PDF pages drawn into pictures by poppler.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

namespace poppler {
class page;
}

// Held by the PDF plug-in (Reading/Documents/PdfPlugIn.h). Blocking: poppler parses and draws an untrusted file; any
// thread may call, one document each. Nothing throws.
namespace pellam::PdfPicture {

// The first page of the PDF in `pdf`, upright as its crop box and its turn show it, fitted in `side` × `side` pixels;
// a null picture when poppler can't open it, it is locked or has no page that draws. Without the plug-in, a null
// picture.
QImage firstPage(const QByteArray &pdf, int side);

// `page`, `size` points large as it stands upright, drawn to fit in `side` × `side` pixels, smoothed, in ARGB32; a null
// picture when the size is empty or poppler draws nothing. The plug-in's own: code inside it and the programs that
// link it may call it.
QImage drawn(const poppler::page &page, QSizeF size, double side);

} // namespace pellam::PdfPicture
