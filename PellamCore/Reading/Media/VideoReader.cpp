// Video reading: the summary through FFmpeg, five readings at once merged into one record, and the record of a video
// that can't be opened.
#include "Reading/Media/VideoReader.h"

#include "Async/Async.h"
#include "Async/Stopwatch.h"
#include "Platform/ThumbnailCache.h"
#include "Platform/VideoFile.h"
#include "Platform/VideoFrames.h"
#include "Reading/Media/SoundReader.h"
#include "Reading/Media/VideoLooking.h"
#include "Reading/Media/VideoRecord.h"
#include "Reading/Pictures/Capture.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::VideoReader {
namespace {

QCoro::Task<std::optional<Soundscape>> sounds(FileUrl url, double seconds, bool hasSound)
{
    if (!hasSound)
        co_return std::nullopt;
    co_return co_await Stopwatch::time(u"video: sounds"_s,
                                       [url, seconds] { return SoundReader::listen(url, seconds); });
}

} // namespace

// Reading a video:
//  1. The summary (playing time, picture shape, sound) decides whether there is anything to read.
//  2. The five readings start at once, each opening the file on its own, and are awaited in a fixed order.
//  3. Each fills only its own fields, so one that finds nothing leaves the others' results whole.
QCoro::Task<FileContent> read(FileFacts facts, PictureServices services)
{
    const FileUrl url = facts.url;
    const std::optional<VideoFile::Summary> summary = co_await onParserPool([url] { return VideoFile::summary(url); });
    if (!summary)
        throw NoDuration("FFmpeg could not open " + url.path().toStdString());
    FileContent content;
    const double seconds = summary->seconds.value_or(0);
    if (!std::isfinite(seconds) || seconds <= 0)
        co_return content;
    content.duration = seconds;
    content.pictureSize = summary->pictureSize;

    auto capture = Capture::video(url);
    auto record = Stopwatch::time(u"video: its own record"_s, [url] { return readRecord(url); });
    auto subtitleText = Stopwatch::time(u"video: subtitles"_s, [url] { return subtitles(url); });
    auto looks = Stopwatch::time(u"video: frames and looking"_s,
                                 [url, seconds, services] { return look(url, seconds, services); });
    auto heard = sounds(url, seconds, summary->hasSound);

    const Capture::Answer taken = co_await capture;
    content.taken = taken.taken;
    content.latitude = taken.latitude;
    content.longitude = taken.longitude;
    const FileContent own = co_await record;
    content.documentTitle = own.documentTitle;
    content.note = own.note;
    content.artist = own.artist;
    content.camera = own.camera;
    content.software = own.software;
    content.chapters = own.chapters;
    content.subtitles = co_await subtitleText;
    const FileContent seen = co_await looks;
    content.stillness = seen.stillness;
    content.goodFrames = seen.goodFrames;
    content.wordsMissed = seen.wordsMissed;
    content.text = seen.text;
    content.imageLabels = seen.imageLabels;
    content.faceCount = seen.faceCount;
    content.largestFace = seen.largestFace;
    content.sounds = co_await heard;
    co_return content;
}

QCoro::Task<FileContent> unopenable(FileFacts facts, PictureServices services)
{
    FileContent content;
    content.unopenable = true;
    const QImage thumbnail = co_await onPool([url = facts.url] { return ThumbnailCache::cached(url); });
    if (thumbnail.isNull())
        co_return content;
    const FrameLook seen = co_await lookClosely(thumbnail, true, services);
    content.text = seen.lines.value_or(QStringList()).join(u'\n');
    content.imageLabels = seen.labels;
    content.faceCount = int(seen.faces.size());
    for (const double face : seen.faces)
        content.largestFace = std::max(content.largestFace, face);
    co_return content;
}

QCoro::Task<QList<QImage>> frames(FileUrl of, QList<double> at, int longestSide)
{
    const VideoFrames::Request request{.times = std::move(at), .longestSide = longestSide};
    co_return co_await onParserPool([of = std::move(of), request] {
        QList<QImage> pictures;
        for (const std::optional<VideoFrames::Frame> &frame : VideoFrames::decode(of, request)) {
            if (frame)
                pictures.append(frame->image);
        }
        return pictures;
    });
}

} // namespace pellam::VideoReader
