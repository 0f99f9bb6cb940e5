// Short videos written with FFmpeg's libraries for tests and benchmarks: drawn frames, tags, chapters, timed text, a
// turned track and a sound track. Link PkgConfig::FFMPEG to use it.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace pellam::test {

// The fields are settings to fill in before write(), which leaves them unchanged and hands them to
// a Writer for one file. The Writer sets up tags, chapters and tracks, writes the header, then the
// packets of one track after another, and last the trailer. Pictures go through an encoder, while
// text and sound are put into packets directly.
struct SampleVideo
{
    // Times are in seconds and are cut to whole milliseconds in the file.
    struct Chapter
    {
        double start = 0;
        double end = 0;
        QString title;
    };
    // Cues must be listed by rising start: FFmpeg refuses a packet whose decoding time lies before
    // the last one of its track.
    struct Cue
    {
        double start = 0;
        double end = 0;
        QString text;
    };

    // A frame from `picture` of another size is stretched to this one, whatever its proportions.
    int width = 320;
    int height = 240;
    int fps = 5;
    double seconds = 4;
    bool withVideo = true;
    // The frame shown at a time in seconds; a moving test pattern unless set.
    std::function<QImage(double)> picture;
    // The name of an FFmpeg encoder; write() fails when the linked libraries lack it.
    QByteArray codec = "mpeg4";
    int quality = 4; // the encoder's quantiser: lower is better
    QByteArray container = "mov";
    int rotation = 0; // the display matrix's counter-clockwise turn in degrees
    QList<std::pair<QByteArray, QByteArray>> tags;
    bool keyedTags = false; // tags as QuickTime keys ("com.apple.quicktime.make")
    QList<Chapter> chapters;
    QList<Cue> cues; // 3GPP timed text in QuickTime files, SubRip in Matroska
    // A mono 16 kHz sound track of these samples at each time, when set.
    std::function<qint16(double)> sound;

    // Colour bars that move on every second (unless `turning` is off), with dark boxes travelling across them: every
    // frame differs from the last.
    static QImage pattern(double time, int width, int height, bool turning = true)
    {
        QImage image(width, height, QImage::Format_RGB32);
        const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
        QPainter painter(&image);
        // Rounded up so that seven bars reach the right edge: at a width of 320 a bar is 46 wide
        // and they cover 322. Rounding down would give 45 and leave 5 columns unpainted, and the
        // image isn't filled beforehand.
        const int bar = (width + 6) / 7;
        const int turn = turning ? int(time) : 0; // the bars move on by one every second
        for (int index = 0; index < 7; ++index)
            painter.fillRect(index * bar, 0, bar, height, bars[(index + turn) % 7]);
        const int side = height / 3;
        // A quarter of the width each second, starting over before the box leaves the picture: at
        // 320 by 240 the side is 80, so after 3.5 s the box is at 280 % 240 = 40. The max keeps
        // the divisor above zero when the picture is narrower than the box.
        const int travel = int(time * width / 4) % std::max(1, width - side);
        painter.fillRect(travel, height / 3, side, side, Qt::black);
        painter.fillRect(width - side - travel, 0, side / 2, side / 2, QColor(40, 40, 40));
        return image;
    }

    // One colour all over.
    static QImage filled(QColor colour, int width = 320, int height = 240)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    // Writes the video to `path`; false with nothing usable when FFmpeg refuses a step.
    bool write(const QString &path) const
    {
        // Its destructor closes the file and frees everything, also when run() gives up half way.
        Writer writer;
        return writer.run(*this, QFile::encodeName(path));
    }

private:
    struct Writer
    {
        // Null until made, so the destructor can run after a failure at any step; FFmpeg's free
        // calls used there accept a null pointer.
        AVFormatContext *movie = nullptr;
        AVCodecContext *encoder = nullptr;
        AVPacket *packet = nullptr;

