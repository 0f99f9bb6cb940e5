// Decoding an audio stream with libavcodec and resampling it to mono floats with libswresample.
//
// Decoding is pull-driven: read() takes converted frames from `pending`, and fill() refills it by receiving frames
// from the decoder, feeding it packets as it asks, and draining decoder and resampler once the file ends. After a
// seek the demuxer lands at or before the wanted time; the frames before it are dropped by their time stamps.
#include "Platform/AudioFile.h"

#include "Foundation/Logging.h"
#include "Platform/MediaFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace pellam {
namespace {

struct CodecFree
{
    void operator()(AVCodecContext *codec) const { avcodec_free_context(&codec); }
};
struct ResamplerFree
{
    void operator()(SwrContext *resampler) const { swr_free(&resampler); }
};
struct PacketFree
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameFree
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};

std::unique_ptr<AVCodecContext, CodecFree> openDecoder(const AVStream &stream)
{
    const AVCodec *decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!decoder)
        return nullptr;
    std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0)
        return nullptr;
    codec->pkt_timebase = stream.time_base;
    // Sound decoders are cheap: one thread keeps the parser pool's threads to one core each.
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return nullptr;
    return codec;
}

// The layout, format and rate a resampler was made for.
struct ResamplerInput
{
    AVChannelLayout layout{};
    int format = AV_SAMPLE_FMT_NONE;
    int rate = 0;

    ResamplerInput() = default;
    ResamplerInput(const ResamplerInput &) = delete;
    ResamplerInput &operator=(const ResamplerInput &) = delete;
    ~ResamplerInput() { av_channel_layout_uninit(&layout); }

    void take(const AVFrame &frame)
    {
        av_channel_layout_copy(&layout, &frame.ch_layout);
        format = frame.format;
        rate = frame.sample_rate;
    }
    bool fits(const AVFrame &frame) const
    {
        return frame.format == format && frame.sample_rate == rate &&
               av_channel_layout_compare(&layout, &frame.ch_layout) == 0;
    }
};

} // namespace

struct AudioFile::State
{
    // Declared before `format`, whose interrupt callback reads it, so it outlives it.
    std::chrono::steady_clock::time_point deadline;
    MediaFile::Context format;
    int streamIndex = -1;
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    std::unique_ptr<SwrContext, ResamplerFree> resampler;
    ResamplerInput resamplerInput;
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
    int rate = 0;
    qint64 length = 0;
    qint64 position = 0;
    std::vector<float> pending;
    size_t pendingStart = 0;
    std::optional<qint64> seekingTo; // after a seek: the frame the next delivered sample must belong to
    bool inputEnded = false;         // the demuxer has no more packets; the decoder was told so
    bool drained = false;            // decoder and resampler have given everything

    const AVStream &stream() const { return *format->streams[streamIndex]; }
    size_t pendingCount() const { return pending.size() - pendingStart; }

    bool makeResampler(const AVFrame &decoded);
    bool convert(const AVFrame *decoded);
    void dropBeforeSeekTarget(const AVFrame &decoded, size_t firstNew);
    enum class Step { converted, wantsInput, failed };
    // Takes one frame from the decoder (or its end) into `pending`.
    Step receive();
    // Hands the decoder the next packet of the stream, or the end of the input.
    bool sendPacket();
    // Decodes until something is pending, the sound ends or decoding fails (false).
    bool fill();
};

