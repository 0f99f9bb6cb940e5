// Subtitle samples through libavformat, and text subtitles decoded through libavcodec.
#include "Platform/SubtitleTrack.h"

#include "Platform/MediaFile.h"

#include <QRegularExpression>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace Qt::Literals::StringLiterals;

namespace pellam::SubtitleTrack {
namespace {

constexpr std::chrono::seconds limit{10};
// An ASS event as libavcodec gives it has eight comma-separated fields ahead of its text, which
// may hold commas of its own.
constexpr int assFieldsBeforeText = 8;

// The libav functions take the address of a pointer and null it; here that is only the parameter's
// copy.
struct Free
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

// The index of the first subtitle stream, or -1 when there is none; later subtitle streams are
// ignored.
int subtitleTrack(const AVFormatContext &context)
{
    for (unsigned index = 0; index < context.nb_streams; ++index) {
        if (context.streams[index]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE)
            return int(index);
    }
    return -1;
}

// Samples in the ISO WebVTT form start with one of its boxes.
bool isBoxed(const AVPacket &packet)
{
    // A box header is a four-byte size and a four-byte type, so a shorter packet has no type to
    // read.
    if (packet.size < 8)
        return false;
    const QByteArray type(reinterpret_cast<const char *>(packet.data) + 4, 4);
    return type == "vttc" || type == "vtte" || type == "vtta";
}

// A decoder for text formats other than 3GPP timed text; none for picture formats or when it can't be opened.
std::unique_ptr<AVCodecContext, Free> textDecoder(const AVStream &stream)
{
    if (stream.codecpar->codec_id == AV_CODEC_ID_MOV_TEXT)
        return nullptr;
    // The descriptor tells text from picture formats, and is null for a codec id libavcodec
    // doesn't know.
    const AVCodecDescriptor *descriptor = avcodec_descriptor_get(stream.codecpar->codec_id);
    const AVCodec *codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!descriptor || !(descriptor->props & AV_CODEC_PROP_TEXT_SUB) || !codec)
        return nullptr;
    std::unique_ptr<AVCodecContext, Free> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0)
        return nullptr;
    // Packet times count in the stream's units, which the decoder has to know before it is opened.
    decoder->pkt_timebase = stream.time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

QString decoded(AVCodecContext &decoder, AVPacket &packet)
{
    AVSubtitle subtitle{};
    int got = 0;
    if (avcodec_decode_subtitle2(&decoder, &subtitle, &got, &packet) < 0 || !got)
        return {};
    QStringList texts;
    for (unsigned index = 0; index < subtitle.num_rects; ++index) {
        const AVSubtitleRect &rect = *subtitle.rects[index];
        if (rect.type == SUBTITLE_ASS && rect.ass)
            texts.append(assText(QString::fromUtf8(rect.ass)));
        else if (rect.type == SUBTITLE_TEXT && rect.text)
            texts.append(QString::fromUtf8(rect.text).simplified());
    }
    // Frees the rectangles and their strings; the texts are copies by now.
    avsubtitle_free(&subtitle);
    // A null QString equals an empty one, so rectangles without text leave no stray spaces in the
    // join.
    texts.removeAll(QString());
    return texts.join(u' ');
}

} // namespace

// True means a subtitle track was found and its reading begun, even when it held no samples or
// `take` stopped it by returning false.
bool read(const FileUrl &url, const std::function<bool(const Sample &)> &take)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const MediaFile::Context context = MediaFile::open(url, deadline, true);
    const int index = context ? subtitleTrack(*context) : -1;
    if (index < 0)
        return false;
    for (unsigned other = 0; other < context->nb_streams; ++other) {
        if (int(other) != index)
            context->streams[other]->discard = AVDISCARD_ALL;
    }
    // No decoder is no failure: samples then carry their bytes alone.
    const std::unique_ptr<AVCodecContext, Free> decoder = textDecoder(*context->streams[index]);
    const std::unique_ptr<AVPacket, Free> packet(av_packet_alloc());
    if (!packet)
        return false;
    bool going = true;
    while (going && av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            // The bytes are copied because the packet is released before the next read.
            Sample sample{QByteArray(reinterpret_cast<const char *>(packet->data), packet->size), std::nullopt};
            // Once decoding is tried the text is set, if only to an empty string; otherwise it
            // stays nullopt.
            if (decoder && !isBoxed(*packet))
                sample.text = decoded(*decoder, *packet);
            going = take(sample);
        }
        av_packet_unref(packet.get());
    }
    return true;
}

QString assText(const QString &event)
{
    static const QRegularExpression overrides(u"\\{[^}]*\\}"_s);
    static const QRegularExpression breaks(uR"(\\[Nnh])"_s);
    // Takes everything from the ninth field on: "0,0,Default,,0,0,0,,{\i1}Yes,\Nno" leaves
    // "{\i1}Yes,\Nno", and the steps below make it "Yes, no".
    QString text = event.section(u',', assFieldsBeforeText);
    text.remove(overrides);
    text.replace(breaks, u" "_s);
    return text.simplified();
}

} // namespace pellam::SubtitleTrack
