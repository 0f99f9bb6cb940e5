// New PDFs made of page ranges of another, with qpdf: the pages are copied as they are, never drawn again.
#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

namespace pellam {

// One source PDF held open in memory. Owns its qpdf document; not shared between threads (one thread at a time may
// call it). Blocking: run it on a worker thread. Nothing throws: failures give nothing and a line in the platform log.
// Inside the PDF plug-in only (Reading/Documents/PdfPlugIn.h).
class PdfPages
{
public:
    // Nothing when qpdf can't read `pdf` (not a PDF, damaged past repair, locked by a password).
    static std::unique_ptr<PdfPages> open(const QByteArray &pdf);
    ~PdfPages();

    int count() const;

    // A whole new PDF of the pages `lower` to `upper` (zero-based, both included; indexes without a page skipped);
    // nothing when it can't be written or holds no page.
    std::optional<QByteArray> document(int lower, int upper) const;

private:
    struct Source;
    explicit PdfPages(std::unique_ptr<Source> source);
    std::unique_ptr<Source> m_source;
};

} // namespace pellam
