// Reading PDF files: the text layer of the first pages and the last page's end, title, headings, scanned pages.
#include "Reading/Documents/PdfReading.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Platform/FileDescriptor.h"
#include "Platform/PdfPicture.h"
#include "Platform/PdfWords.h"
#include "Reading/Pictures/BestReading.h"
#include "Reading/Pictures/CodeHints.h"
#include "Reading/Pictures/EInvoice.h"
#include "Reading/Pictures/Eyes.h"
#include "Reading/Pictures/PictureCodes.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PdfReading {

namespace {

constexpr int textPages = 3;
constexpr qsizetype textRoom = 5999;    // a page is appended only while the text is this long or shorter
constexpr qsizetype headKept = 4500;    // of the first pages, when the last page's end is added
constexpr qsizetype tailKept = 1500;    // of the last page
constexpr qsizetype scannedAtMost = 19; // characters of a text layer that count as no text
constexpr int scannedPagesRead = 2;
constexpr qsizetype coverSheetBelow = 250;
constexpr double pictureSide = 1800; // points
constexpr double sketchSide = 900;   // the quick look for a code: a quarter of the page picture's pixels
// Of a larger file only the start is read: memory stays bounded, and so does poppler's search through a damaged
// file (an unfinished download has no end to find).
constexpr qsizetype snapshotBytes = qsizetype(64) << 20;
constexpr qsizetype snapshotChunk = qsizetype(4) << 20; // the context is asked between chunks
// Words touch when the space between them is at most this part of their type size, and stand far apart beyond this.
constexpr double touchingGap = 0.15;
constexpr double largeGap = 1.2;
constexpr double sameSize = 0.05; // sizes this part apart or closer are one size
// Runs whose baselines lie at most this part of the smaller one's height apart share a row; the next line of a cell,
// a whole line further down, never does.
constexpr double sameRow = 0.3;

// PDFDocEncoding from 0x18 to 0x1F and from 0x80 to 0xA0, where it differs from Latin-1; 0x9F has no character.
constexpr std::array<char16_t, 8> pdfDocLow{0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
constexpr std::array<char16_t, 33> pdfDocHigh{0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                              0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                              0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                              0x0142, 0x0153, 0x0161, 0x017E, 0x009F, 0x20AC};

// A text string of the document information, as poppler hands it on: UTF-16 that starts with its byte-order mark
// decoded, any other string a byte a character. Such a string is UTF-8 after its own mark, else PDFDocEncoding. A
// UTF-16 string of Latin-1 letters only can't be told from bytes: read as PDFDocEncoding, only its no-break spaces
// (into euro signs) and control characters change.
QString fromTextString(QString decoded)
{
    if (std::any_of(decoded.cbegin(), decoded.cend(), [](QChar unit) { return unit.unicode() > 0xFF; }))
        return decoded;
    if (decoded.startsWith(u"\u00EF\u00BB\u00BF"))
        return QString::fromUtf8(decoded.sliced(3).toLatin1());
    for (QChar &unit : decoded) {
        const char16_t byte = unit.unicode();
        if (byte >= 0x18 && byte <= 0x1F)
            unit = QChar(pdfDocLow[byte - 0x18]);
        else if (byte >= 0x80 && byte <= 0xA0)
            unit = QChar(pdfDocHigh[byte - 0x80]);
    }
    return decoded;
}

// Poppler reports every damaged object on standard error; a damaged file is an ordinary case for a reader.
void silencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr); });
}

