// The engine's side of the PDF plug-in: each call passed through its table, or answered as for a PDF that can't be
// read.
#include "Reading/Documents/PdfPlugIn.h"

#include "Foundation/PellamError.h"
#include "Platform/PdfPicture.h"
#include "Platform/PlugIn.h"

namespace pellam {
namespace {

// Stands in for the PDF functions by forwarding to a table of function pointers, so callers link
// against these names without poppler or qpdf. Each function asks for the table anew and tests it
// for null before use; nothing is kept here between calls. The table is filled from functions of
// the same names, which must be the plug-in's own definitions: bound to these forwarders, a call
// would come back here without end.
const PdfPlugIn::Calls *calls()
{
    return PlugIn::tableOf<PdfPlugIn::Calls>(PdfPlugIn::name, PdfPlugIn::entry);
}

// The value is taken by copy into the coroutine's frame, so the fallback task never refers to a
// caller's temporary.
template <class Value> QCoro::Task<Value> ready(Value value)
{
    co_return value;
}

} // namespace

namespace PdfReading {

QCoro::Task<FileContent> readPDF(FileUrl url, OperationContext context, PictureServices services)
{
    const PdfPlugIn::Calls *table = calls();
    return table ? table->readPDF(std::move(url), std::move(context), std::move(services)) : ready(FileContent());
}

QCoro::Task<QImage> firstPage(FileUrl url, double side)
{
    const PdfPlugIn::Calls *table = calls();
    return table ? table->firstPage(std::move(url), side) : ready(QImage());
}

QString leadingText(const QByteArray &pdf, int pages)
{
    const PdfPlugIn::Calls *table = calls();
    return table ? table->leadingText(pdf, pages) : QString();
}

} // namespace PdfReading

namespace PDFSplitter {

QCoro::Task<QList<Part>> parts(FileUrl pdf, Continues continues)
{
    const PdfPlugIn::Calls *table = calls();
    // `pdf` is still whole here, since it is moved from only once a table is found; the fallback
    // is one part, not an empty list.
    if (!table)
        return ready(QList<Part>{Part{{0, 0}, pdf.baseName()}});
    return table->parts(std::move(pdf), std::move(continues));
}

bool opens(const FileUrl &pdf)
{
    const PdfPlugIn::Calls *table = calls();
    return table && table->opens(pdf);
}

QList<FileUrl> split(const FileUrl &source, const QList<Part> &parts)
{
    const PdfPlugIn::Calls *table = calls();
    // The only call here that throws without a table; the others return a plain value or do
    // nothing.
    if (!table)
        throw PellamError::missing(source);
    return table->split(source, parts);
}

} // namespace PDFSplitter

namespace PdfAttachments {

void offer(const QByteArray &pdf, const Limits &limits, const std::function<bool(const QString &name)> &wanted,
           const std::function<bool(const QByteArray &data)> &take)
{
    // Without a table neither `wanted` nor `take` runs, just as when nothing is attached.
    if (const PdfPlugIn::Calls *table = calls())
        table->offerAttachments(pdf, limits, wanted, take);
}

} // namespace PdfAttachments

namespace PdfPicture {

QImage firstPage(const QByteArray &pdf, int side)
{
    const PdfPlugIn::Calls *table = calls();
    return table ? table->firstPagePicture(pdf, side) : QImage();
}

QList<QSizeF> pageSizes(const QByteArray &pdf)
{
    const PdfPlugIn::Calls *table = calls();
    return table ? table->pageSizes(pdf) : QList<QSizeF>();
}

QImage page(const QByteArray &pdf, int index, int width)
{
    const PdfPlugIn::Calls *table = calls();
    return table ? table->pagePicture(pdf, index, width) : QImage();
}

} // namespace PdfPicture

} // namespace pellam
