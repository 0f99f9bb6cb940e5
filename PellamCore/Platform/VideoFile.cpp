// Video summaries, tags and chapters through libavformat.
#include "Platform/VideoFile.h"

#include "Platform/MediaFile.h"

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
}

namespace pellam::VideoFile {
namespace {

// Reads facts a container already holds, without decoding a picture. summary(), record() and
// storedPixels() fix their deadline before they open the file, so the opening counts against it,
// and a file that doesn't open gives an empty answer or 0. Results are copied into Qt's own types,
// since FFmpeg's strings go with the context. videoTrack() chooses the track whose turn and shape
// uprightTurn() and storedShape() then work out.
QHash<QString, QString> entries(const AVDictionary *dictionary)
{
    QHash<QString, QString> found;
    const AVDictionaryEntry *entry = nullptr;
    // Handing the last entry back resumes the search after it. A key met twice keeps its later
    // value, as insert() replaces.
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        found.insert(QString::fromUtf8(entry->key), QString::fromUtf8(entry->value));
    return found;
}

// The values of every "title" tag of a chapter, in the dictionary's order.
QStringList titles(const AVDictionary *dictionary)
{
    QStringList found;
    const AVDictionaryEntry *entry = nullptr;
    // Without flags the key must match in full but in any letter case, so "Title" counts too.
    while ((entry = av_dict_get(dictionary, "title", entry, 0)))
        found.append(QString::fromUtf8(entry->value));
    return found;
}

bool hasSound(const AVFormatContext &context)
{
    for (unsigned index = 0; index < context.nb_streams; ++index) {
        if (context.streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return true;
    }
    return false;
}

} // namespace

std::optional<Summary> summary(const FileUrl &url)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const MediaFile::Context context = MediaFile::open(url, deadline, true);
    if (!context)
        return std::nullopt;
    Summary found;
    // The duration is in microseconds: 90,500,000 gives 90.5 seconds.
    if (context->duration != AV_NOPTS_VALUE)
        found.seconds = double(context->duration) / AV_TIME_BASE;
    if (const int index = videoTrack(*context); index >= 0) {
        const AVStream &stream = *context->streams[index];
        const QSizeF shape = storedShape(*stream.codecpar);
        // A turn of 90 or 270 degrees swaps the sides: 1920 × 1080 becomes 1080 × 1920.
        found.pictureSize = uprightTurn(stream) % 180 == 0 ? shape : shape.transposed();
    }
    found.hasSound = hasSound(*context);
    return found;
}

std::optional<Record> record(const FileUrl &url)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const MediaFile::Context context = MediaFile::open(url, deadline, false);
    if (!context)
        return std::nullopt;
    Record found{.tags = entries(context->metadata)};
    for (unsigned index = 0; index < context->nb_chapters; ++index)
        found.chapters.append(titles(context->chapters[index]->metadata));
    return found;
}

double storedPixels(const FileUrl &url)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const MediaFile::Context context = MediaFile::open(url, deadline, true);
    const int index = context ? videoTrack(*context) : -1;
    if (index < 0)
        return 0;
    const AVCodecParameters &parameters = *context->streams[index]->codecpar;
    // Multiplied as doubles, because the product of two large int sides could overflow.
    return std::abs(double(parameters.width) * double(parameters.height));
}

int videoTrack(const AVFormatContext &context)
{
    for (unsigned index = 0; index < context.nb_streams; ++index) {
        const AVStream &stream = *context.streams[index];
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
            return int(index);
    }
    return -1;
}

int uprightTurn(const AVStream &stream)
{
    const uint8_t *matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    // A matrix that can't be inverted gives NaN, which lround() can't turn into a usable number.
    if (!std::isfinite(counterClockwise))
        return 0;
    const long quarters = std::lround(-counterClockwise / 90.0);
    // C++ keeps the sign of a remainder, hence the added 4: 90 degrees counter-clockwise is -1
    // quarter, then 3, so 270 clockwise.
    return int(((quarters % 4) + 4) % 4 * 90);
}

QSizeF storedShape(const AVCodecParameters &parameters)
{
    double width = parameters.width;
    // Pixels of 4:3 widen 1440 × 1080 to 1920 × 1080; an unknown ratio has a zero numerator and
    // leaves the width alone.
    if (parameters.sample_aspect_ratio.num > 0 && parameters.sample_aspect_ratio.den > 0)
        width *= av_q2d(parameters.sample_aspect_ratio);
    return {width, double(parameters.height)};
}

} // namespace pellam::VideoFile
