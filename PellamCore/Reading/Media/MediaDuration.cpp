// Media durations through libavformat, with bounded probing and the format context held by RAII.
#include "Reading/Media/MediaDuration.h"

#include "Async/Async.h"

#include <cmath>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace pellam::MediaDuration {
namespace {

// How much the demuxers may read and decode to find the streams and their length.
constexpr int64_t probeBytes = 5 * 1024 * 1024;
constexpr int64_t analyzeMicroseconds = 5 * AV_TIME_BASE;

struct ContextClose
{
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
using Context = std::unique_ptr<AVFormatContext, ContextClose>;

// FFmpeg replaces the dictionary it is given with the options it didn't use; this holds whichever is current.
struct Options
{
    Options() = default;
    Options(const Options &) = delete;
    Options &operator=(const Options &) = delete;
    ~Options() { av_dict_free(&dictionary); }

    AVDictionary *dictionary = nullptr;
};

int pastDeadline(void *deadline)
{
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point *>(deadline) ? 1 : 0;
}

// The format context of a local file, streams found; nothing when FFmpeg can't make sense of it in time.
Context open(const FileUrl &url, std::chrono::steady_clock::time_point &deadline)
{
    AVFormatContext *allocated = avformat_alloc_context();
    if (!allocated)
        return nullptr;
    allocated->probesize = probeBytes;
    allocated->max_analyze_duration = analyzeMicroseconds;
    allocated->interrupt_callback = {&pastDeadline, &deadline};
    // The "file:" prefix and the protocol list keep a name such as "http:x" or a playlist inside the file from
    // reaching anything but local files.
    Options options;
    av_dict_set(&options.dictionary, "protocol_whitelist", "file", 0);
    const QByteArray location = "file:" + url.nativePath();
    // On failure avformat_open_input frees the context itself.
    if (avformat_open_input(&allocated, location.constData(), nullptr, &options.dictionary) < 0)
        return nullptr;
    Context context(allocated);
    if (avformat_find_stream_info(context.get(), nullptr) < 0)
        return nullptr;
    return context;
}

std::optional<double> seconds(const AVFormatContext &context)
{
    if (context.duration == AV_NOPTS_VALUE)
        return std::nullopt;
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
    if (url.isEmpty())
        return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + limit;
    const Context context = open(url, deadline);
    if (!context || !hasMedia(*context))
        return std::nullopt;
    return seconds(*context);
}

QCoro::Task<std::optional<double>> load(FileUrl url)
{
    co_return co_await onParserPool([url] { return read(url); });
}

} // namespace pellam::MediaDuration
