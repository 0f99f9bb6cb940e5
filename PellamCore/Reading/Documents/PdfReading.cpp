// Reading PDF files: the text layer of the first pages and the last page's end, title, headings, scanned pages.
#include "Reading/Documents/PdfReading.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Reading/Pictures/Eyes.h"
#include "Reading/Pictures/PaperPictures.h"

#include <QFile>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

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

QString fromPoppler(const poppler::ustring &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// Poppler reports every damaged object on standard error; a damaged file is an ordinary case for a reader.
void silencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr); });
}

std::shared_ptr<poppler::document> openDocument(const FileUrl &url)
{
    silencePoppler();
    std::shared_ptr<poppler::document> document(poppler::document::load_from_file(url.nativePath().toStdString()));
    if (!document)
        qCWarning(logReading) << "PDF" << url.path() << "not read: poppler can't open it as a PDF";
    return document;
}

std::unique_ptr<poppler::page> pageAt(const poppler::document &document, int index)
{
    if (index < 0 || index >= document.pages())
        return nullptr;
    return std::unique_ptr<poppler::page>(document.create_page(index));
}

QString pageText(const poppler::page &page)
{
    return fromPoppler(page.text(poppler::rectf(), poppler::page::non_raw_non_physical_layout));
}

// What the first, blocking half of a reading found.
struct TextLayer
{
    std::shared_ptr<poppler::document> document;
    FileContent content;
    QString text;
    bool hasText = false;
};

// The page count a locked document's page tree states. Poppler can't count the pages of a document it could not
// unlock, but dictionaries are not encrypted: the largest "/Count" of a dictionary of "/Type /Pages" is the root's.
// Nothing when the tree sits in a (then encrypted) object stream.
std::optional<int> statedPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return std::nullopt;
    const QByteArrayView bytes(reinterpret_cast<const char *>(mapped), file.size());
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
    file.unmap(mapped);
    return largest;
}

