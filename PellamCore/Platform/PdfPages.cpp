// qpdf's page helpers copy the chosen pages, with what they use, into an empty document written to memory.
// Built as C++17: qpdf 11's JSON.hh does not compile as C++20 with clang 14.
#include "Platform/PdfPages.h"

#include "Foundation/Logging.h"

// The smart pointers of qpdf 11 are std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <vector>

namespace pellam {

struct PdfPages::Source
{
    QByteArray bytes; // qpdf reads from this memory as long as the document lives
    QPDF document;
    std::vector<QPDFPageObjectHelper> pages;
};

PdfPages::PdfPages(std::unique_ptr<Source> source) : m_source(std::move(source)) {}

PdfPages::~PdfPages() = default;

std::unique_ptr<PdfPages> PdfPages::open(const QByteArray &pdf)
{
    try {
        auto source = std::make_unique<Source>();
        source->bytes = pdf;
        source->document.setSuppressWarnings(true);
        source->document.processMemoryFile("PDF", source->bytes.constData(), size_t(source->bytes.size()));
        source->pages = QPDFPageDocumentHelper(source->document).getAllPages();
        return std::unique_ptr<PdfPages>(new PdfPages(std::move(source)));
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "PDF not opened for its pages:" << error.what();
        return nullptr;
    }
}

int PdfPages::count() const
{
    return int(m_source->pages.size());
}

std::optional<QByteArray> PdfPages::document(int lower, int upper) const
{
    try {
        QPDF copy;
        copy.emptyPDF();
        QPDFPageDocumentHelper target(copy);
        bool any = false;
        for (int index = std::max(lower, 0); index <= upper && index < count(); ++index) {
            target.addPage(m_source->pages[size_t(index)], false);
            any = true;
        }
        if (!any)
            return std::nullopt;
        QPDFWriter writer(copy);
        writer.setOutputMemory();
        writer.write();
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "pages" << lower << "to" << upper << "not written:" << error.what();
        return std::nullopt;
    }
}

} // namespace pellam
