// The reader table's rows: the readers by extension, then the readers by type in the order they are tried.
#include "Reading/ReaderTable.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Reading/Documents/ArchiveReading.h"
#include "Reading/Documents/BookReading.h"
#include "Reading/Documents/CalendarReading.h"
#include "Reading/Documents/MailReading.h"
#include "Reading/Documents/OfficeReading.h"
#include "Reading/Documents/OldOfficeReading.h"
#include "Reading/Documents/PassReading.h"
#include "Reading/Documents/PdfReading.h"
#include "Reading/Documents/TextReading.h"
#include "Reading/Documents/WebArchiveReading.h"
#include "Reading/Media/MediaDuration.h"
#include "Reading/Media/SoundReader.h"
#include "Reading/Media/VideoReader.h"
#include "Reading/Pictures/PictureReading.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ReaderTable {
namespace {

// A reader by extension: blocking, and nothing when the file is no readable file of its kind.
using Extract = std::optional<FileContent> (*)(const FileFacts &facts, const OperationContext &context);
// A blocking reader by type: an empty record when the file can't be read.
using Parse = FileContent (*)(const FileUrl &url);

// Keeps two cases apart: no text at all stays nothing, which readByExtension logs as an unreadable
// file, while an empty text becomes a record and counts as read.
std::optional<FileContent> withText(std::optional<QString> text)
{
    if (!text)
        return std::nullopt;
    FileContent content;
    content.text = std::move(*text);
    return content;
}

// Works as withText does, but carries the title along with the text. Both are still uncut here;
// finished shortens them later.
std::optional<FileContent> withSlides(std::optional<OfficeReading::Slides> slides)
{
    if (!slides)
        return std::nullopt;
    FileContent content;
    content.text = std::move(slides->text);
    content.documentTitle = std::move(slides->title);
    return content;
}

// Takes the facts and the context by value, because a coroutine keeps its value parameters across
// a suspension, while a reference could outlive what it refers to.
QCoro::Task<FileContent> readByExtension(Extract extract, FileFacts facts, OperationContext context)
{
    // Both the extraction and the trimming in finished run in this one pool job, so the caller's
    // thread does neither. The job holds its own copies of the facts and the context, and asks the
    // context again after the extraction.
    co_return co_await onParserPool([extract, facts, context] {
        std::optional<FileContent> content = extract(facts, context);
        if (content)
            return finished(std::move(*content));
        // A reading given up on gives nothing too, and says nothing of the file.
        if (!context.isCancelled())
            qCWarning(logReading) << "Reading" << facts.url.path() << "by its extension gave nothing: no readable"
                                  << facts.fileExtension.toLower() << "file";
        return FileContent();
    });
}

// The row is given no content types, so takes is false for it whatever the type: it can be reached
// through forExtension only. Extract is a plain function pointer, so the lambdas handed in here
// must capture nothing.
Row extensionRow(QStringList extensions, Extract extract)
{
    return Row{.label = u"read: other formats"_s,
               .extensions = std::move(extensions),
               .read = [extract](FileFacts facts, OperationContext context, const PictureServices &) {
                   return readByExtension(extract, std::move(facts), std::move(context));
               }};
}

// The record goes back just as the parser made it. The limits in finished are not applied on this
// path, so a parser that needs a limit must keep one itself.
QCoro::Task<FileContent> parse(Parse parser, FileUrl url)
{
    co_return co_await onParserPool([parser, url] { return parser(url); });
}

// A row of a reader whose files are worth reading for their words.
Row wordsRow(QString label, QList<ContentType> types, Row::Read read)
{
    return Row{.label = std::move(label), .types = std::move(types), .readsWords = true, .read = std::move(read)};
}

// The operation context is dropped here: a parser of this kind never learns of a cancelled reading
// and runs to its end once begun.
Row parsedWordsRow(QString label, QList<ContentType> types, Parse parser)
{
    return wordsRow(std::move(label), std::move(types),
                    [parser](FileFacts facts, OperationContext, const PictureServices &) {
                        return parse(parser, std::move(facts.url));
                    });
}

// The Word formats are taken by their exact types: their templates and macro-enabled variants are not read.
Row wordDocumentRow(const QString &type, Parse parser)
{
    // Built as a conforming row first; the next line then narrows the match, which must happen
    // before the row is returned, as the finished table is const.
    Row row = parsedWordsRow(u"read: Word document"_s, {ContentType(type)}, parser);
    row.match = TypeMatch::exact;
    return row;
}

// Tidies the text but doesn't cut it to 6000 characters, unlike the extension rows. Without a text
// the record stays empty and the log line tells why, so the caller sees no error.
FileContent wordText(const FileUrl &url, std::optional<QString> text)
{
    FileContent content;
    if (text)
        content.text = TextReading::pellam(*text);
    else
        qCWarning(logReading) << "Word document" << url.path() << "not read: no document text found in it";
    return content;
}

// An iWork document by the text of its preview picture.
QCoro::Task<FileContent> readPreview(FileFacts facts, OperationContext context)
{
    // Awaited directly and not wrapped in onParserPool, since previewText is itself a coroutine
    // and not a blocking reader. That is why this row can't be made with extensionRow, whose
    // Extract must return its content at once.
    std::optional<FileContent> content = withText(co_await OfficeReading::previewText(facts.url, context));
    if (content)
        co_return finished(std::move(*content));
    if (!context.isCancelled())
        qCWarning(logReading) << "Reading" << facts.url.path() << "by its extension gave nothing: no preview picture";
    co_return FileContent();
}

// The services come in by value although the row receives them by reference: the reading suspends,
// and the copy in the coroutine's frame lasts until it resumes.
QCoro::Task<FileContent> readPicture(FileUrl url, PictureServices services)
{
    FileContent content = co_await PictureReading::readImage(std::move(url), std::move(services));
    content.text = TextReading::pellam(content.text);
    co_return content;
}

// A video's text tidied and its own title cleaned as a document's is.
FileContent finishedVideo(FileContent content)
{
    content.text = TextReading::pellam(content.text);
    if (content.documentTitle)
        content.documentTitle = PdfReading::cleanDocumentTitle(*content.documentTitle);
    return content;
}

// A video that gives no playing time can't be opened: it gets the record that says so.
QCoro::Task<FileContent> readVideo(FileFacts facts, PictureServices services)
{
    // Stands as the reason when the reader returns without a playing time; an exception replaces
    // it with its own message. Both ways lead to the same fallback below the try block.
    QString failure = u"no playing time"_s;
    try {
        FileContent content = co_await VideoReader::read(facts, std::move(services));
        if (content.duration)
            co_return finishedVideo(std::move(content));
    } catch (const std::exception &error) {
        // Only the message is kept here, because C++ allows no co_await inside a catch handler;
        // the fallback record has to be awaited after it.
        failure = QString::fromUtf8(error.what());
    }
    qCWarning(logReading) << "Video" << facts.url.path() << "would not open:" << failure;
    // Outside the try block, so an exception thrown while this record is made goes on to the
    // caller.
    co_return finishedVideo(co_await VideoReader::unopenable(facts));
}

QCoro::Task<FileContent> readAudio(FileUrl url)
{
    FileContent content;
    // Loaded before the listening, which takes the playing time as an argument.
    content.duration = co_await MediaDuration::load(url);
    if (!content.duration)
        qCWarning(logReading) << "Recording" << url.path() << "gave no playing time: it would not open as audio";
    // Runs even when no playing time was found: the missing time is logged but does not end the
    // reading, unlike for a video.
    content.sounds = co_await SoundReader::listen(url, content.duration);
    co_return content;
}

// The rows by extension come first, though only their extensions are looked at; then the rows by type, in the
// order they are tried, so that a type conforming to two rows' types gets the first.
QList<Row> madeTable()
{
    QList<Row> table{
        extensionRow({u"xlsx"_s, u"xlsm"_s},
                     [](const FileFacts &facts, const OperationContext &context) {
                         return withText(OfficeReading::xlsx(facts.url, context));
                     }),
        extensionRow({u"csv"_s, u"tsv"_s},
                     [](const FileFacts &facts, const OperationContext &) {
                         return withText(TextReading::readPrefix(facts.url));
                     }),
        extensionRow({u"pptx"_s},
                     [](const FileFacts &facts, const OperationContext &context) {
                         return withSlides(OfficeReading::pptx(facts.url, context));
                     }),
        extensionRow({u"odt"_s, u"ods"_s, u"odp"_s},
                     [](const FileFacts &facts, const OperationContext &) {
                         return withText(OfficeReading::openDocument(facts.url));
                     }),
        Row{.label = u"read: other formats"_s,
            .extensions = {u"pages"_s, u"numbers"_s, u"key"_s},
            .read = [](FileFacts facts, OperationContext context,
                       const PictureServices &) { return readPreview(std::move(facts), context); }},
        extensionRow({u"xls"_s, u"xlt"_s, u"ppt"_s, u"pps"_s, u"pot"_s},
                     [](const FileFacts &facts, const OperationContext &) {
                         // The lookup accepts any letter case, but the facts keep the extension as
                         // it came: for "XLS" the reader is handed "xls".
                         return withText(OldOfficeReading::oldOfficeText(facts.url, facts.fileExtension.toLower()));
                     }),
        extensionRow({u"eml"_s, u"emlx"_s},
                     [](const FileFacts &facts, const OperationContext &) { return MailReading::email(facts.url); }),
        extensionRow({u"ics"_s}, [](const FileFacts &facts,
                                    const OperationContext &) { return CalendarReading::calendar(facts.url); }),
        extensionRow({u"vcf"_s}, [](const FileFacts &facts,
                                    const OperationContext &) { return CalendarReading::contact(facts.url); }),
        extensionRow({u"pkpass"_s},
                     [](const FileFacts &facts, const OperationContext &context) {
                         return PassReading::pass(facts.url, context);
                     }),
        extensionRow({u"epub"_s},
                     [](const FileFacts &facts, const OperationContext &context) {
                         return BookReading::book(facts.url, context);
                     }),
        extensionRow({u"zip"_s},
                     [](const FileFacts &facts, const OperationContext &context) {
                         return ArchiveReading::archive(facts.url, context);
                     }),
        extensionRow(
            {u"webarchive"_s},
            [](const FileFacts &facts, const OperationContext &) { return WebArchiveReading::webArchive(facts.url); }),

        wordsRow(u"read: PDF"_s, {ContentType::pdf()},
                 [](FileFacts facts, OperationContext context, const PictureServices &services) {
                     return PdfReading::readPDF(facts.url, context, services);
                 }),
        Row{.label = u"read: video, in all"_s,
            .types = {ContentType::movie()},
            .read = [](FileFacts facts, OperationContext,
                       const PictureServices &services) { return readVideo(std::move(facts), services); }},
        wordsRow(u"read: picture"_s, {ContentType::image()},
                 [](FileFacts facts, OperationContext, const PictureServices &services) {
                     return readPicture(std::move(facts.url), services);
                 }),
        Row{.label = u"read: audio"_s,
            .types = {ContentType::audio()},
            .read = [](FileFacts facts, OperationContext, const PictureServices &) { return readAudio(facts.url); }},
        // HTML and RTF conform to plain text: their own readers come first.
        parsedWordsRow(u"read: web page"_s, {ContentType::html()}, &TextReading::readWebPage),
        parsedWordsRow(u"read: rich text"_s, {ContentType::rtf(), ContentType::rtfd()}, &TextReading::readRichText),
        wordDocumentRow(u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s,
                        [](const FileUrl &url) { return wordText(url, OfficeReading::wordDocument(url)); }),
        wordDocumentRow(
            u"application/msword"_s,
            [](const FileUrl &url) { return wordText(url, OldOfficeReading::oldOfficeText(url, u"doc"_s)); }),
        wordDocumentRow(u"application/vnd.oasis.opendocument.text"_s,
                        [](const FileUrl &url) { return wordText(url, OfficeReading::openDocument(url)); }),
        parsedWordsRow(u"read: plain text"_s, {ContentType::plainText()}, &TextReading::readPlainText),
    };
    return table;
}

} // namespace

