// The PDF plug-in's entry: its table, the calls as the plug-in makes them.
#include "Reading/Documents/PdfPlugIn.h"

#include "Platform/PdfPicture.h"

extern "C" Q_DECL_EXPORT const void *quilloryPdf()
{
    using namespace pellam;
    static constexpr PdfPlugIn::Calls table{&PdfReading::readPDF,   &PdfReading::firstPage, &PdfReading::leadingText,
                                            &PDFSplitter::parts,    &PDFSplitter::opens,    &PDFSplitter::split,
                                            &PdfAttachments::offer, &PdfPicture::firstPage, &PdfPicture::pageSizes,
                                            &PdfPicture::page};
    return &table;
}
