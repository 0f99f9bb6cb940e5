// An H.264 MPEG-4 film written frame by frame with FFmpeg's libraries.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace pellam {

// Owned by its caller; blocking, one thread at a time (a pool thread). Every step throws std::runtime_error naming
// FFmpeg's reason; a writer that threw is unusable and its file is incomplete. The media plug-in holds the real
// writer (Occasions/MediaCalls.h): without it open() throws, writing nothing.
class FilmWriter
{
public:
    struct Settings
    {
        QSize size{1280, 720};
        int fps = 30;
        qint64 bitRate = 6'000'000; // average, bits per second
    };

    // Opens `path` as MP4 with its index at the front ("+faststart"): the muxer, the libx264 encoder and the colour
    // converter for that one file.
    static std::unique_ptr<FilmWriter> open(const QString &path, const Settings &settings);
    virtual ~FilmWriter() = default;
    FilmWriter(const FilmWriter &) = delete;
    FilmWriter &operator=(const FilmWriter &) = delete;

    // Encodes the next frame, shown at its index ÷ fps; `frame` has the film's size.
    virtual void write(const QImage &frame) = 0;
    // Drains the encoder and writes the index.
    virtual void finish() = 0;

protected:
    FilmWriter() = default;
};

} // namespace pellam
