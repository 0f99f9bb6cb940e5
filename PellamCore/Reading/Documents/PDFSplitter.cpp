// Splitting a scanned stack: page texts, boundaries by page numbers and the model's answer, pages copied with qpdf.
#include "Reading/Documents/PDFSplitter.h"

#include "Async/Async.h"
#include "Async/WithTimeout.h"
#include "Foundation/Logging.h"
#include "Foundation/PellamError.h"
#include "Foundation/Regex.h"
#include "Foundation/SafeNames.h"
#include "Foundation/UnicodeText.h"
#include "Platform/BoundedFile.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileMover.h"
#include "Platform/MoveFailure.h"
#include "Platform/PdfPages.h"
#include "Reading/Documents/PdfReading.h"
#include "Reading/Pictures/Eyes.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PDFSplitter {

namespace {

constexpr qsizetype blankAtMost = 40;    // characters of a page that counts as scanned, or as almost blank
constexpr qsizetype pageTextKept = 1500; // characters of each page's text from its top
constexpr qsizetype endAsked = 500;      // of the previous page, for the model
constexpr qsizetype startAsked = 600;    // of the page, for the model
constexpr double questionSeconds = 15;
constexpr qsizetype titleAtMost = 80; // characters of a title, cut between words
// 1 GiB also stays below the largest int, which the cast of the size in openStack() depends on.
constexpr qint64 mostSourceBytes = qint64(1) << 30;
constexpr int mostNameTries = 10000;

struct Stack
{
    QByteArray bytes; // poppler reads from this memory as long as the document lives
    // Declared after the bytes so that it is destroyed before them; swapping the two members would
    // leave the document pointing at freed memory for a moment.
    std::unique_ptr<poppler::document> document;
};

// The page's text layer, or the picture to read when the page has (almost) no text.
struct PageLayer
{
    QString text;
    QImage picture;
};

// All of the file or nothing: a file over the limit is refused before anything is read, and one
// that shrinks between the size check and the read is refused too, so no caller works on a
// truncated PDF.
std::optional<QByteArray> wholeFile(const FileUrl &url, qint64 most)
{
    const std::optional<BoundedFile> file = BoundedFile::open(url);
    if (!file || file->size() > most)
        return std::nullopt;
    std::optional<QByteArray> bytes = file->read(0, file->size());
    if (!bytes || bytes->size() != file->size())
        return std::nullopt;
    return bytes;
}

std::shared_ptr<Stack> openStack(const FileUrl &url)
{
    std::optional<QByteArray> bytes = wholeFile(url, mostSourceBytes);
    if (!bytes)
        return nullptr;
    auto stack = std::make_shared<Stack>(Stack{std::move(*bytes), nullptr});
    // Loaded only once the bytes sit in their final Stack, because poppler keeps the pointer and
    // makes no copy.
    stack->document.reset(poppler::document::load_from_raw_data(stack->bytes.constData(), int(stack->bytes.size())));
    if (!stack->document || stack->document->is_locked())
        return nullptr;
    return stack;
}

// A dense page keeps its foot as well as its top: the printed page number and the end the model reads lie there.
QString keptOf(const QString &text)
{
    // Up to 2000 characters are kept whole. A page of 5000 keeps its first 1500 and its last 500
    // with a line break between them, so the foot still counts among the last lines pageNumber()
    // looks at.
    if (graphemeCount(text) <= pageTextKept + endAsked)
        return text;
    return leadingGraphemes(text, pageTextKept) + u'\n' + trailingGraphemes(text, endAsked);
}

PageLayer layerOf(const Stack &stack, int index)
{
    const std::unique_ptr<poppler::page> page(stack.document->create_page(index));
    if (!page)
        return {};
    const poppler::byte_array utf8 = page->text().to_utf8();
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).trimmed();
    if (graphemeCount(text) > blankAtMost)
        return {keptOf(text), {}};
    // The short text goes along with the picture: pageTexts() falls back on it when the page could
    // not be drawn. When there is a picture, the recognised text replaces it.
    return {text, PdfReading::pagePicture(*page)};
}

// The one place a page picture's text is read: the upright reading of its lines.
QCoro::Task<QString> recognised(QImage picture)
{
    const std::optional<Eyes::Reading> reading = co_await Eyes::reading(std::move(picture), false);
    // A failed recognition gives an empty text, which the later steps treat like an almost blank
    // page.
    co_return reading ? keptOf(reading->lines.join(u'\n')) : QString();
}

QCoro::Task<QStringList> pageTexts(std::shared_ptr<Stack> stack, int count)
{
    QStringList texts;
    for (int index = 0; index < count; ++index) {
        // Each page is awaited before the next is begun, so this loop never has two threads in the
        // same poppler document. The lambda holds its own share of the stack, which keeps the
        // document and its bytes alive on the pool.
        PageLayer layer = co_await onParserPool([stack, index] { return layerOf(*stack, index); });
        texts.append(layer.picture.isNull() ? layer.text : co_await recognised(std::move(layer.picture)));
    }
    co_return texts;
}

