// The words of a PDF's pages as poppler's text device lays them out, read through poppler's core library.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

class PDFDoc;

namespace pellam {

// One word as poppler sets it: its text, its box on the page in points from the top left, its writing's quarter
// turns (0 to 3), whether poppler put a space after it, and its type size (0 when not asked for).
struct PdfWord
{
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    int rotation = 0;
    bool spaceAfter = false;
    double typeSize = 0;
};

// The words, boxes, order, spaces and type sizes of poppler-cpp's page::text_list, without the glyph boxes and the
// text conversions of each word that make that several times slower than poppler's own page text; and what a text
// reading needs of the document besides, as poppler-cpp's document tells it, so that the file is parsed once. Reads
// `pdf` in place: the bytes must outlive it unchanged. Poppler's global state (fonts, encodings), which its core
// library reads with, is kept for the process from the first one made. One thread at a time; nothing throws: what
// can't be read has no words. Inside the PDF plug-in only (Reading/Documents/PdfPlugIn.h).
class PdfWords
{
public:
    explicit PdfWords(QByteArrayView pdf);
    ~PdfWords();
    PdfWords(const PdfWords &) = delete;
    PdfWords &operator=(const PdfWords &) = delete;

    // Whether poppler-cpp would open the bytes as a document: read, or locked by a password.
    bool opens() const;
    // Whether a password the reader does not have locks the document; a locked document has no pages.
    bool locked() const;
    // Pages of a document that is open and not locked, else 0.
    int pageCount() const;
    // The text string under `key` in the document information, as poppler-cpp's info_key() hands it on: UTF-16 after
    // its byte-order mark decoded, any other string a byte a character. Empty when absent or locked.
    QString infoText(const char *key) const;

    // The words of the page at `index` (from 0) in poppler's reading order, with their type sizes when `withSizes`.
    std::vector<PdfWord> of(int index, bool withSizes) const;
    // Whether the page at `index` may show a printed code, as PageMarks tells it; true when it can't be read.
    bool mayShowCode(int index) const;

private:
    std::unique_ptr<PDFDoc> m_document;
};

} // namespace pellam
