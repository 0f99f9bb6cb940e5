// The engine's side of the media plug-in: each call passed through its table, or answered as for a file that can't
// be read.
#include "Occasions/MediaCalls.h"

#include "Platform/MediaFile.h"
#include "Platform/PlugIn.h"
#include "Platform/VideoFile.h"
#include "Reading/Media/MediaDuration.h"
#include "Reading/Media/SoundReader.h"

#include <stdexcept>

namespace pellam {
namespace {

// Answers the engine's media calls by forwarding them through the plug-in's table of functions.
// calls() looks the table up by library and entry name, and gives null when there is none to use.
// Each function tests for that first and then either passes its arguments on or gives its own
// fallback, an empty value or an exception. No state is kept here; the table is asked for once for
// the test and again for the call.
const MediaCalls *calls()
{
    return PlugIn::tableOf<MediaCalls>(MediaCalls::plugIn, MediaCalls::entry);
}

} // namespace

std::optional<QHash<QString, QString>> MediaFile::tags(const FileUrl &url, std::chrono::steady_clock::duration limit)
{
    return calls() ? calls()->tags(url, limit) : std::nullopt;
}

double VideoFile::storedPixels(const FileUrl &url)
{
    return calls() ? calls()->storedPixels(url) : 0;
}

QList<std::optional<VideoFrames::Frame>> VideoFrames::decode(const FileUrl &url, const Request &request)
{
    if (calls())
        return calls()->decode(url, request);
    // One empty entry for each requested time, so the result still matches the times by index:
    // three times give three empty frames.
    return QList<std::optional<Frame>>(request.times.size());
}

QCoro::Task<std::optional<double>> MediaDuration::load(FileUrl url)
{
    if (!calls())
        co_return std::nullopt;
    // The task is awaited here, and the URL, this coroutine's own copy, is moved on rather than
    // copied again.
    co_return co_await calls()->duration(std::move(url));
}

QCoro::Task<std::optional<Soundscape>> SoundReader::listen(FileUrl to, std::optional<double> duration)
{
    if (!calls())
        co_return std::nullopt;
    co_return co_await calls()->listen(std::move(to), duration);
}

QCoro::Task<std::optional<SpeechReader::Transcript>>
SpeechReader::segments(FileUrl of, double longest, std::optional<double> firstSeconds, OperationContext context)
{
    if (!calls())
        co_return std::nullopt;
    co_return co_await calls()->segments(std::move(of), longest, firstSeconds, std::move(context));
}

QCoro::Task<bool> SpeechReader::unclear(FileUrl url, double firstSeconds)
{
    if (!calls())
        co_return false;
    co_return co_await calls()->unclear(std::move(url), firstSeconds);
}

QCoro::Task<FileContent> VideoReader::read(FileFacts facts, PictureServices services)
{
    // Thrown inside a coroutine, so it reaches the caller when the task is awaited.
    if (!calls())
        throw NoDuration("FFmpeg could not open " + facts.url.path().toStdString() + ": the media plug-in is missing");
    co_return co_await calls()->read(std::move(facts), std::move(services));
}

QCoro::Task<FileContent> VideoReader::unopenable(FileFacts facts, PictureServices services)
{
    if (calls())
        co_return co_await calls()->unopenable(std::move(facts), std::move(services));
    // Only the flag is set; `facts` and `services` go unused on this path.
    FileContent content;
    content.unopenable = true;
    co_return content;
}

QCoro::Task<QList<QImage>> VideoReader::frames(FileUrl of, QList<double> at, int longestSide)
{
    // An empty list whatever the number of times asked for, unlike decode(): callers can't index
    // it by time.
    if (!calls())
        co_return QList<QImage>();
    co_return co_await calls()->frames(std::move(of), std::move(at), longestSide);
}

QCoro::Task<QList<SpeechLanguages::Language>> SpeechLanguages::all()
{
    if (!calls())
        co_return QList<Language>();
    co_return co_await calls()->languages();
}

QCoro::Task<> SpeechLanguages::download(QString locale, std::function<void(double)> progress)
{
    // Thrown before `progress` has been called at all.
    if (!calls())
        throw Unavailable("Speech languages come from your package manager.");
    co_await calls()->download(std::move(locale), std::move(progress));
}

std::unique_ptr<FilmWriter> FilmWriter::open(const QString &path, const Settings &settings)
{
    // Not a coroutine, so this is thrown straight from the call, and a null writer never stands
    // for the missing plug-in.
    if (!calls())
        throw std::runtime_error("The film could not be written: the media plug-in is missing.");
    return calls()->openFilm(path, settings);
}

} // namespace pellam