QStringList linesOf(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

bool hasLetter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar character) { return character.isLetter(); });
}

// Word by word to a length a file name can carry.
QString shortened(const QString &line)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    QString kept;
    for (const QString &word : words) {
        const QString longer = kept.isEmpty() ? word : kept + u' ' + word;
        if (graphemeCount(longer) > titleAtMost)
            break;
        kept = longer;
    }
    // Nothing is kept when the first word alone is over the limit; a single word of 100 characters
    // is then cut after 80.
    return kept.isEmpty() ? leadingGraphemes(line, titleAtMost) : kept;
}

QCoro::Task<bool> modelSaysContinues(const Continues &continues, const QString &end, const QString &start)
{
    try {
        co_return co_await withTimeout(questionSeconds,
                                       [continues, end, start](CancelToken) { return continues(end, start); });
    } catch (const std::exception &error) {
        qCInfo(logReading) << "stack split: the model's answer is missing, the page stays:" << error.what();
        // startsNewDocument() negates this answer, so true means no new part begins here. A
        // timeout and an error of the model end the same way and never fail the whole split.
        co_return true;
    }
}

// A new file with all of `data`, synced; O_EXCL so nothing already there is opened or followed.
bool writeNew(const FileUrl &file, const QByteArray &data)
{
    const FileDescriptor out(
        ::open(file.nativePath().constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out)
        return false;
    // write() may take fewer bytes than offered, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a count of zero is a failure, as the loop could otherwise spin
    // forever.
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t count = ::write(out.get(), data.constData() + written, size_t(data.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    // Synced before place() gives the file its visible name, so that name does not appear ahead of
    // the data.
    return ::fsync(out.get()) == 0;
}

FileUrl candidate(const FileUrl &folder, const QString &name, int number)
{
    return folder.appending(number == 1 ? name + ".pdf"_L1 : u"%1 %2.pdf"_s.arg(name).arg(number));
}

// Writes the document under a hidden name, then puts it at the first free name; nothing is ever replaced.
FileUrl place(const FileUrl &folder, const QString &name, const QByteArray &data)
{
    // In the same folder as the target, so the move needs no copy across file systems; the random
    // part keeps two splits running at once from meeting on one name.
    const FileUrl hidden = folder.appending(".quillory-split-"_L1 + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!writeNew(hidden, data)) {
        // Saved first, since the logging and unlink() below may change errno.
        const int reason = errno;
        qCWarning(logReading) << "stack split:" << hidden.path() << "not written:" << strerror(reason);
        ::unlink(hidden.nativePath().constData());
        throw PellamError::missing(candidate(folder, name, 1));
    }
    const FileMover mover;
    for (int number = 1; number <= mostNameTries; ++number) {
        const FileUrl target = candidate(folder, name, number);
        try {
            (void)mover.move(hidden, target);
            return target;
        } catch (const MoveFailure &failure) {
            // The move itself reports a taken name, and no separate check is made beforehand: a
            // file that turns up between a check and the move could otherwise be hit. Any other
            // failure would not be cured by another number, so it ends the search.
            if (failure.code() == std::errc::file_exists)
                continue;
            qCWarning(logReading) << "stack split:" << target.path() << "not placed:" << failure.what();
            ::unlink(hidden.nativePath().constData());
            throw PellamError::missing(target);
        }
    }
    ::unlink(hidden.nativePath().constData());
    // Reached only when all 10000 names are taken. As on the other failing paths, the hidden file
    // is removed before the throw.
    throw PellamError::missing(candidate(folder, name, 1));
}

QList<Part> onePart(const FileUrl &pdf)
{
    return {Part{{0, 0}, pdf.baseName()}};
}

} // namespace

QCoro::Task<QList<Part>> parts(FileUrl pdf, Continues continues)
{
    const std::shared_ptr<Stack> stack = co_await onParserPool([pdf] { return openStack(pdf); });
    // A PDF that did not open counts as 0 pages and so takes the same way out as a single page.
    const int count = stack ? stack->document->pages() : 0;
    if (count < 2 || count > mostPages)
        co_return onePart(pdf);

    const QStringList texts = co_await pageTexts(stack, count);
    // The first page always opens a part, so the list is never empty and every page falls into
    // exactly one part.
    QList<int> starts{0};
    for (int index = 1; index < count; ++index) {
        if (co_await startsNewDocument(texts[index], texts[index - 1], continues))
            starts.append(index);
    }
    QList<Part> found;
    for (qsizetype j = 0; j < starts.size(); ++j) {
        // A part ends just before the next start, the last one at the final page: starts 0 and 3
        // in a stack of 5 pages give the parts 0 to 2 and 3 to 4.
        const int upper = j + 1 < starts.size() ? starts[j + 1] - 1 : count - 1;
        found.append({{starts[j], upper}, title(texts[starts[j]], u"Document %1"_s.arg(j + 1))});
    }
    co_return found;
}

bool opens(const FileUrl &pdf)
{
    return openStack(pdf) != nullptr;
}

QList<FileUrl> split(const FileUrl &source, const QList<Part> &parts)
{
    const std::optional<QByteArray> bytes = wholeFile(source, mostSourceBytes);
    const std::unique_ptr<PdfPages> pages = bytes ? PdfPages::open(*bytes) : nullptr;
    if (!pages)
        throw PellamError::missing(source);
    QList<FileUrl> written;
    for (const Part &part : parts) {
        // Titles come from page text or from the caller and may hold characters a file name can't;
        // a title made only of those leaves nothing, hence the fixed name.
        QString name = SafeNames::sanitize(part.title);
        if (name.isEmpty())
            name = u"Document"_s;
        const std::optional<QByteArray> document = pages->document(part.pages.lower, part.pages.upper);
        // Nothing has been written for this part yet, so the error names the first file that would
        // have been tried.
        if (!document)
            throw PellamError::missing(candidate(source.parent(), name, 1));
        written.append(place(source.parent(), name, *document));
    }
    return written;
}

QCoro::Task<bool> startsNewDocument(QString page, QString previous, Continues continues)
{
    // The page's own number settles it alone: "1 of 3" begins a document, while "2 of 3" stays
    // with the page before, whatever that page says.
    if (const auto number = pageNumber(page))
        co_return number->first == 1;
    // After "3 of 3" an unnumbered page begins a new document, unless it holds 40 characters or
    // fewer: the blank back of a sheet stays with its front. The model is not asked here.
    if (const auto before = pageNumber(previous); before && before->first == before->second)
        co_return graphemeCount(page) > blankAtMost;
    // Asked last, as it is slow and may fail. A nearly blank page on either side gives it too
    // little to judge, and then, as without a model, the pages stay together.
    if (continues && graphemeCount(page) > blankAtMost && graphemeCount(previous) > blankAtMost)
        co_return !co_await modelSaysContinues(continues, trailingGraphemes(previous, endAsked),
                                               leadingGraphemes(page, startAsked));
    co_return false;
}

std::optional<std::pair<int, int>> pageNumber(const QString &text)
{
    static const Regex pattern(u"(?i)\\b(?:page\\s*)?(\\d{1,3})\\s*(?:of|/)\\s*(\\d{1,3})\\b"_s);
    const QStringList lines = linesOf(text);
    // On a page of fewer than eight lines the two ranges overlap and some lines are tried twice,
    // which changes nothing, as the first match returns. The lower bound of 0 is for pages of
    // fewer than four lines.
    const QStringList candidates = lines.mid(0, 4) + lines.mid(std::max<qsizetype>(lines.size() - 4, 0));
    for (const QString &spaced : candidates) {
        // A page's text keeps its layout: a number centred at the foot comes after a run of spaces.
        const QString line = spaced.trimmed();
        // Without the word "page" only a short line counts, so that a fraction inside a sentence
        // is not taken for a page number: "1 of 3" has 6 characters and is tried, "Total 1/2 paid
        // in May" has 21 and is passed over.
        if (!line.toLower().contains("page"_L1) && graphemeCount(line) > 13)
            continue;
        const auto match = pattern.firstMatch(line);
        if (!match)
            continue;
        const int page = match->captured(line, 1).toInt();
        const int of = match->captured(line, 2).toInt();
        // Pairs that can't be a page and its count, such as 7/3 or 0/3, are dropped and the search
        // goes on with the next line.
        if (page >= 1 && of >= page)
            return std::pair(page, of);
    }
    return std::nullopt;
}

QString title(const QString &text, const QString &fallback)
{
    QStringList lines;
    for (const QString &line : linesOf(text))
        lines.append(SafeNames::trimmed(line, u" \t"));
    // The first pass wants a line that reads like a heading: two to eight words, at least one
    // letter, no page number. It runs over all lines before the looser pass below gets a turn, so
    // a good line further down wins over a single word at the top.
    for (const QString &line : lines) {
        const qsizetype words = line.split(u' ', Qt::SkipEmptyParts).size();
        if (words >= 2 && words <= 8 && hasLetter(line) && !pageNumber(line))
            return shortened(line);
    }
    for (const QString &line : lines) {
        // The second pass also takes one-word lines such as "Invoice" and lines of more than eight
        // words, which shortened() then cuts.
        if (graphemeCount(line) >= 4 && hasLetter(line))
            return shortened(line);
    }
    return fallback;
}

} // namespace pellam::PDFSplitter
