// The content reader's entry: cache, crash guard and stopwatch around the reader table's row, and the deeper reading.
#include "Reading/ContentReader.h"

#include "Foundation/Logging.h"
#include "Platform/FileSystem.h"
#include "Reading/ContentCache.h"
#include "Reading/Media/SpeechReader.h"
#include "Reading/ReaderTable.h"
#include "Reading/ReadingGuard.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ContentReader {
namespace {

constexpr double speechWorthHearing = 0.03;
constexpr double speechWorthDoubting = 0.3;
constexpr double longestTranscribed = 7200;
constexpr double listeningSeconds = 180;

bool isRegularFile(const FileUrl &url)
{
    const auto status = FileSystem::real().status(url, Links::follow);
    return status && status->kind == FileStatus::Kind::regular;
}

bool hasSpeechWorthHearing(const FileContent &content)
{
    return content.sounds && content.sounds->speech >= speechWorthHearing;
}

// The row's reading under its label, inside the guard when there is one; an empty record when the reader throws.
// Rows live as long as the program.
QCoro::Task<FileContent> readWith(const ReaderTable::Row &row, FileFacts facts, OperationContext context,
                                  PictureServices services, std::shared_ptr<ReadingGuard> guard)
{
    const auto timed = [&row, facts, context, services] {
        return context.time(row.label, [&row, facts, context, services] { return row.read(facts, context, services); });
    };
    try {
        if (guard)
            co_return co_await guard->reading(facts.url, timed);
        co_return co_await timed();
    } catch (const std::exception &error) {
        qCWarning(logReading) << "Reading" << facts.url.path() << "failed in" << row.label << ":" << error.what();
    }
    co_return FileContent();
}

// The speech step of a deeper reading: listened to once, whatever comes of it.
QCoro::Task<FileContent> hear(FileContent content, FileUrl url, OperationContext context)
{
    content.heard = true;
    const auto transcript = co_await context.time(u"listen: speech, in all"_s, [url, context] {
        return SpeechReader::segments(url, longestTranscribed, listeningSeconds, context);
    });
    if (transcript) {
        content.spoken = transcript->segments;
        content.heardAll = transcript->whole;
        if (!content.duration)
            content.duration = transcript->duration;
    } else if (content.sounds && content.sounds->speech >= speechWorthDoubting) {
        if (co_await SpeechReader::unclear(url, listeningSeconds))
            content.speechUnclear = true;
    }
    co_return content;
}

// A reading that missed words is read again later, unless it is a scanned PDF's: its pages were drawn and read to
// the end, and drawing them again on every read finds no more. deepen() still tries it again.
bool worthKeeping(const FileContent &content)
{
    return !content.wordsMissed || content.scanned;
}

// A reading is kept unless it was cut short: a cancelled one may lack what a whole reading finds.
QCoro::Task<> keep(FileContent content, FileUrl url, OperationContext context)
{
    if (!context.isCancelled() && worthKeeping(content))
        co_await ContentCache::shared().keep(content, url);
}

} // namespace

QCoro::Task<FileContent> read(FileFacts facts, OperationContext context, PictureServices services)
{
    if (auto cached = co_await ContentCache::shared().content(facts.url))
        co_return *cached;
    FileContent fresh = co_await readFresh(facts, context, std::move(services));
    co_await keep(fresh, facts.url, context);
    co_return fresh;
}

QCoro::Task<FileContent> readFresh(FileFacts facts, OperationContext context, PictureServices services)
{
    const ReaderTable::Row *row = isRegularFile(facts.url) ? ReaderTable::choose(facts) : nullptr;
    if (!row)
        co_return FileContent();
    std::shared_ptr<ReadingGuard> guard = ReadingGuard::shared();
    if (guard && guard->isSuspect(facts.url))
        co_return FileContent();
    co_return co_await readWith(*row, std::move(facts), std::move(context), std::move(services), std::move(guard));
}

QCoro::Task<FileContent> deepen(FileContent first, FileFacts facts, OperationContext context)
{
    FileContent working = std::move(first);
    if (working.wordsMissed) {
        working = co_await readFresh(facts, context);
        co_await keep(working, facts.url, context);
        if (working.wordsMissed || !canDeepen(facts, working))
            co_return working;
    } else if (!canDeepen(facts, working)) {
        co_return working;
    }
    if (context.isCancelled())
        co_return working;
    working = co_await hear(std::move(working), facts.url, context);
    co_await keep(working, facts.url, context);
    co_return working;
}

bool canRead(const std::optional<ContentType> &type)
{
    if (!type)
        return false;
    const QList<ReaderTable::Row> &rows = ReaderTable::rows();
    return std::any_of(rows.cbegin(), rows.cend(),
                       [&type](const ReaderTable::Row &row) { return row.readsWords && row.takes(*type); });
}

bool canDeepen(const FileFacts &facts, const FileContent &content)
{
    if (content.wordsMissed)
        return true;
    if (!facts.type || !(facts.type->conforms(ContentType::audio()) || facts.type->conforms(ContentType::movie())))
        return false;
    return !content.heard && hasSpeechWorthHearing(content);
}

} // namespace pellam::ContentReader
