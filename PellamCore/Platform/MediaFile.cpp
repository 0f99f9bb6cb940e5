// Opening media files through libavformat with bounded probing, and reading their container tags.
#include "Platform/MediaFile.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace pellam::MediaFile {
namespace {

// How much the demuxers may read and decode to find the streams.
constexpr int64_t probeBytes = 5 * 1024 * 1024;
constexpr int64_t analyzeMicroseconds = 5 * AV_TIME_BASE;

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
    const auto *until = static_cast<const std::chrono::steady_clock::time_point *>(deadline);
    return std::chrono::steady_clock::now() > *until ? 1 : 0;
}

} // namespace

void ContextClose::operator()(AVFormatContext *context) const
{
    avformat_close_input(&context);
}

Context open(const FileUrl &url, const std::chrono::steady_clock::time_point &deadline, bool findStreams)
{
    if (url.isEmpty())
        return nullptr;
    AVFormatContext *allocated = avformat_alloc_context();
    if (!allocated)
        return nullptr;
    allocated->probesize = probeBytes;
    allocated->max_analyze_duration = analyzeMicroseconds;
    allocated->interrupt_callback = {&pastDeadline, const_cast<void *>(static_cast<const void *>(&deadline))};
    // The "file:" prefix and the protocol list keep a name such as "http:x" or a playlist inside the file from
    // reaching anything but local files.
    Options options;
    av_dict_set(&options.dictionary, "protocol_whitelist", "file", 0);
    const QByteArray location = "file:" + url.nativePath();
    // On failure avformat_open_input frees the context itself.
    if (avformat_open_input(&allocated, location.constData(), nullptr, &options.dictionary) < 0)
        return nullptr;
    Context context(allocated);
    if (findStreams && avformat_find_stream_info(context.get(), nullptr) < 0)
        return nullptr;
    return context;
}

std::optional<QHash<QString, QString>> tags(const FileUrl &url, std::chrono::steady_clock::duration limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const Context context = open(url, deadline, false);
    if (!context)
        return std::nullopt;
    QHash<QString, QString> found;
    const AVDictionaryEntry *entry = nullptr;
    while ((entry = av_dict_get(context->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
        found.insert(QString::fromUtf8(entry->key), QString::fromUtf8(entry->value));
    return found;
}

} // namespace pellam::MediaFile
