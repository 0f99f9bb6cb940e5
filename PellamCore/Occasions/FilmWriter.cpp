// libx264 through libavcodec, yuv420p through libswscale, MP4 through libavformat.
#include "Occasions/FilmWriter.h"

#include <QFile>

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace pellam {
namespace {

// Turns images into an MP4 film: each one is converted to yuv420p, encoded by libx264, and the
// finished packets are passed to the muxer. The constructor prepares everything up to the file
// header, then write() takes the frames in order and finish() ends the film once. The encoder may
// hold frames back, so packets do not pair up with calls to write(), and the last ones come out in
// finish(). The FFmpeg objects sit together in one structure that frees them, and a negative
// status becomes an exception.
void check(int status, const char *step)
{
    if (status >= 0)
        return;
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, reason, sizeof reason);
    throw std::runtime_error(std::string("The film could not be written (") + step + "): " + reason);
}

// Owns the FFmpeg objects. All pointers start null and the freeing calls accept null, so a Film
// constructor that throws halfway still releases what it had made.
struct Parts
{
    AVFormatContext *movie = nullptr;
    AVCodecContext *encoder = nullptr;
    // Belongs to `movie` and is freed with it.
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *scaler = nullptr;
    // The next frame's time stamp, in encoder ticks of 1 / fps.
    qint64 index = 0;

    ~Parts()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (movie) {
            // Freeing the context does not close its file. After finish() this pointer is already
            // null.
            if (movie->pb)
                avio_closep(&movie->pb);
            avformat_free_context(movie);
        }
    }

    // Hands every packet the encoder has ready to the muxer.
    void drain()
    {
        int status = 0;
        while ((status = avcodec_receive_packet(encoder, packet)) >= 0) {
            packet->duration = 1; // one frame, so the last frame counts towards the length
            // Writing the header may give the stream a finer time base than the encoder's. With
            // 1/15360, frame 30 of a 30 fps film moves from 30 to 15360, still one second.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            check(av_interleaved_write_frame(movie, packet), "muxing");
        }
        // Two statuses end the loop normally: the encoder wants another frame, or it has been
        // emptied after finish().
        if (status != AVERROR(EAGAIN) && status != AVERROR_EOF)
            check(status, "encoding");
    }
};

class Film final : public FilmWriter
{
public:
    Film(const QString &path, const Settings &settings);
    void write(const QImage &frame) override;
    void finish() override;

private:
    Parts m_parts;
};

Film::Film(const QString &path, const Settings &settings)
{
    Parts &p = m_parts;
    const QByteArray file = QFile::encodeName(path);
    // The format is named outright, so the path's extension plays no part.
    check(avformat_alloc_output_context2(&p.movie, nullptr, "mp4", file.constData()), "container");
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        throw std::runtime_error("The film could not be written: FFmpeg has no libx264 encoder.");
    p.encoder = avcodec_alloc_context3(codec);
    p.packet = av_packet_alloc();
    p.frame = av_frame_alloc();
    if (!p.encoder || !p.packet || !p.frame)
        throw std::runtime_error("The film could not be written: out of memory.");
    p.encoder->width = settings.size.width();
    p.encoder->height = settings.size.height();
    p.encoder->time_base = {1, settings.fps};
    p.encoder->framerate = {settings.fps, 1};
    p.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    p.encoder->bit_rate = settings.bitRate;
    // Each encoder thread holds frames of its own: two keep a film of hundreds of photos under 500 MB and still
    // encode faster than the frames are painted.
    p.encoder->thread_count = 2;
    // MP4 keeps the codec's headers in the container, not in the packets; the flag must be set
    // before the encoder is opened.
    if (p.movie->oformat->flags & AVFMT_GLOBALHEADER)
        p.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(p.encoder, codec, nullptr), "encoder");
    p.stream = avformat_new_stream(p.movie, nullptr);
    if (!p.stream)
        throw std::runtime_error("The film could not be written: no stream.");
    // Comes after opening the encoder, which is when those headers exist to be copied.
    check(avcodec_parameters_from_context(p.stream->codecpar, p.encoder), "stream");
    p.stream->time_base = p.encoder->time_base;
    p.stream->avg_frame_rate = p.encoder->framerate;
    p.frame->format = p.encoder->pix_fmt;
    p.frame->width = p.encoder->width;
    p.frame->height = p.encoder->height;
    // Allocates by the format and size just set, so they have to come first.
    check(av_frame_get_buffer(p.frame, 0), "frame");
    // QImage's ARGB32 lies in memory as B, G, R, A on this little-endian machine.
    p.scaler = sws_getContext(p.encoder->width, p.encoder->height, AV_PIX_FMT_BGRA, p.encoder->width, p.encoder->height,
                              AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!p.scaler)
        throw std::runtime_error("The film could not be written: no colour converter.");
    // Opened this late so that a failure in the steps above leaves the disk untouched.
    check(avio_open(&p.movie->pb, file.constData(), AVIO_FLAG_WRITE), "opening the file");
    AVDictionary *options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int status = avformat_write_header(p.movie, &options);
    // Freed before the status is checked, because check() may throw.
    av_dict_free(&options);
    check(status, "header");
}

void Film::write(const QImage &image)
{
    Parts &p = m_parts;
    // The converter reads rows of the width it was made for, and a narrower image would be read
    // past its pixels.
    if (image.size() != QSize(p.encoder->width, p.encoder->height))
        throw std::runtime_error("The film could not be written: a frame of the wrong size.");
    // These three formats share one byte order and can be read in place; others are converted
    // first.
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied ||
                                  image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The encoder may still refer to the previous picture's buffer; this gives the frame its own
    // before it is overwritten.
    check(av_frame_make_writable(p.frame), "frame");
    const uint8_t *planes[] = {source.constBits()};
    const int strides[] = {int(source.bytesPerLine())};
    sws_scale(p.scaler, planes, strides, 0, source.height(), p.frame->data, p.frame->linesize);
    p.frame->pts = p.index++;
    check(avcodec_send_frame(p.encoder, p.frame), "encoding");
    p.drain();
}

void Film::finish()
{
    Parts &p = m_parts;
    // A null frame tells the encoder that no more will come, so it releases those it held back.
    check(avcodec_send_frame(p.encoder, nullptr), "encoding");
    p.drain();
    // The index describes all packets, so the drain has to come first.
    check(av_write_trailer(p.movie), "trailer");
    // Closed here and not left to the destructor, so that a failed last write is reported.
    check(avio_closep(&p.movie->pb), "closing the file");
}

} // namespace

std::unique_ptr<FilmWriter> FilmWriter::open(const QString &path, const Settings &settings)
{
    return std::make_unique<Film>(path, settings);
}

} // namespace pellam
