// Seeking and decoding video pictures through libavformat, libavcodec and libswscale.
#include "Platform/VideoFrames.h"

#include "Platform/MediaFile.h"
#include "Platform/VideoFile.h"

#include <QTransform>

#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace pellam::VideoFrames {
namespace {

// Finds and converts one picture for each requested time, all from a single opening of the file.
// decode() builds one Track and hands it to frameAt() for each time in turn; frameAt() seeks back
// to a point where decoding can start, then pulls pictures forward until one fits. Since the Track
// is shared, that seek must come first: it clears what the previous time left in the decoder.
// Pictures are scaled as stored and turned upright last. One deadline covers the opening and all
// times, so answers found before it passes are kept.
struct CodecFree
{
    // This clears only the parameter, a copy of the pointer that the unique_ptr gives up itself.
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
    void operator()(SwsContext *scaler) const { sws_freeContext(scaler); }
};

// The stored picture's size as shown, before any turn, fitted into a square of `longestSide` without enlarging.
QSize shownSize(const AVCodecParameters &parameters, int longestSide)
{
    const QSizeF shape = VideoFile::storedShape(parameters);
    // For a longest side of 1280, 3840 × 2160 shrinks by a third to 1280 × 720, while 640 × 480
    // keeps its size.
    const double scale = std::min(1.0, double(longestSide) / std::max(shape.width(), shape.height()));
    // At least 1, as a very flat picture would round to a side of 0 and give a null image.
    return {std::max(1, int(std::lround(shape.width() * scale))),
            std::max(1, int(std::lround(shape.height() * scale)))};
}

// One open video track and its decoder, read forward from the last seek.
class Track
{
public:
    Track(AVFormatContext &context, int index) : m_context(context), m_stream(*context.streams[index]) {}

    // Must succeed before seek() or next(), which use the decoder unchecked. The packet and frame
    // allocated with the object are checked here too.
    bool open()
    {
        const AVCodec *codec = avcodec_find_decoder(m_stream.codecpar->codec_id);
        if (!codec || !m_packet || !m_frame)
            return false;
        m_decoder.reset(avcodec_alloc_context3(codec));
        if (!m_decoder || avcodec_parameters_to_context(m_decoder.get(), m_stream.codecpar) < 0)
            return false;
        // Takes effect only when set before avcodec_open2().
        m_decoder->thread_count = 1;
        return avcodec_open2(m_decoder.get(), codec, nullptr) >= 0;
    }

    // Counts from the track's own start: with a time base of 1/90000 and a start of 9000,
    // timestamp 99000 is 1.1 - 0.1 = 1 second.
    double secondsOf(int64_t timestamp) const { return double(timestamp) * av_q2d(m_stream.time_base) - start(); }