        ~Writer()
        {
            av_packet_free(&packet);
            avcodec_free_context(&encoder);
            if (movie) {
                // avformat_free_context frees the streams, chapters and tags but doesn't close the
                // file that avio_open opened, so that comes first.
                if (movie->pb)
                    avio_closep(&movie->pb);
                avformat_free_context(movie);
            }
        }

        // Tags, chapters and tracks have to be in place before the header is written, and packets
        // may only follow it.
        bool run(const SampleVideo &video, const QByteArray &path)
        {
            if (avformat_alloc_output_context2(&movie, nullptr, video.container.constData(), path.constData()) < 0)
                return false;
            packet = av_packet_alloc();
            for (const auto &[key, value] : video.tags)
                av_dict_set(&movie->metadata, key.constData(), value.constData(), 0);
            addChapters(video);
            AVStream *pictureTrack = video.withVideo ? addVideo(video) : nullptr;
            if (video.withVideo && !pictureTrack)
                return false;
            AVStream *textTrack = video.cues.isEmpty() ? nullptr : addText(video);
            AVStream *soundTrack = video.sound ? addSound() : nullptr;
            AVDictionary *options = nullptr;
            if (video.keyedTags)
                av_dict_set(&options, "movflags", "use_metadata_tags", 0);
            const bool opened = avio_open(&movie->pb, path.constData(), AVIO_FLAG_WRITE) >= 0 &&
                                avformat_write_header(movie, &options) >= 0;
            // avformat_write_header leaves the options it didn't use in the dictionary, so it is
            // freed here whether or not the header was written.
            av_dict_free(&options);
            if (!opened)
                return false;
            if (pictureTrack && !writeVideo(video, pictureTrack))
                return false;
            if (textTrack && !writeText(video, textTrack))
                return false;
            if (soundTrack && !writeSound(video, soundTrack))
                return false;
            // Flushes the packets still queued for interleaving and lets the muxer finish the
            // file; without its index a QuickTime file can't be played.
            return av_write_trailer(movie) >= 0;
        }

        void addChapters(const SampleVideo &video)
        {
            for (const Chapter &chapter : video.chapters) {
                // Built by hand, as FFmpeg has no public call for it. The memory must come from
                // FFmpeg's own allocator, because avformat_free_context frees the chapters and
                // their array.
                auto *made = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
                made->id = movie->nb_chapters + 1;
                made->time_base = {1, 1000};
                made->start = int64_t(chapter.start * 1000);
                made->end = int64_t(chapter.end * 1000);
                av_dict_set(&made->metadata, "title", chapter.title.toUtf8().constData(), 0);
                movie->chapters = static_cast<AVChapter **>(
                    av_realloc_array(movie->chapters, movie->nb_chapters + 1, sizeof(AVChapter *)));
                movie->chapters[movie->nb_chapters++] = made;
            }
        }

