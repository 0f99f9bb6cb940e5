// The content reader's entry: cache, crash guard, dispatch by extension and type, and the deeper second reading.
#include "Reading/ContentReader.h"

#include "Async/Async.h"
#include "Async/Stopwatch.h"
#include "Reading/ContentCache.h"
#include "Reading/Documents/OfficeReading.h"
#include "Reading/Documents/OldOfficeReading.h"
#include "Reading/Documents/PdfReading.h"
#include "Reading/Documents/TextReading.h"
#include "Reading/Formats.h"
#include "Reading/Media/MediaDuration.h"
#include "Reading/Media/SoundReader.h"
#include "Reading/Media/SpeechReader.h"
#include "Reading/Media/VideoReader.h"
#include "Reading/Pictures/PictureReading.h"
#include "Reading/ReadingGuard.h"

#include <QFile>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ContentReader {
namespace {

constexpr double speechWorthHearing = 0.03;
constexpr double speechWorthDoubting = 0.3;
constexpr double longestTranscribed = 7200;
constexpr double listeningSeconds = 180;

bool isRegularFile(const FileUrl &url)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(url.path()).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// Runs `step` under `label` when the stopwatch is on as the step starts.
template <typename Step> auto timed(const char *label, Step step)
{
    return Stopwatch::time(QString::fromLatin1(label), std::move(step));
}

bool isWordType(const ContentType &type)
{
    return wordTypes().contains(type.name());
}

bool hasSpeechWorthHearing(const FileContent &content)
{
    return content.sounds && content.sounds->speech >= speechWorthHearing;
}

QCoro::Task<FileContent> readAudio(FileUrl url)
{
    FileContent content;
    content.duration = co_await MediaDuration::load(url);
    content.sounds = co_await SoundReader::listen(url, content.duration);
    co_return content;
}

QCoro::Task<FileContent> readMovie(FileFacts facts)
{
    std::optional<FileContent> content;
    try {
        content = co_await timed("read: video, in all", [facts] { return VideoReader::read(facts); });
    } catch (const std::exception &) {
    }
    if (content && content->duration)
        co_return *content;
    co_return co_await VideoReader::unopenable(facts);
}

// A reader by type that may fail gives an empty record instead.
template <typename Step> QCoro::Task<FileContent> orEmpty(const char *label, Step step)
{
    try {
        co_return co_await timed(label, std::move(step));
    } catch (const std::exception &) {
        co_return FileContent();
    }
}

// The Word formats, read without a platform rich-text reader: Office Open XML through the zip reader, the old binary
// format through catdoc, OpenDocument text through its own reader.
FileContent readWordDocument(const FileUrl &url, const ContentType &type)
{
    std::optional<QString> text;
    if (type.name() == wordTypes().at(0))
        text = Formats::wordDocument(url);
    else if (type.name() == wordTypes().at(1))
        text = Formats::oldOfficeText(url, u"doc"_s);
    else
        text = Formats::openDocument(url);
    FileContent content;
    if (text)
        content.text = pellam(*text);
    return content;
}

// The text branches, blocking. HTML and RTF conform to plain text too: their own readers come first.
FileContent readText(const FileUrl &url, const ContentType &type)
{
    if (type.conforms(ContentType::html()))
        return readWebPage(url);
    if (type.conforms(ContentType::rtf()) || type.conforms(ContentType::rtfd()))
        return readRichText(url);
    if (isWordType(type))
        return readWordDocument(url, type);
    if (type.conforms(ContentType::plainText()))
        return readPlainText(url);
    return FileContent();
}

QCoro::Task<FileContent> open(FileFacts facts)
{
    if (!isRegularFile(facts.url))
        co_return FileContent();
    if (auto content = co_await timed("read: other formats", [facts] { return Formats::read(facts); }))
        co_return *content;
    if (!facts.type)
        co_return FileContent();

    const ContentType type = *facts.type;
    const FileUrl url = facts.url;
    if (type.conforms(ContentType::pdf()))
        co_return co_await orEmpty("read: PDF", [url] { return readPDF(url); });
    if (type.conforms(ContentType::movie()))
        co_return co_await readMovie(facts);
    if (type.conforms(ContentType::image()))
        co_return co_await orEmpty("read: picture", [url] { return readImage(url); });
    if (type.conforms(ContentType::audio()))
        co_return co_await readAudio(url);
    co_return co_await onPool([url, type] { return readText(url, type); });
}

// The speech step of a deeper reading: listened to once, whatever comes of it.
QCoro::Task<FileContent> hear(FileContent content, FileUrl url)
{
    content.heard = true;
    const auto transcript = co_await timed(
        "listen: speech, in all", [url] { return SpeechReader::segments(url, longestTranscribed, listeningSeconds); });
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

} // namespace

const QStringList &wordTypes()
{
    static const QStringList types{
        u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s,
        u"application/msword"_s,
        u"application/vnd.oasis.opendocument.text"_s,
    };
    return types;
}

QCoro::Task<FileContent> read(FileFacts facts)
{
    if (auto cached = co_await ContentCache::shared().content(facts.url))
        co_return *cached;
    FileContent fresh = co_await readFresh(facts);
    if (!fresh.wordsMissed)
        co_await ContentCache::shared().keep(fresh, facts.url);
    co_return fresh;
}

QCoro::Task<FileContent> readFresh(FileFacts facts)
{
    const std::shared_ptr<ReadingGuard> guard = ReadingGuard::shared();
    if (!guard)
        co_return co_await open(facts);
    if (guard->isSuspect(facts.url))
        co_return FileContent();
    co_return co_await guard->reading(facts.url, [facts] { return open(facts); });
}

QCoro::Task<FileContent> deepen(FileContent first, FileFacts facts)
{
    FileContent working = std::move(first);
    if (working.wordsMissed) {
        working = co_await readFresh(facts);
        if (working.wordsMissed)
            co_return working;
        co_await ContentCache::shared().keep(working, facts.url);
        if (!canDeepen(facts, working))
            co_return working;
    } else if (!canDeepen(facts, working)) {
        co_return working;
    }
    working = co_await hear(std::move(working), facts.url);
    co_await ContentCache::shared().keep(working, facts.url);
    co_return working;
}

bool canRead(const std::optional<ContentType> &type)
{
    if (!type)
        return false;
    return type->conforms(ContentType::pdf()) || type->conforms(ContentType::image()) ||
           type->conforms(ContentType::plainText()) || type->conforms(ContentType::rtf()) ||
           type->conforms(ContentType::rtfd()) || isWordType(*type);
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
