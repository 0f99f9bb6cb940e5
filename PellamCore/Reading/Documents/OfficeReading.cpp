// Office Open XML workbooks and presentations, OpenDocument files and iWork preview pictures.
#include "Reading/Documents/OfficeReading.h"

#include "Async/Async.h"
#include "Platform/BoundedFile.h"
#include "Reading/Documents/MarkupText.h"
#include "Reading/Documents/ZipReader.h"
#include "Reading/Pictures/PictureServices.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace pellam::OfficeReading {
namespace {

constexpr int sheetsRead = 2;
constexpr qsizetype rowsPerSheet = 400;
constexpr qsizetype linesWanted = 300;
constexpr qsizetype slidesRead = 40;

// The entries whose names begin with `prefix` and end with ".xml", in standard order.
QStringList numberedEntries(const ZipReader &zip, const QString &prefix)
{
    QStringList names;
    for (const QString &name : zip.names()) {
        if (name.startsWith(prefix) && name.endsWith(u".xml"))
            names.append(name);
    }
    return MarkupText::inStandardOrder(names);
}

std::optional<QString> entryAsText(const ZipReader &zip, const QString &name)
{
    const auto bytes = zip.read(name);
    if (!bytes)
        return std::nullopt;
    return MarkupText::entryText(*bytes);
}

struct Cell
{
    QString attributes;
    QString inner; // empty for a self-closing cell
};

// The cells of one row, as the pattern "<c\b([^>]*?)(?:/>|>(.*?)</c>)" (dot matching line ends) finds them, scanned
// in linear time: a cell that isn't self-closing ends at the first "</c>" after it, and once no "</c>" follows,
// only self-closing cells can still be found.
QList<Cell> cells(const QString &row)
{
    QList<Cell> found;
    const auto isWordAt = [&](qsizetype at) {
        return at < row.size() && (row.at(at).isLetterOrNumber() || row.at(at) == u'_');
    };
    bool closingsLeft = true;
    for (qsizetype at = row.indexOf(u"<c"); at >= 0; at = row.indexOf(u"<c", at + 1)) {
        if (isWordAt(at + 2))
            continue;
        const qsizetype close = row.indexOf(u'>', at + 2);
        if (close < 0)
            break;
        if (row.at(close - 1) == u'/' && close - 1 >= at + 2) {
            found.append({row.sliced(at + 2, close - 1 - (at + 2)), {}});
            at = close;
            continue;
        }
        const qsizetype end = closingsLeft ? row.indexOf(u"</c>", close + 1) : -1;
        if (end < 0) {
            closingsLeft = false;
            at = close; // openings before this ">" end at it too, and fail alike
            continue;
        }
        found.append({row.sliced(at + 2, close - (at + 2)), row.sliced(close + 1, end - close - 1)});
        at = end + 3;
    }
    return found;
}

std::optional<QString> cellValue(const Cell &cell, const QStringList &shared)
{
    if (cell.attributes.contains(u"t=\"s\"")) {
        const QStringList values = MarkupText::texts(cell.inner, u"v"_s);
        bool parsed = false;
        const int index = values.isEmpty() ? -1 : values.first().toInt(&parsed);
        if (parsed && index >= 0 && index < shared.size())
            return shared.at(index);
    }
    if (cell.attributes.contains(u"t=\"inlineStr\""))
        return MarkupText::texts(cell.inner, u"t"_s).join(QString());
    const QStringList values = MarkupText::texts(cell.inner, u"v"_s);
    if (values.isEmpty())
        return std::nullopt;
    return values.first();
}

// A file inside a package folder: a link there is not followed out of the package.
std::optional<QByteArray> packageFile(const FileUrl &url)
{
    const auto file = BoundedFile::open(url, Links::dontFollow);
    if (!file || file->size() > ZipReader::largestEntry)
        return std::nullopt;
    return file->read(0, file->size());
}

// The name of the tag between "<" and ">": after a "/" that closes, before the attributes or a "/" that ends it.
QStringView tagName(QStringView tag)
{
    if (tag.startsWith(u'/'))
        tag = tag.sliced(1);
    qsizetype end = 0;
    while (end < tag.size() && !tag.at(end).isSpace() && tag.at(end) != u'/')
        ++end;
    return tag.first(end);
}

// Design: the paragraphs of a Word document in one pass over its tags, in linear time whatever the input.
//  1. A paragraph ("w:p") opens a line, kept in the order paragraphs open. Paragraphs nest (a text box inside one
//     holds paragraphs of its own), so the open ones form a stack and text goes to the innermost; the text after
//     the box goes on with its paragraph.
//  2. Inside a paragraph, a text element ("t", any prefix) adds its text, unescaped; "w:tab" adds a tab, "w:br"
//     and "w:cr" a line break.
//  3. Paragraph properties ("w:pPr") hold no text: their tab stops are "w:tab" elements too.
QStringList wordParagraphs(const QString &xml)
{
    QStringList lines;
    QList<qsizetype> open; // the lines of the paragraphs open, innermost last
    int inProperties = 0;
    for (qsizetype at = xml.indexOf(u'<'); at >= 0;) {
        const qsizetype close = xml.indexOf(u'>', at + 1);
        if (close < 0)
            break;
        const QStringView tag = QStringView(xml).sliced(at + 1, close - at - 1);
        const QStringView name = tagName(tag);
        const bool closing = tag.startsWith(u'/');
        const bool empty = tag.endsWith(u'/');
        at = xml.indexOf(u'<', close + 1);
        if (name == u"w:p") {
            if (closing && !open.isEmpty()) {
                open.removeLast();
            } else if (!closing && !empty) {
                open.append(lines.size());
                lines.append(QString());
            }
        } else if (name == u"w:pPr") {
            if (!empty)
                inProperties = std::max(0, inProperties + (closing ? -1 : 1));
        } else if (!open.isEmpty() && inProperties == 0 && !closing) {
            QString &line = lines[open.last()];
            if (name == u"w:tab")
                line += u'\t';
            else if (name == u"w:br" || name == u"w:cr")
                line += u'\n';
            else if ((name == u"t" || name.endsWith(u":t")) && !empty && at >= 0)
                line += MarkupText::unescape(xml.sliced(close + 1, at - close - 1));
        }
    }
    lines.removeAll(QString());
    return lines;
}

} // namespace

