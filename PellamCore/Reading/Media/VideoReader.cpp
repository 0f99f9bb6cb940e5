// Video reading: the duration through FFmpeg, the fallback record for videos that can't be opened.
#include "Reading/Media/VideoReader.h"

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

} // namespace pellam::VideoReader