        AVStream *addVideo(const SampleVideo &video)
        {
            const AVCodec *found = avcodec_find_encoder_by_name(video.codec.constData());
            if (!found)
                return nullptr;
            encoder = avcodec_alloc_context3(found);
            encoder->width = video.width;
            encoder->height = video.height;
            // One tick per frame, so that a frame's index serves as its timestamp.
            encoder->time_base = {1, video.fps};
            encoder->framerate = {video.fps, 1};
            encoder->pix_fmt = video.codec == "mjpeg" ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
            // At most one second from one key frame to the next.
            encoder->gop_size = video.fps;
            // Asks for a fixed quantiser instead of a bit rate; global_quality takes it in lambda
            // units, hence the factor.
            encoder->flags |= AV_CODEC_FLAG_QSCALE;
            encoder->global_quality = FF_QP2LAMBDA * video.quality;
            // Such containers keep the codec's headers once in the file header, not in the
            // packets. The encoder must know before it is opened.
            if (movie->oformat->flags & AVFMT_GLOBALHEADER)
                encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (avcodec_open2(encoder, found, nullptr) < 0)
                return nullptr;
            AVStream *stream = avformat_new_stream(movie, nullptr);
            // Only after opening, when the encoder has its headers ready to be copied.
            avcodec_parameters_from_context(stream->codecpar, encoder);
            // Just a wish: avformat_write_header may choose another time base, which is why send()
            // rescales.
            stream->time_base = encoder->time_base;
            // The pixels are stored as drawn; the matrix only tells a player to turn them. At 0 no
            // matrix is written.
            if (video.rotation != 0) {
                auto *matrix = reinterpret_cast<int32_t *>(
                    av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
                av_display_rotation_set(matrix, video.rotation);
            }
            return stream;
        }

        AVStream *addText(const SampleVideo &video)
        {
            AVStream *stream = avformat_new_stream(movie, nullptr);
            stream->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
            stream->time_base = {1, 1000};
            if (video.container == "matroska") {
                stream->codecpar->codec_id = AV_CODEC_ID_SUBRIP;
                return stream;
            }
            // The default 3GPP text sample entry: justification, colours, one style and a font table.
            static const uint8_t entry[] = {0,   0,    0,    0,    1,    0xFF, 0, 0,   0,   0,    0,   0,
                                            0,   0,    0,    0,    0,    0,    0, 0,   0,   0,    0,   1,
                                            0,   0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,   0,   0x12, 'f', 't',
                                            'a', 'b',  0,    1,    0,    1,    5, 'S', 'e', 'r',  'i', 'f'};
            stream->codecpar->codec_id = AV_CODEC_ID_MOV_TEXT;
            // Zeroed padding has to follow the data, since FFmpeg's readers may run past its end.
            // The stream owns the block and frees it.
            stream->codecpar->extradata =
                static_cast<uint8_t *>(av_mallocz(sizeof(entry) + AV_INPUT_BUFFER_PADDING_SIZE));
            std::copy(std::begin(entry), std::end(entry), stream->codecpar->extradata);
            stream->codecpar->extradata_size = int(sizeof(entry));
            return stream;
        }

        // Needs no encoder: raw 16-bit samples are the track's format, and writeSound() puts them
        // into packets itself.
        AVStream *addSound()
        {
            AVStream *stream = avformat_new_stream(movie, nullptr);
            stream->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
            stream->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
            stream->codecpar->sample_rate = 16000;
            stream->codecpar->bits_per_coded_sample = 16;
            stream->codecpar->block_align = 2;
            av_channel_layout_default(&stream->codecpar->ch_layout, 1);
            stream->time_base = {1, 16000};
            return stream;
        }

        // Takes the shared packet with its times in `from` units. If the muxer chose 1/10240 for a
        // 5 fps track, timestamp 3 becomes 6144. The write takes over the packet's data and leaves
        // it blank for the next use.
        bool send(AVStream *stream, AVRational from)
        {
            av_packet_rescale_ts(packet, from, stream->time_base);
            packet->stream_index = stream->index;
            return av_interleaved_write_frame(movie, packet) >= 0;
        }

        // One frame may yield no packet or several, so this reads until the encoder has none left.
        // Wanting more input (EAGAIN) and having been flushed (EOF) are both good ends; any other
        // status is a failure.
        bool drain(AVStream *stream)
        {
            int status = 0;
            while ((status = avcodec_receive_packet(encoder, packet)) >= 0) {
                if (packet->duration == 0)
                    packet->duration = 1; // one frame: the last frame counts towards the playing time
                if (!send(stream, encoder->time_base))
                    return false;
            }
            return status == AVERROR(EAGAIN) || status == AVERROR_EOF;
        }

        bool writeVideo(const SampleVideo &video, AVStream *stream)
        {
            std::unique_ptr<AVFrame, void (*)(AVFrame *)> frame(av_frame_alloc(),
                                                                [](AVFrame *f) { av_frame_free(&f); });
            frame->format = encoder->pix_fmt;
            frame->width = video.width;
            frame->height = video.height;
            if (av_frame_get_buffer(frame.get(), 0) < 0)
                return false;
            // FFmpeg's RGB32 is a 32-bit value in the machine's byte order, the same layout as
            // QImage::Format_RGB32.
            std::unique_ptr<SwsContext, void (*)(SwsContext *)> scaler(
                sws_getContext(video.width, video.height, AV_PIX_FMT_RGB32, video.width, video.height, encoder->pix_fmt,
                               SWS_BICUBIC, nullptr, nullptr, nullptr),
                sws_freeContext);
            // Rounded to the nearest frame: 0.9 s at 5 fps is 4.5 and gives 5 frames.
            const int count = int(video.seconds * video.fps + 0.5);
            for (int index = 0; index < count; ++index) {
                const double time = double(index) / video.fps;
                QImage image = video.picture ? video.picture(time) : pattern(time, video.width, video.height);
                image = image.convertToFormat(QImage::Format_RGB32)
                            .scaled(video.width, video.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const uint8_t *planes[] = {image.constBits()};
                const int strides[] = {int(image.bytesPerLine())};
                // The encoder may still hold the buffer of the frame sent before; this gives the
                // frame a new one in that case, so drawing doesn't change a picture waiting to be
                // encoded.
                if (av_frame_make_writable(frame.get()) < 0)
                    return false;
                sws_scale(scaler.get(), planes, strides, 0, video.height, frame->data, frame->linesize);
                frame->pts = index;
                if (avcodec_send_frame(encoder, frame.get()) < 0 || !drain(stream))
                    return false;
            }
            // A null frame tells the encoder that no more will come, and the last drain collects
            // what it held back.
            return avcodec_send_frame(encoder, nullptr) >= 0 && drain(stream);
        }

        bool writeText(const SampleVideo &video, AVStream *stream)
        {
            for (const Cue &cue : video.cues) {
                QByteArray sample = cue.text.toUtf8();
                if (stream->codecpar->codec_id == AV_CODEC_ID_MOV_TEXT)
                    sample.prepend(char(sample.size() & 0xFF)).prepend(char(sample.size() >> 8));
                av_packet_unref(packet);
                if (av_new_packet(packet, int(sample.size())) < 0)
                    return false;
                std::copy(sample.cbegin(), sample.cend(), packet->data);
                // A cue from 1 s to 2.5 s gets timestamp 1000 and duration 1500.
                packet->pts = packet->dts = int64_t(cue.start * 1000);
                packet->duration = int64_t((cue.end - cue.start) * 1000);
                packet->flags |= AV_PKT_FLAG_KEY;
                if (!send(stream, {1, 1000}))
                    return false;
            }
            return true;
        }

        bool writeSound(const SampleVideo &video, AVStream *stream)
        {
            constexpr int rate = 16000;
            constexpr int chunk = 1600;
            const int total = int(video.seconds * rate);
            for (int start = 0; start < total; start += chunk) {
                // The last packet takes what is left: 0.25 s is 4000 samples, sent as 1600, 1600
                // and 800.
                const int size = std::min(chunk, total - start);
                av_packet_unref(packet);
                if (av_new_packet(packet, size * 2) < 0)
                    return false;
                for (int index = 0; index < size; ++index) {
                    const qint16 value = video.sound(double(start + index) / rate);
                    // Low byte first, as PCM_S16LE wants on every machine: -2 is stored as FE FF.
                    packet->data[index * 2] = uint8_t(value & 0xFF);
                    packet->data[index * 2 + 1] = uint8_t((value >> 8) & 0xFF);
                }
                // Times count samples, so each packet starts where the one before ended.
                packet->pts = packet->dts = start;
                packet->duration = size;
                packet->flags |= AV_PKT_FLAG_KEY;
                if (!send(stream, {1, rate}))
                    return false;
            }
            return true;
        }
    };
};

} // namespace pellam::test
