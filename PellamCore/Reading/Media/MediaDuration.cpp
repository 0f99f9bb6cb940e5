// Media durations through libavformat.
#include "Reading/Media/MediaDuration.h"

#include "Async/Async.h"
#include "Platform/MediaFile.h"

#include <cmath>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

namespace pellam::MediaDuration {
namespace {

std::optional<double> seconds(const AVFormatContext &context)
{
    // FFmpeg uses this marker when it knows no duration. It has to be ruled out before the
    // division, which would treat it as a real count.
    if (context.duration == AV_NOPTS_VALUE)
        return std::nullopt;
    // The container's duration counts microseconds, so 90500000 becomes 90.5. Converting to double
    // before dividing keeps the fraction.
    const double seconds = double(context.duration) / AV_TIME_BASE;
    if (!std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    return seconds;
}

bool hasMedia(const AVFormatContext &context)
{
    for (unsigned index = 0; index < context.nb_streams; ++index) {
        const AVMediaType type = context.streams[index]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO)
            return true;
    }
    return false;
}

} // namespace

std::optional<double> read(const FileUrl &url)
{
    // The deadline is fixed before opening, so opening and probing share one allowance instead of
    // getting ten seconds each.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const MediaFile::Context context = MediaFile::open(url, deadline, true);
    if (!context || !hasMedia(*context))
        return std::nullopt;
    return seconds(*context);
}

QCoro::Task<std::optional<double>> load(FileUrl url)
{
    // The lambda holds its own copy of the address, so the pool's work doesn't depend on the
    // caller's.
    co_return co_await onParserPool([url] { return read(url); });
}

} // namespace pellam::MediaDuration