std::optional<QString> xlsx(const FileUrl &url, OperationContext context)
{
    const auto zip = ZipReader::open(url);
    if (!zip)
        return std::nullopt;
    const QStringList shared =
        MarkupText::texts(entryAsText(*zip, u"xl/sharedStrings.xml"_s).value_or(QString()), u"si"_s);

    QStringList lines;
    for (const QString &sheet : numberedEntries(*zip, u"xl/worksheets/sheet"_s).mid(0, sheetsRead)) {
        if (context.isCancelled())
            break;
        const auto xml = entryAsText(*zip, sheet);
        if (!xml)
            continue;
        for (const QString &row : MarkupText::rawElements(*xml, u"row"_s, rowsPerSheet)) {
            if (context.isCancelled())
                break;
            QStringList values;
            for (const Cell &cell : cells(row)) {
                if (auto value = cellValue(cell, shared))
                    values.append(*value);
            }
            if (!values.isEmpty())
                lines.append(values.join(u'\t'));
            if (lines.size() > linesWanted)
                break;
        }
    }
    return lines.join(u'\n');
}

std::optional<Slides> pptx(const FileUrl &url, OperationContext context)
{
    const auto zip = ZipReader::open(url);
    if (!zip)
        return std::nullopt;
    Slides slides;
    QStringList lines;
    qsizetype kept = 0;
    for (const QString &slide : numberedEntries(*zip, u"ppt/slides/slide"_s).mid(0, slidesRead)) {
        if (context.isCancelled() || kept >= mostSlidesCharacters)
            break;
        const auto xml = entryAsText(*zip, slide);
        if (!xml)
            continue;
        // Each run kept holds a character at least: no more runs than characters still wanted are looked at.
        for (const QString &run : MarkupText::texts(*xml, u"t"_s, mostSlidesCharacters - kept)) {
            QString line = MarkupText::trimmedOfSpaces(run).left(mostSlidesCharacters - kept);
            if (line.isEmpty())
                continue;
            if (!slides.title)
                slides.title = line;
            kept += line.size() + 1;
            lines.append(std::move(line));
            if (kept >= mostSlidesCharacters)
                break;
        }
    }
    slides.text = lines.join(u'\n');
    return slides;
}

std::optional<QString> openDocument(const FileUrl &url)
{
    const auto zip = ZipReader::open(url);
    if (!zip)
        return std::nullopt;
    const auto xml = entryAsText(*zip, u"content.xml"_s);
    if (!xml)
        return std::nullopt;
    QStringList collected;
    for (const QString &element :
         MarkupText::rawElements(*xml, u"text:h"_s) + MarkupText::rawElements(*xml, u"text:p"_s)) {
        QString text = MarkupText::unescape(MarkupText::withoutTags(element));
        if (!text.isEmpty())
            collected.append(std::move(text));
    }
    return collected.join(u'\n');
}

std::optional<QString> wordDocument(const FileUrl &url)
{
    const auto zip = ZipReader::open(url);
    if (!zip)
        return std::nullopt;
    const auto xml = entryAsText(*zip, u"word/document.xml"_s);
    if (!xml)
        return std::nullopt;
    return wordParagraphs(*xml).join(u'\n');
}

QImage iWorkPreview(const FileUrl &url, OperationContext context)
{
    static const QStringList candidates{u"preview.jpg"_s, u"QuickLook/Thumbnail.jpg"_s, u"preview-web.jpg"_s,
                                        u"QuickLook/Preview.jpg"_s};
    std::optional<QByteArray> bytes;
    if (QFileInfo(url.path()).isDir()) {
        for (qsizetype k = 0; k < candidates.size() && !bytes && !context.isCancelled(); ++k)
            bytes = packageFile(url.appending(candidates.at(k)));
    } else if (const auto zip = ZipReader::open(url)) {
        for (qsizetype k = 0; k < candidates.size() && !bytes && !context.isCancelled(); ++k)
            bytes = zip->read(candidates.at(k));
    }
    if (!bytes)
        return {};
    return QImage::fromData(*bytes);
}

QCoro::Task<std::optional<QString>> previewText(FileUrl url, OperationContext context)
{
    QImage picture = co_await onParserPool([url, context] { return iWorkPreview(url, context); });
    if (picture.isNull())
        co_return std::nullopt;
    const std::optional<QStringList> lines = co_await PictureServices::standard().lines(std::move(picture), false);
    co_return lines.value_or(QStringList()).join(u'\n');
}

} // namespace pellam::OfficeReading
