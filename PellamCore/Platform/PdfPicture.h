// PDF pages drawn into pictures by poppler.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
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

// Every page's size in points as it stands upright; empty when poppler can't open the PDF or it is locked. Without the
// plug-in, empty.
QList<QSizeF> pageSizes(const QByteArray &pdf);
// Page `index` (from 0), upright, drawn `width` pixels wide; a null picture when there is no such page or it draws
// nothing. Without the plug-in, a null picture.
QImage page(const QByteArray &pdf, int index, int width);

// `page`, `size` points large as it stands upright, drawn to fit in `side` × `side` pixels, smoothed, in ARGB32; a null
// picture when the size is empty or poppler draws nothing. The plug-in's own: code inside it and the programs that
// link it may call it.
QImage drawn(const poppler::page &page, QSizeF size, double side);

} // namespace pellam::PdfPicture
