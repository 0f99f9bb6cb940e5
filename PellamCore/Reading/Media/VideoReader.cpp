// Video reading: the duration through FFmpeg, the fallback record for videos that can't be opened.
#include "Reading/Media/VideoReader.h"

#include "Async/Async.h"
#include "Platform/VideoFrames.h"
#include "Reading/Media/MediaDuration.h"

namespace pellam::VideoReader {

QCoro::Task<FileContent> read(FileFacts facts)
{
    const std::optional<double> duration = co_await MediaDuration::load(facts.url);
    if (!duration)
        throw NoDuration("no usable duration in " + facts.url.path().toStdString());
    FileContent content;
    content.duration = duration;
    co_return content;
}

QCoro::Task<FileContent> unopenable(FileFacts /*facts*/)
{
    FileContent content;
    content.unopenable = true;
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
