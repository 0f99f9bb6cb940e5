// The words of a PDF's pages through poppler's core text device.
#include "Platform/PdfWords.h"

#include "Foundation/Logging.h"
#include "Platform/PageMarks.h"

#include <ErrorCodes.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <TextOutputDev.h>
#include <poppler-document.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace pellam {

namespace {

// The smallest whole document: one empty page, with its cross-reference table.
QByteArray emptyDocument()
{
    const std::array<QByteArray, 3> objects{"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                            "<</Type/Page/Parent 2 0 R/MediaBox[0 0 1 1]>>"};
    QByteArray pdf = "%PDF-1.4\n";
    QByteArray table = "xref\n0 4\n0000000000 65535 f \n";
    for (size_t n = 0; n < objects.size(); ++n) {
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(n + 1) + " 0 obj" + objects[n] + "endobj\n";
    }
    const QByteArray start = QByteArray::number(pdf.size());
    return pdf + table + "trailer<</Size 4/Root 1 0 R>>\nstartxref\n" + start + "\n%%EOF\n";
}

// poppler-cpp makes poppler's global state with its first document and drops it with its last, and only its
// documents route poppler's complaints to its debug function: one document of its own, kept for the process, keeps
// both for the core library's documents too, and spares making the state again for each file.
void holdPopplerState()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static const QByteArray bytes = emptyDocument();
        static const std::unique_ptr<poppler::document> kept(
            poppler::document::load_from_raw_data(bytes.constData(), int(bytes.size())));
        if (!kept)
            qCWarning(logPlatform) << "Poppler's state not kept: its empty document did not open";
    });
}

// A word's characters as UTF-16. Those of the basic plane are copied as they are; a word with any other, or that
// starts with a byte-order mark, goes through fromUcs4, whose way with these its words have always had.
QString wordText(const Unicode *characters, int length)
{
    const auto basic = [](Unicode character) {
        return character < 0xD800 || (character >= 0xE000 && character < 0x10000);
    };
    if (length <= 0 || characters[0] == 0xFEFF || !std::all_of(characters, characters + length, basic))
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters), length);
    QString text(length, Qt::Uninitialized);
    std::transform(characters, characters + length, text.begin(),
                   [](Unicode character) { return QChar(char16_t(character)); });
    return text;
}

// Two bytes of UTF-16 in the order its mark gave.
char16_t unitAt(const std::string &bytes, size_t at, bool littleEndian)
{
    const auto first = char16_t(static_cast<unsigned char>(bytes[at]));
    const auto second = char16_t(static_cast<unsigned char>(bytes[at + 1]));
    return littleEndian ? char16_t(second << 8 | first) : char16_t(first << 8 | second);
}

} // namespace

// Empty passwords, as poppler-cpp opens a document.
PdfWords::PdfWords(QByteArrayView pdf)
{
    holdPopplerState();
    m_document = std::make_unique<PDFDoc>(new MemStream(pdf.data(), 0, Goffset(pdf.size()), Object(objNull)),
                                          GooString(), GooString());
}

PdfWords::~PdfWords() = default;

bool PdfWords::opens() const
{
    return m_document->isOk() || locked();
}

bool PdfWords::locked() const
{
    return m_document->getErrorCode() == errEncrypted;
}

int PdfWords::pageCount() const
{
    return m_document->isOk() ? m_document->getNumPages() : 0;
}

QString PdfWords::infoText(const char *key) const
{
    if (!m_document->isOk())
        return {};
    const std::unique_ptr<GooString> value = m_document->getDocInfoStringEntry(key);
    if (!value)
        return {};
    const std::string &bytes = value->toStr();
    const bool littleEndian = value->hasUnicodeMarkerLE();
    if (!littleEndian && !value->hasUnicodeMarker())
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    // An odd last byte is dropped, as poppler-cpp drops it.
    QString text;
    text.reserve(qsizetype(bytes.size() / 2));
    for (size_t at = 2; at + 1 < bytes.size(); at += 2)
        text.append(QChar(unitAt(bytes, at, littleEndian)));
    return text;
}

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
        made.text = wordText(word.getChar(0), word.getLength());
        word.getBBox(&made.left, &made.top, &made.right, &made.bottom);
        made.rotation = word.getRotation();
        made.spaceAfter = word.getSpaceAfter();
        made.typeSize = withSizes ? word.getFontSize() : 0;
        words.push_back(std::move(made));
    }
    return words;
}

bool PdfWords::mayShowCode(int index) const
{
    return PageMarks::mayShowCode(*m_document, index);
}

} // namespace pellam