// Steps up to the text layer, on one thread: page count, lock, title, the first pages' text, the last page's end,
// the first page's headings.
void readTextLayer(poppler::document &document, const QString &path, const OperationContext &context, TextLayer &layer)
{
    FileContent &content = layer.content;
    // unlock() answers whether the document is still locked. A locked document knows no pages: asking crashes.
    if (document.is_locked() && document.unlock(std::string(), std::string())) {
        content.pageCount = statedPageCount(path);
        content.locked = true;
        return;
    }
    const int count = document.pages();
    content.pageCount = count;
    if (const QString title = fromPoppler(document.info_key("Title")); !title.isEmpty())
        content.documentTitle = cleanDocumentTitle(title);

    QString text;
    for (int index = 0; index < std::min(count, textPages) && !context.isCancelled(); ++index) {
        if (graphemeCount(text) > textRoom)
            continue;
        if (const auto page = pageAt(document, index))
            text += pageText(*page);
        text += u'\n';
    }
    if (context.isCancelled()) {
        layer.text = std::move(text);
        return;
    }
    if (count >= 4) {
        if (const auto last = pageAt(document, count - 1)) {
            const QString lastText = pageText(*last);
            if (!lastText.isEmpty())
                text = leadingGraphemes(text, headKept) + u'\n' + trailingGraphemes(lastText, tailKept);
        }
    }
    if (const auto first = pageAt(document, 0))
        content.headings = headings(*first);
    layer.hasText = graphemeCount(text.trimmed()) > scannedAtMost;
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
QCoro::Task<FileContent> readScannedPages(std::shared_ptr<poppler::document> document, FileContent content,
                                          OperationContext context)
{
    content.scanned = true;
    QString text;
    QString firstPageText;
    bool missed = false;
    const int count = content.pageCount.value_or(0);
    for (int index = 0; index < std::min(count, scannedPagesRead); ++index) {
        if (context.isCancelled() || (index == 1 && !isCoverSheet(firstPageText)))
            break;
        const QImage picture = co_await onParserPool([document, index] {
            const auto page = pageAt(*document, index);
            return page ? pagePicture(*page) : QImage();
        });
        if (picture.isNull())
            continue;
        // The later retries of a poor reading (other orientations and languages) belong to the picture reader;
        // a page picture gets the upright reading they start from.
        const std::optional<Eyes::Reading> reading = co_await Eyes::reading(picture, false);
        if (!reading) {
            missed = true;
            continue;
        }
        if (index == 0) {
            content.headings = reading->headings();
            // Printed codes of the page picture are read here once the code reader exists.
            if (const auto guess = co_await PaperPictures::kind(picture)) {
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

// Whether a cleaned title says nothing about the document. The naming engine's test of unclear names takes this
// place once it exists; until then every title that survives the cleaning is kept.
bool saysNothing(const QString &)
{
    return false;
}

QString pathExtension(const QString &title)
{
    const QString last = title.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot > 0 ? last.mid(dot + 1) : QString();
}

} // namespace

QCoro::Task<FileContent> readPDF(FileUrl url, OperationContext context)
{
    TextLayer layer = co_await onParserPool([url, context] {
        TextLayer read;
        read.document = openDocument(url);
        if (read.document)
            readTextLayer(*read.document, url.path(), context, read);
        return read;
    });
    if (!layer.document || layer.content.locked.value_or(false))
        co_return layer.content;

    // A reading given up on keeps the text it has: too little of it says nothing about a scan.
    if (layer.hasText || context.isCancelled()) {
        // Printed codes of a ticket or bill and an embedded e-invoice are read here once the code reader exists.
        layer.content.text = TextReading::pellam(layer.text);
        co_return layer.content;
    }
    FileContent content = co_await readScannedPages(layer.document, std::move(layer.content), context);
    content.text = TextReading::pellam(content.text);
    co_return content;
}

std::optional<QString> cleanDocumentTitle(const QString &title)
{
    static const QStringList officePrefixes{u"Microsoft Word - "_s, u"Microsoft PowerPoint - "_s,
                                            u"Microsoft Excel - "_s};
    static const QStringList worthless{u"html"_s, u"htm"_s, u"php"_s,  u"asp"_s, u"aspx"_s, u"jsp"_s, u"txt"_s,
                                       u"png"_s,  u"jpg"_s, u"jpeg"_s, u"gif"_s, u"svg"_s,  u"eml"_s, u"msg"_s};
    static const QStringList documents{u"doc"_s, u"docx"_s, u"pages"_s, u"ppt"_s,  u"pptx"_s,
                                       u"key"_s, u"xls"_s,  u"xlsx"_s,  u"indd"_s, u"pdf"_s};
    QString cleaned = title.trimmed();
    for (const QString &prefix : officePrefixes) {
        if (cleaned.startsWith(prefix))
            cleaned.remove(0, prefix.size());
    }
    const QString extension = pathExtension(cleaned);
    const QString lowerExtension = extension.toLower();
    if (worthless.contains(lowerExtension))
        return std::nullopt;
    if (cleaned.contains("://"_L1) || cleaned.startsWith("file:"_L1) || cleaned.startsWith(u'/'))
        return std::nullopt;
    if (documents.contains(lowerExtension))
        cleaned.chop(extension.size() + 1);
    cleaned.replace(u'_', u' ');
    if (cleaned.isEmpty() || graphemeCount(cleaned) > 119 || saysNothing(cleaned))
        return std::nullopt;
    return cleaned;
}

QList<TextReading::TypedLine> typedLines(const poppler::page &page)
{
    // Words come in reading order; a word that does not sit on the previous word's line, or starts left of it,
    // begins a new line.
    QList<TextReading::TypedLine> lines;
    std::optional<poppler::rectf> previous;
    for (const poppler::text_box &box : page.text_list(poppler::page::text_list_include_font)) {
        const poppler::rectf bounds = box.bbox();
        const QString word = fromPoppler(box.text());
        bool sameLine = false;
        if (previous) {
            const double centre = bounds.y() + bounds.height() / 2;
            const double previousCentre = previous->y() + previous->height() / 2;
            const double tolerance = std::max(bounds.height(), previous->height()) / 2;
            sameLine = std::abs(centre - previousCentre) <= tolerance && bounds.x() >= previous->x();
        }
        if (sameLine && !lines.isEmpty()) {
            lines.last().text += u' ' + word;
        } else {
            lines.append({word, box.has_font_info() ? box.get_font_size() : 0});
        }
        previous = bounds;
    }
    return lines;
}

QStringList headings(const poppler::page &page)
{
    return TextReading::headings(typedLines(page));
}

QImage pagePicture(const poppler::page &page)
{
    const poppler::rectf box = page.page_rect(poppler::media_box);
    if (!(box.width() > 0) || !(box.height() > 0))
        return {};
    const double scale = std::min(pictureSide / box.width(), pictureSide / box.height());
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    // Resolution to the nearest lower hundredth so that rounding never takes a side past the bound.
    const double resolution = std::floor(72 * scale * 100) / 100;
    const poppler::image image = renderer.render_page(&page, resolution, resolution);
    if (!image.is_valid() || image.width() <= 0 || image.height() <= 0)
        return {};
    return QImage(reinterpret_cast<const uchar *>(image.const_data()), image.width(), image.height(),
                  image.bytes_per_row(), QImage::Format_ARGB32)
        .copy();
}

} // namespace pellam::PdfReading