    bool seek(double seconds)
    {
        // The reverse of secondsOf(), rounded down so that the target never lies past the wanted
        // time.
        const auto timestamp = int64_t(std::floor((seconds + start()) / av_q2d(m_stream.time_base)));
        // Backward, to a key frame at or before the target: later pictures may build on it, so
        // next() usually yields some earlier than asked for.
        if (av_seek_frame(&m_context, m_stream.index, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // Drops pictures buffered from the old position and lets a drained decoder take packets
        // again.
        avcodec_flush_buffers(m_decoder.get());
        m_draining = false;
        return true;
    }

    // The next decoded picture, or null at the end of the track or on a failure.
    AVFrame *next()
    {
        // Asks for a picture first and feeds a packet only when the decoder wants more, as one
        // packet may yield no picture or several.
        while (true) {
            const int status = avcodec_receive_frame(m_decoder.get(), m_frame.get());
            if (status >= 0)
                return m_frame.get();
            if (status != AVERROR(EAGAIN) || m_draining)
                return nullptr;
            if (av_read_frame(&m_context, m_packet.get()) < 0) {
                // Decoders hold pictures back to reorder them. The null packet makes this one
                // release the rest, and the flag keeps it from being sent twice.
                m_draining = true;
                avcodec_send_packet(m_decoder.get(), nullptr);
                continue;
            }
            if (m_packet->stream_index == m_stream.index)
                avcodec_send_packet(m_decoder.get(), m_packet.get()); // a damaged packet is passed over
            // The same packet is filled again on the next round, so its data must be released
            // first, whichever track it belonged to.
            av_packet_unref(m_packet.get());
        }
    }

    // The picture of `frame` at `size`, in 32-bit RGB; null when it can't be converted.
    QImage picture(const AVFrame &frame, QSize size)
    {
        // The call either reuses the old scaler or frees it and makes another, so ownership is
        // released to it first; otherwise the old one could be freed twice. Pictures that change
        // size or format midway get a fitting scaler.
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                            size.width(), size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr,
                                            nullptr, nullptr));
        QImage image(size, QImage::Format_RGB32);
        if (!m_scaler || image.isNull())
            return {};
        uint8_t *planes[] = {image.bits()};
        const int strides[] = {int(image.bytesPerLine())};
        sws_scale(m_scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
        return image;
    }

private:
    double start() const
    {
        return m_stream.start_time == AV_NOPTS_VALUE ? 0 : double(m_stream.start_time) * av_q2d(m_stream.time_base);
    }

    // Both are borrowed: the context must outlive the Track.
    AVFormatContext &m_context;
    AVStream &m_stream;
    std::unique_ptr<AVCodecContext, CodecFree> m_decoder;
    std::unique_ptr<AVFrame, CodecFree> m_frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, CodecFree> m_packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, CodecFree> m_scaler;
    bool m_draining = false;
};

double frameSeconds(const Track &track, const AVFrame &frame)
{
    // A picture without any timestamp counts as lying at the start.
    const int64_t timestamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return timestamp == AV_NOPTS_VALUE ? 0 : track.secondsOf(timestamp);
}

// The picture shown at `seconds`: with a tolerance the first one decoded that lies within it, else the last one
// that starts at or before the time; the first one for a time before every picture, the last one for a time after.
std::optional<Frame> frameAt(Track &track, double seconds, const Request &request, QSize size,
                             const std::chrono::steady_clock::time_point &deadline)
{
    if (!track.seek(seconds))
        return std::nullopt;
    const std::unique_ptr<AVFrame, CodecFree> kept(av_frame_alloc());
    // Empty until `kept` holds a picture.
    std::optional<double> keptTime;
    while (const AVFrame *frame = track.next()) {
        // Past the deadline even a picture already kept is given up.
        if (!kept || std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        const double time = frameSeconds(track, *frame);
        // With a tolerance of 0.5, a request for 10 seconds accepts a picture at 9.6 without
        // decoding on to 10.
        const bool within = request.tolerance > 0 && time >= seconds - request.tolerance;
        // The microsecond absorbs rounding, so a picture at the requested time isn't taken for a
        // later one.
        const bool after = time > seconds + 1e-6;
        if (within || (after && !keptTime))
            return Frame{track.picture(*frame, size), time};
        if (after)
            break;
        // next() reuses its frame, so the candidate needs its own reference, and av_frame_ref()
        // needs an empty target. Only the chosen picture is converted.
        av_frame_unref(kept.get());
        if (av_frame_ref(kept.get(), frame) < 0)
            return std::nullopt;
        keptTime = time;
    }
    if (!keptTime)
        return std::nullopt;
    // With pictures at 0.96, 1.00 and 1.04, a request for 1.02 ends here with 1.00; the end of the
    // track leads here too.
    return Frame{track.picture(*kept, size), *keptTime};
}

} // namespace

QList<std::optional<Frame>> decode(const FileUrl &url, const Request &request)
{
    // Filled with empty answers at once, so every early return still has one per time.
    QList<std::optional<Frame>> answers(request.times.size());
    const auto deadline = std::chrono::steady_clock::now() + request.limit;
    const MediaFile::Context context = MediaFile::open(url, deadline, true);
    const int index = context ? VideoFile::videoTrack(*context) : -1;
    if (index < 0)
        return answers;
    Track track(*context, index);
    if (!track.open())
        return answers;
    const AVStream &stream = *context->streams[index];
    const QSize size = shownSize(*stream.codecpar, request.longestSide);
    const int turn = VideoFile::uprightTurn(stream);
    // An unknown length refuses no time.
    const double length = context->duration == AV_NOPTS_VALUE ? INFINITY : double(context->duration) / AV_TIME_BASE;
    for (qsizetype position = 0; position < request.times.size(); ++position) {
        const double seconds = request.times[position];
        // Written as a negation so that NaN is skipped as well; a time equal to the length is
        // already past the end.
        if (!(seconds >= 0 && seconds < length) || std::chrono::steady_clock::now() > deadline)
            continue;
        std::optional<Frame> frame = frameAt(track, seconds, request, size, deadline);
        if (frame && !frame->image.isNull()) {
            // The turn is in quarters, so it only swaps the sides and the longest stays within the
            // limit.
            if (turn != 0)
                frame->image = frame->image.transformed(QTransform().rotate(turn));
            answers[position] = std::move(frame);
        }
    }
    return answers;
}

} // namespace pellam::VideoFrames