// With no types listed both branches give false, which keeps the extension rows out of every
// search by type. In the conforming branch one matching type is enough, and the direction matters:
// the file's type must conform to the row's, not the other way round.
bool Row::takes(const ContentType &type) const
{
    if (match == TypeMatch::exact)
        return types.contains(type);
    return std::any_of(types.cbegin(), types.cend(), [&type](const ContentType &own) { return type.conforms(own); });
}

const QList<Row> &rows()
{
    // C++ initialises a local static once, even when several threads arrive together. The list is
    // const from then on, so the row pointers that forExtension and forType hand out stay valid
    // and callers need not copy the row.
    static const QList<Row> table = madeTable();
    return table;
}

const Row *forExtension(const QString &extension)
{
    const QString lowered = extension.toLower();
    const QList<Row> &table = rows();
    // The comparison is case-sensitive, so it relies on both sides being lower-cased: "XLSX" is
    // looked up as "xlsx" and finds the first row. An upper-case letter in a row's own list would
    // never match.
    const auto found = std::find_if(table.cbegin(), table.cend(),
                                    [&lowered](const Row &row) { return row.extensions.contains(lowered); });
    return found == table.cend() ? nullptr : &*found;
}

const Row *forType(const ContentType &type)
{
    const QList<Row> &table = rows();
    // The search stops at the first hit, so the order in madeTable decides: a web page's type also
    // conforms to plain text, yet gets the web page row because that stands earlier. A new row for
    // a narrower type must go before the broader one.
    const auto found = std::find_if(table.cbegin(), table.cend(), [&type](const Row &row) { return row.takes(type); });
    return found == table.cend() ? nullptr : &*found;
}

const Row *choose(const FileFacts &facts)
{
    // The extension wins even when the type has a row too: a "csv" file that is also plain text
    // gets the extension row, and with it the limits of finished. "docx" is in no extension list,
    // so such a file is chosen by its type.
    if (const Row *row = forExtension(facts.fileExtension))
        return row;
    // An unknown type gives no row, so a file with neither a listed extension nor a type ends up
    // without a reader.
    return facts.type ? forType(*facts.type) : nullptr;
}

FileContent finished(FileContent content)
{
    // Cut first, tidied second: of a text of 10000 characters only the first 6000 reach
    // TextReading::pellam, which bounds its work. Characters it might remove are not made up for
    // from the rest.
    content.text = TextReading::pellam(leadingGraphemes(content.text, mostTextCharacters));
    // The title and the sender are only cut, and only when present, so a missing one stays missing
    // and does not turn into an empty string.
    if (content.documentTitle)
        content.documentTitle = leadingGraphemes(*content.documentTitle, mostTitleCharacters);
    if (content.sender)
        content.sender = leadingGraphemes(*content.sender, mostSenderCharacters);
    return content;
}

} // namespace pellam::ReaderTable
