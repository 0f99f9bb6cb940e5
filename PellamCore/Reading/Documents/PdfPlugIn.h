// The PDF plug-in's table: what the engine asks of poppler and qpdf, loaded on first use.
#pragma once

#include "Platform/PdfAttachments.h"
#include "Reading/Documents/PDFSplitter.h"
#include "Reading/Documents/PdfReading.h"

// The plug-in (Platform/PlugIn.h) holds every file that includes poppler or qpdf, from Platform up to the readers:
// the table sits with the highest of them so that it can name all their types, and so the engine's side of the calls
// below, lower ones included, is Reading/Documents/PdfCalls.cpp. Each keeps its name, its promise and its threads;
// without the plug-in each answers as for a PDF that can't be read.
namespace pellam::PdfPlugIn {

struct Calls
{
    QCoro::Task<FileContent> (*readPDF)(FileUrl url, OperationContext context, PictureServices services);
    QCoro::Task<QImage> (*firstPage)(FileUrl url, double side);
    QString (*leadingText)(const QByteArray &pdf, int pages);
    QCoro::Task<QList<PDFSplitter::Part>> (*parts)(FileUrl pdf, PDFSplitter::Continues continues);
    bool (*opens)(const FileUrl &pdf);
    QList<FileUrl> (*split)(const FileUrl &source, const QList<PDFSplitter::Part> &parts);
    void (*offerAttachments)(const QByteArray &pdf, const PdfAttachments::Limits &limits,
                             const std::function<bool(const QString &name)> &wanted,
                             const std::function<bool(const QByteArray &data)> &take);
    QImage (*firstPagePicture)(const QByteArray &pdf, int side);
    QList<QSizeF> (*pageSizes)(const QByteArray &pdf);
    QImage (*pagePicture)(const QByteArray &pdf, int index, int width);
};
inline constexpr char name[] = "QuilloryPdf";
inline constexpr char entry[] = "quilloryPdf";

} // namespace pellam::PdfPlugIn