// The bytes of the file as it was when opened, at most snapshotBytes. Nothing for a file that isn't there or is no
// regular file (a pipe or a device put in its place must not hold the reader up; a link is followed, as the content
// reader's own check follows it), nor when the context
// is cancelled between two chunks. Never mapped: a file that shrinks meanwhile just gives fewer bytes.
std::optional<QByteArray> snapshot(const FileUrl &url, const OperationContext &context)
{
    const FileDescriptor file(::open(url.nativePath().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status = {};
    if (!file || ::fstat(file.get(), &status) != 0) {
        const int error = errno;
        qCWarning(logReading) << "PDF" << url.path() << "not read: it would not open:" << std::strerror(error);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        qCWarning(logReading) << "PDF" << url.path() << "not read: it is no regular file";
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(std::min<qint64>(status.st_size, snapshotBytes)), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const size_t wanted = size_t(std::min(snapshotChunk, bytes.size() - filled));
        const ssize_t got = ::pread(file.get(), bytes.data() + filled, wanted, off_t(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            qCWarning(logReading) << "PDF" << url.path() << "not read:" << std::strerror(error);
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
        if (filled < bytes.size() && context.isCancelled())
            return std::nullopt;
    }
    bytes.truncate(filled);
    return bytes;
}

// The bytes of a PDF, which are made first and so outlive what poppler reads from them in place: its text layer
// through the core library, its pages' pictures through poppler-cpp. Each is parsed when first asked for, so a text
// reading parses the file once; only a page drawn parses it again. Used by one thread at a time.
struct OpenedPdf
{
    FileUrl url;
    QByteArray bytes;
    std::unique_ptr<PdfWords> words;
    std::unique_ptr<poppler::document> document;
    bool unopened = false; // poppler-cpp was asked and could not open it

    const PdfWords &pageWords()
    {
        if (!words)
            words = std::make_unique<PdfWords>(bytes);
        return *words;
    }

    // Nothing when poppler-cpp can't open the bytes.
    const poppler::document *drawing()
    {
        if (!document && !unopened) {
            document.reset(poppler::document::load_from_raw_data(bytes.constData(), int(bytes.size())));
            unopened = !document;
            if (unopened)
                qCWarning(logReading) << "PDF" << url.path() << "not drawn: poppler can't open it as a PDF";
        }
        return document.get();
    }
};

std::shared_ptr<OpenedPdf> openDocument(const FileUrl &url, const OperationContext &context)
{
    silencePoppler();
    std::optional<QByteArray> bytes = snapshot(url, context);
    if (!bytes)
        return nullptr;
    return std::make_shared<OpenedPdf>(OpenedPdf{url, std::move(*bytes), nullptr, nullptr});
}

std::unique_ptr<poppler::page> pageAt(OpenedPdf &pdf, int index)
{
    const poppler::document *document = pdf.drawing();
    if (!document || index < 0 || index >= document->pages())
        return nullptr;
    return std::unique_ptr<poppler::page>(document->create_page(index));
}

// A word's box turned with its writing upright: `left` and `right` along the writing, `top` and `bottom` across it,
// growing down the upright page.
struct UprightBox
{
    int rotation = 0; // quarter turns, 0 to 3
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    double height() const { return bottom - top; }
};

// Poppler lays rotated writing out with its boxes on the page: a quarter turn (1) reads down the page with the tops
// of its letters to the right.
UprightBox upright(const PdfWord &word)
{
    switch (word.rotation) {
    case 1:
        return {1, word.top, word.bottom, -word.right, -word.left};
    case 2:
        return {2, -word.right, -word.left, -word.bottom, -word.top};
    case 3:
        return {3, -word.bottom, -word.top, word.left, word.right};
    default:
        return {0, word.left, word.right, word.top, word.bottom};
    }
}

// The measure of gaps after a word: its type size, or its height when the size is unknown.
double em(const PdfWord &word)
{
    return word.typeSize > 0 ? word.typeSize : upright(word).height();
}

// The space from the end of `word` to the start of `next` along their writing; nothing when they don't share a
// baseline.
std::optional<double> gapBetween(const PdfWord &word, const PdfWord &next)
{
    const UprightBox bounds = upright(word);
    const UprightBox after = upright(next);
    const double tolerance = std::max(bounds.height(), after.height()) / 2;
    if (bounds.rotation != after.rotation || std::abs(bounds.bottom - after.bottom) > tolerance)
        return std::nullopt;
    return after.left - bounds.right;
}

// Poppler ends a line after the last word, which has no space after it. A word without one that `next` touches on
// its baseline is cut by a change of font and goes on.
bool touches(const PdfWord &word, const PdfWord &next)
{
    const std::optional<double> gap = gapBetween(word, next);
    const double reach = touchingGap * em(word);
    return !word.spaceAfter && gap && *gap >= -reach && *gap <= reach;
}

// A run of words that poppler set on one line, in the frame where its writing stands upright.
struct Run
{
    QString text;
    UprightBox box; // `top` and `bottom` of its tallest word: a subscript doesn't move the run's baseline
};

// The words joined into poppler's lines: a line ends after a word without a space after it that its next word
// doesn't touch. The line ends inside a table's cell or a block of an address stay.
std::vector<Run> runsOf(const std::vector<PdfWord> &words)
{
    std::vector<Run> runs;
    bool ended = true;
    for (size_t k = 0; k < words.size(); ++k) {
        const PdfWord &word = words[k];
        const UprightBox box = upright(word);
        if (ended)
            runs.push_back({QString(), box});
        Run &run = runs.back();
        run.text += word.text;
        run.box.left = std::min(run.box.left, box.left);
        run.box.right = std::max(run.box.right, box.right);
        if (box.height() > run.box.height()) {
            run.box.top = box.top;
            run.box.bottom = box.bottom;
        }
        const bool last = k + 1 == words.size();
        const bool joined = !last && touches(word, words[k + 1]);
        ended = last || (!joined && !word.spaceAfter);
        if (!ended && !joined)
            run.text += u' ';
    }
    return runs;
}

// The page's text by rows, as it is printed: runs whose baselines agree make one line, left to right with one space
// between them, rows from the top down. A label at the left and its amount at the right margin share a line, where
// poppler's reading order puts them in different blocks. Each direction of writing makes rows of its own, the one with
// the most text first: a sideways note in the margin comes after the body.
QString pageText(const std::vector<PdfWord> &words)
{
    std::vector<Run> runs = runsOf(words);
    std::array<qsizetype, 4> written{};
    for (const Run &run : runs)
        written[size_t(run.box.rotation)] += run.text.size();
    const auto before = [&written](const Run &a, const Run &b) {
        const int turnA = a.box.rotation;
        const int turnB = b.box.rotation;
        if (turnA != turnB)
            return std::tie(written[size_t(turnB)], turnA) < std::tie(written[size_t(turnA)], turnB);
        return a.box.bottom < b.box.bottom;
    };
    std::stable_sort(runs.begin(), runs.end(), before);
    QString text;
    for (auto row = runs.begin(); row != runs.end();) {
        const UprightBox first = row->box;
        const auto shares = [&first](const Run &run) {
            return run.box.rotation == first.rotation &&
                   run.box.bottom - first.bottom <= sameRow * std::min(run.box.height(), first.height());
        };
        const auto end = std::find_if_not(row + 1, runs.end(), shares);
        std::stable_sort(row, end, [](const Run &a, const Run &b) { return a.box.left < b.box.left; });
        for (auto run = row; run != end; ++run) {
            if (run != row)
                text += u' ';
            text += run->text;
        }
        text += u'\n';
        row = end;
    }
    return text;
}

// A line of type ends where poppler ends the line, and also at a large gap or a change of size: a logo letter or a
// block beside a title is no part of it.
bool sameTypedLine(const PdfWord &word, const PdfWord &next)
{
    if (!word.spaceAfter && !touches(word, next))
        return false;
    const double size = word.typeSize;
    const std::optional<double> gap = gapBetween(word, next);
    return gap && *gap <= largeGap * em(word) &&
           std::abs(next.typeSize - size) <= sameSize * std::max(size, next.typeSize);
}

QList<TextReading::TypedLine> typedLines(const std::vector<PdfWord> &words)
{
    QList<TextReading::TypedLine> lines;
    for (size_t k = 0; k < words.size(); ++k) {
        if (k == 0 || !sameTypedLine(words[k - 1], words[k])) {
            lines.append({words[k].text, words[k].typeSize});
            continue;
        }
        if (words[k - 1].spaceAfter)
            lines.last().text += u' ';
        lines.last().text += words[k].text;
    }
    return lines;
}

// What the first, blocking half of a reading found.
struct TextLayer
{
    std::shared_ptr<OpenedPdf> pdf;
    FileContent content;
    QString text;
    bool hasText = false;
};

// The page count a locked document's page tree states. Poppler can't count the pages of a document it could not
// unlock, but dictionaries are not encrypted: the largest "/Count" of a dictionary of "/Type /Pages" is the root's.
// Nothing when the tree sits in a (then encrypted) object stream.
std::optional<int> statedPageCount(QByteArrayView bytes)
{
    const auto isPagesType = [](QByteArrayView around) {
        for (qsizetype at = around.indexOf("/Pages"); at >= 0; at = around.indexOf("/Pages", at + 1)) {
            const qsizetype after = at + 6;
            const bool ends = after >= around.size() || !QChar::isLetterOrNumber(uchar(around[after]));
            if (ends && around.first(at).trimmed().endsWith("/Type"))
                return true;
        }
        return false;
    };
    std::optional<int> largest;
    for (qsizetype at = bytes.indexOf("/Count"); at >= 0; at = bytes.indexOf("/Count", at + 6)) {
        qsizetype digits = at + 6;
        while (digits < bytes.size() && (bytes[digits] == ' ' || bytes[digits] == '\n' || bytes[digits] == '\r'))
            ++digits;
        qsizetype end = digits;
        while (end < bytes.size() && end - digits < 10 && bytes[end] >= '0' && bytes[end] <= '9')
            ++end;
        bool ok = false;
        const int count = bytes.sliced(digits, end - digits).toInt(&ok);
        const qsizetype from = std::max<qsizetype>(0, at - 200);
        if (ok && (!largest || count > *largest) &&
            isPagesType(bytes.sliced(from, std::min(bytes.size(), at + 200) - from)))
            largest = count;
    }
    return largest;
}

// Steps up to the text layer, on one thread: page count, lock, title, the first pages' text, the last page's end,
// the first page's headings. The first page is laid out once, for its text and its headings both.
void readTextLayer(OpenedPdf &pdf, const OperationContext &context, TextLayer &layer)
{
    const PdfWords &document = pdf.pageWords();
    FileContent &content = layer.content;
    // A locked document knows no pages; its page tree may still say how many.
    if (document.locked()) {
        content.pageCount = statedPageCount(pdf.bytes);
        content.locked = true;
        return;
    }
    const int count = document.pageCount();
    content.pageCount = count;
    if (const QString title = fromTextString(document.infoText("Title")); !title.isEmpty())
        content.documentTitle = cleanDocumentTitle(title);

    QString text;
    QList<TextReading::TypedLine> firstLines;
    for (int index = 0; index < std::min(count, textPages) && !context.isCancelled(); ++index) {
        if (hasMoreGraphemesThan(text, textRoom))
            continue;
        const std::vector<PdfWord> words = document.of(index, index == 0);
        text += pageText(words);
        if (index == 0)
            firstLines = typedLines(words);
        text += u'\n';
    }
    if (context.isCancelled()) {
        layer.text = std::move(text);
        return;
    }
    if (count >= 4) {
        const QString lastText = pageText(document.of(count - 1, false));
        if (!lastText.isEmpty())
            text = leadingGraphemes(text, headKept) + u'\n' + trailingGraphemes(lastText, tailKept);
    }
    content.headings = TextReading::headings(firstLines);
    layer.hasText = hasMoreGraphemesThan(text.trimmed(), scannedAtMost);
    layer.text = std::move(text);
}

bool isCoverSheet(const QString &firstPageText)
{
    const QString lower = firstPageText.toLower();
    return graphemeCount(firstPageText) < coverSheetBelow || lower.contains("cover sheet"_L1) ||
           lower.contains("fax"_L1);
}

// Design of a scanned PDF's reading (its text layer was dropped):
//  1. For page 0, then page 1 only under the cover-sheet rule, while the context isn't cancelled: draw the page on
//     the parser pool, read the picture.
//  2. A page that gives no reading is noted as missed; a drawn page 0 that was read gives the headings and the
//     page kind.
//  3. `wordsMissed` is set when a page was missed and no text came at all, so the reading is tried again later.
QCoro::Task<FileContent> readScannedPages(std::shared_ptr<OpenedPdf> pdf, FileContent content, OperationContext context,
                                          PictureServices services)
{
    content.scanned = true;
    QString text;
    QString firstPageText;
    bool missed = false;
    const int count = content.pageCount.value_or(0);
    for (int index = 0; index < std::min(count, scannedPagesRead); ++index) {
        if (context.isCancelled() || (index == 1 && !isCoverSheet(firstPageText)))
            break;
        const QImage picture = co_await onParserPool([pdf, index] {
            const auto page = pageAt(*pdf, index);
            return page ? pagePicture(*page) : QImage();
        });
        if (picture.isNull())
            continue;
        const std::optional<Eyes::Reading> reading =
            co_await PictureReading::bestReading(picture, std::nullopt, services);
        if (!reading) {
            missed = true;
            continue;
        }
        if (index == 0) {
            content.headings = reading->headings();
            if (QList<PrintedCode> codes = co_await services.codes(picture); !codes.isEmpty())
                content.codes = std::move(codes);
            if (const auto guess = co_await services.pageKind(picture)) {
                content.pageKind = guess->category.rawValue();
                content.pageKindProbability = guess->probability;
            }
        }
        const QString pageText = reading->rowLines().join(u'\n') + u'\n';
        if (index == 0)
            firstPageText = pageText;
        text += pageText;
    }
    content.wordsMissed = missed && text.isEmpty();
    content.text = std::move(text);
    co_return content;
}

QCoro::Task<QImage> firstPagePicture(std::shared_ptr<OpenedPdf> pdf)
{
    co_return co_await onParserPool([pdf] {
        const auto page = pageAt(*pdf, 0);
        return page ? pagePicture(*page) : QImage();
    });
}

QImage drawnPage(const poppler::page &page, double side);

// The first page drawn small, for a quick look for a code; a null picture when the page draws neither an image nor
// code-like fills, so no code can be on it.
QCoro::Task<QImage> firstPageSketch(std::shared_ptr<OpenedPdf> pdf)
{
    co_return co_await onParserPool([pdf] {
        if (!pdf->pageWords().mayShowCode(0))
            return QImage();
        const auto page = pageAt(*pdf, 0);
        return page ? drawnPage(*page, sketchSide) : QImage();
    });
}

// The printed codes of a text PDF's first page, looked for only when its words speak of a ticket, bill or payment
// and a small drawing of it shows a code or a finder pattern; then the page picture is searched as a whole.
QCoro::Task<> readPageCodes(std::shared_ptr<OpenedPdf> pdf, const QString &text, FileContent &content,
                            const PictureServices &services)
{
    if (!Codes::mentionsCodes(text))
        co_return;
    const QImage sketch = co_await firstPageSketch(pdf);
    if (sketch.isNull() || !co_await Codes::shown(sketch))
        co_return;
    const QImage picture = co_await firstPagePicture(pdf);
    if (picture.isNull())
        co_return;
    if (QList<PrintedCode> codes = co_await services.codes(picture); !codes.isEmpty())
        content.codes = std::move(codes);
}

// An attached e-invoice goes after the codes of the page picture, unless it speaks of another paper than the page:
// then the page is what the file is.
QCoro::Task<> readEInvoice(std::shared_ptr<OpenedPdf> pdf, FileUrl url, QString pageText, FileContent &content)
{
    const std::optional<PrintedCode> invoice =
        co_await onParserPool([pdf] { return Codes::eInvoiceOfPdf(pdf->bytes); });
    if (!invoice)
        co_return;
    if (!Codes::agreesWithPage(*invoice, pageText)) {
        qCInfo(logReading) << "e-invoice left out:" << url.path()
                           << "attaches one whose seller and total its page does not print";
        co_return;
    }
    content.codes = content.codes.value_or(QList<PrintedCode>()) << *invoice;
}

} // namespace

QCoro::Task<FileContent> readPDF(FileUrl url, OperationContext context, PictureServices services)
{
    TextLayer layer = co_await onParserPool([url, context] {
        TextLayer read;
        read.pdf = openDocument(url, context);
        if (read.pdf && !read.pdf->pageWords().opens()) {
            qCWarning(logReading) << "PDF" << url.path() << "not read: poppler can't open it as a PDF";
            read.pdf = nullptr;
        }
        if (read.pdf)
            readTextLayer(*read.pdf, context, read);
        return read;
    });
    if (!layer.pdf || layer.content.locked.value_or(false))
        co_return layer.content;

    // A reading given up on keeps the text it has: too little of it says nothing about a scan.
    if (layer.hasText || context.isCancelled()) {
        if (!context.isCancelled()) {
            co_await readPageCodes(layer.pdf, layer.text, layer.content, services);
            co_await readEInvoice(layer.pdf, url, layer.text, layer.content);
        }
        layer.content.text = TextReading::pellam(layer.text);
        co_return layer.content;
    }
    FileContent content = co_await readScannedPages(layer.pdf, std::move(layer.content), context, services);
    if (!context.isCancelled())
        co_await readEInvoice(layer.pdf, url, content.text, content);
    content.text = TextReading::pellam(content.text);
    co_return content;
}

QList<TextReading::TypedLine> typedLines(QByteArrayView pdf, int index)
{
    silencePoppler();
    return typedLines(PdfWords(pdf).of(index, true));
}

QString leadingText(const QByteArray &pdf, int pages)
{
    silencePoppler();
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (!document || document->is_locked())
        return {};
    QStringList texts;
    for (int index = 0; index < std::min(pages, document->pages()); ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        const poppler::byte_array utf8 = page ? page->text().to_utf8() : poppler::byte_array();
        if (!utf8.empty())
            texts.append(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    return texts.join(u'\n');
}

namespace {

QImage drawnPage(const poppler::page &page, double side)
{
    const poppler::rectf box = page.page_rect(poppler::media_box);
    return PdfPicture::drawn(page, QSizeF(box.width(), box.height()), side);
}

} // namespace

QImage pagePicture(const poppler::page &page)
{
    return drawnPage(page, pictureSide);
}

QCoro::Task<QImage> firstPage(FileUrl url, double side)
{
    co_return co_await onParserPool([url = std::move(url), side] {
        const std::shared_ptr<OpenedPdf> pdf = openDocument(url, {});
        const auto page = pdf ? pageAt(*pdf, 0) : nullptr;
        return page ? drawnPage(*page, side) : QImage();
    });
}

} // namespace pellam::PdfReading
