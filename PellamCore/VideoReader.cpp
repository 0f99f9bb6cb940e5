// Video reading: the duration through FFmpeg, the fallback record for videos that can't be opened.
#include "VideoReader.h"

#include "MediaDuration.h"

namespace pellam::VideoReader {

QCoro::Task<FileContent> read(FileFacts facts)
{
    // Named, not awaited in place: GCC 12 destroys temporaries inside a co_await operand twice.
    auto loading = MediaDuration::load(facts.url);
    const std::optional<double> duration = co_await loading;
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
