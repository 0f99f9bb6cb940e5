// An H.264 MPEG-4 film written frame by frame with FFmpeg's libraries.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace pellam {

// Owns the muxer, the libx264 encoder and the colour converter for one file; blocking, one thread at a time (a pool
// thread). Every step throws std::runtime_error naming FFmpeg's reason; a writer that threw is unusable and its file
// is incomplete.
class FilmWriter
{
public:
    struct Settings
    {
        QSize size{1280, 720};
        int fps = 30;
        qint64 bitRate = 6'000'000; // average, bits per second
    };

    // Opens `path` as MP4 with its index at the front ("+faststart").
    FilmWriter(const QString &path, const Settings &settings);
    ~FilmWriter();
    FilmWriter(const FilmWriter &) = delete;
    FilmWriter &operator=(const FilmWriter &) = delete;

    // Encodes the next frame, shown at its index ÷ fps; `frame` has the film's size.
    void write(const QImage &frame);
    // Drains the encoder and writes the index.
    void finish();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace pellam
