// The words of a PDF's pages through poppler's core text device.
#include "Platform/PdfWords.h"

#include <PDFDoc.h>
#include <Stream.h>
#include <TextOutputDev.h>

namespace pellam {

PdfWords::PdfWords(QByteArrayView pdf)
    : m_document(std::make_unique<PDFDoc>(new MemStream(pdf.data(), 0, Goffset(pdf.size()), Object(objNull))))
{}

PdfWords::~PdfWords() = default;

std::vector<PdfWord> PdfWords::of(int index, bool withSizes) const
{
    if (!m_document->isOk() || index < 0 || index >= m_document->getNumPages())
        return {};
    // Laid out as poppler-cpp lays a page out for its word list: upright, at 72 dots an inch, in reading order.
    TextOutputDev device(nullptr, false, 0, false, false);
    m_document->displayPage(&device, index + 1, 72, 72, 0, false, false, false);
    const std::unique_ptr<TextWordList> list = device.makeWordList();
    std::vector<PdfWord> words;
    words.reserve(size_t(list->getLength()));
    for (int k = 0; k < list->getLength(); ++k) {
        const TextWord &word = *list->get(k);
        PdfWord made;
        made.text = QString::fromUcs4(reinterpret_cast<const char32_t *>(word.getChar(0)), word.getLength());
        word.getBBox(&made.left, &made.top, &made.right, &made.bottom);
        made.rotation = word.getRotation();
        made.spaceAfter = word.getSpaceAfter();
        made.typeSize = withSizes ? word.getFontSize() : 0;
        words.push_back(std::move(made));
    }
    return words;
}

} // namespace pellam