bool AudioFile::State::makeResampler(const AVFrame &decoded)
{
    AVChannelLayout input{};
    if (av_channel_layout_check(&decoded.ch_layout) && decoded.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_copy(&input, &decoded.ch_layout);
    else
        av_channel_layout_default(&input, std::max(decoded.ch_layout.nb_channels, 1));
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *made = nullptr;
    const int status = swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_FLT, rate, &input,
                                           AVSampleFormat(decoded.format), decoded.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    resampler.reset(made);
    resamplerInput.take(decoded);
    return status >= 0 && swr_init(made) >= 0;
}

// Appends the converted frames of `decoded`, or the resampler's remainder when it is null.
bool AudioFile::State::convert(const AVFrame *decoded)
{
    // A stream may change its channels, format or rate from one frame to the next (recordings joined end to end): the
    // old resampler gives what it holds and a new one takes over, since it would read the frame's planes as its own.
    if (decoded && resampler && !resamplerInput.fits(*decoded)) {
        if (!convert(nullptr))
            return false;
        resampler.reset();
    }
    if (decoded && !resampler && !makeResampler(*decoded))
        return false;
    if (!resampler)
        return true;
    const int inputFrames = decoded ? decoded->nb_samples : 0;
    const int room = swr_get_out_samples(resampler.get(), inputFrames);
    if (room < 0)
        return false;
    const size_t firstNew = pending.size();
    pending.resize(firstNew + size_t(room));
    uint8_t *output = reinterpret_cast<uint8_t *>(pending.data() + firstNew);
    const int made = swr_convert(resampler.get(), &output, room,
                                 decoded ? const_cast<const uint8_t **>(decoded->extended_data) : nullptr, inputFrames);
    if (made < 0)
        return false;
    pending.resize(firstNew + size_t(made));
    if (decoded && seekingTo)
        dropBeforeSeekTarget(*decoded, firstNew);
    return true;
}

void AudioFile::State::dropBeforeSeekTarget(const AVFrame &decoded, size_t firstNew)
{
    const size_t made = pending.size() - firstNew;
    if (decoded.best_effort_timestamp == AV_NOPTS_VALUE) {
        seekingTo.reset();
        return;
    }
    const AVStream &audio = stream();
    const int64_t start = audio.start_time == AV_NOPTS_VALUE ? 0 : audio.start_time;
    const double seconds = double(decoded.best_effort_timestamp - start) * av_q2d(audio.time_base);
    const qint64 first = qint64(std::llround(seconds * rate));
    const qint64 drop = std::clamp<qint64>(*seekingTo - first, 0, qint64(made));
    pending.erase(pending.begin() + qint64(firstNew), pending.begin() + qint64(firstNew) + drop);
    if (size_t(drop) < made)
        seekingTo.reset();
}

AudioFile::State::Step AudioFile::State::receive()
{
    const int status = avcodec_receive_frame(codec.get(), frame.get());
    if (status == AVERROR(EAGAIN))
        return Step::wantsInput;
    if (status == AVERROR_EOF) {
        drained = true;
        return convert(nullptr) ? Step::converted : Step::failed;
    }
    if (status < 0)
        return Step::failed;
    const bool converted = convert(frame.get());
    av_frame_unref(frame.get());
    return converted ? Step::converted : Step::failed;
}

bool AudioFile::State::sendPacket()
{
    const int read = av_read_frame(format.get(), packet.get());
    if (read == AVERROR_EOF) {
        inputEnded = true;
        return avcodec_send_packet(codec.get(), nullptr) >= 0;
    }
    if (read < 0)
        return false;
    int sent = 0;
    if (packet->stream_index == streamIndex)
        sent = avcodec_send_packet(codec.get(), packet.get());
    av_packet_unref(packet.get());
    // A damaged packet costs its own sound only; anything else ends decoding.
    return sent >= 0 || sent == AVERROR_INVALIDDATA;
}

bool AudioFile::State::fill()
{
    while (pendingCount() == 0 && !drained) {
        pending.clear();
        pendingStart = 0;
        const Step step = receive();
        if (step == Step::failed)
            return false;
        if (step == Step::wantsInput && (inputEnded || !sendPacket()))
            return false;
    }
    return true;
}

AudioFile::AudioFile(std::unique_ptr<State> state) : d(std::move(state)) {}

AudioFile::~AudioFile() = default;

std::unique_ptr<AudioFile> AudioFile::open(const FileUrl &url, int sampleRate,
                                           std::chrono::steady_clock::duration limit)
{
    if (sampleRate <= 0)
        return nullptr;
    auto state = std::make_unique<State>();
    state->deadline = std::chrono::steady_clock::now() + limit;
    state->format = MediaFile::open(url, state->deadline, true);
    if (!state->format || !state->packet || !state->frame)
        return nullptr;
    state->streamIndex = av_find_best_stream(state->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (state->streamIndex < 0)
        return nullptr;
    const AVStream &stream = state->stream();
    state->codec = openDecoder(stream);
    if (!state->codec)
        return nullptr;
    state->rate = sampleRate;
    double seconds = 0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        seconds = double(stream.duration) * av_q2d(stream.time_base);
    else if (state->format->duration != AV_NOPTS_VALUE && state->format->duration > 0)
        seconds = double(state->format->duration) / AV_TIME_BASE;
    if (std::isfinite(seconds) && seconds > 0)
        state->length = qint64(seconds * sampleRate);
    return std::unique_ptr<AudioFile>(new AudioFile(std::move(state)));
}

int AudioFile::sampleRate() const
{
    return d->rate;
}

qint64 AudioFile::length() const
{
    return d->length;
}

qint64 AudioFile::framePosition() const
{
    return d->position;
}

bool AudioFile::seek(qint64 frame)
{
    frame = std::max<qint64>(frame, 0);
    if (frame == d->position)
        return true;
    const AVStream &audio = d->stream();
    const int64_t start = audio.start_time == AV_NOPTS_VALUE ? 0 : audio.start_time;
    const int64_t target = start + av_rescale_q(frame, AVRational{1, d->rate}, audio.time_base);
    if (av_seek_frame(d->format.get(), d->streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0) {
        qCWarning(logPlatform) << "Audio could not be moved to frame" << frame;
        return false;
    }
    avcodec_flush_buffers(d->codec.get());
    d->resampler.reset();
    d->pending.clear();
    d->pendingStart = 0;
    d->inputEnded = false;
    d->drained = false;
    d->seekingTo = frame;
    d->position = frame;
    return true;
}

std::optional<qint64> AudioFile::read(float *into, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        if (std::chrono::steady_clock::now() > d->deadline || !d->fill())
            return std::nullopt;
        const qint64 taken = std::min<qint64>(count - done, qint64(d->pendingCount()));
        if (taken == 0)
            break;
        std::copy_n(d->pending.begin() + qint64(d->pendingStart), taken, into + done);
        d->pendingStart += size_t(taken);
        done += taken;
    }
    d->position += done;
    return done;
}

AudioFile::StretchEnd
AudioFile::readStretch(const AudioStretch &stretch, qint64 block,
                       const std::function<bool(const float *samples, qint64 count, qint64 first)> &take)
{
    qint64 first = qint64(std::max(stretch.start, 0.0) * d->rate);
    if (d->length > 0)
        first = std::min(first, d->length);
    if (!seek(first))
        return StretchEnd::cut;
    qint64 wanted =
        std::isfinite(stretch.length) ? qint64(stretch.length * d->rate) : std::numeric_limits<qint64>::max();
    std::vector<float> samples(static_cast<size_t>(block));
    while (wanted > 0) {
        const qint64 start = d->position;
        const std::optional<qint64> got = read(samples.data(), std::min(wanted, block));
        if (!got)
            return StretchEnd::failed;
        if (*got == 0 || !take(samples.data(), *got, start))
            return StretchEnd::done;
        wanted -= *got;
    }
    return StretchEnd::done;
}

} // namespace pellam
