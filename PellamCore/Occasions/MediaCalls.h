// The media plug-in's table: every call the engine makes into sound and video, held by libQuilloryMedia.so.
#pragma once

#include "Occasions/FilmWriter.h"
#include "Platform/VideoFrames.h"
#include "Reading/Media/SpeechLanguages.h"
#include "Reading/Media/SpeechReader.h"
#include "Reading/Media/VideoReader.h"
#include "Records/Soundscape.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// FFmpeg and pocketsphinx are mapped only once a sound or video is read: the files that use them (Platform's media
// files, the readers of Reading/Media but FramePicker, the film writer) are built into the plug-in, loaded on first
// use (Platform/PlugIn.h). The engine defines the public functions below a second time (MediaCalls.cpp), each passing
// the call through this table, so their callers don't change; a test of the inner functions links the plug-in.
//
// The calls keep their own threads and failures. Without the plug-in each answers as for a file it can't read: no
// tags, pixels, frames, duration, sounds or transcript, speech that isn't unclear, a video that won't open
// (VideoReader::read throws NoDuration, unopenable() gives the bare record), a film that can't be written
// (FilmWriter::open throws std::runtime_error), no speech language and none to download (SpeechLanguages::download
// throws Unavailable).
namespace pellam {

struct MediaCalls
{
    static constexpr char plugIn[] = "QuilloryMedia";
    static constexpr char entry[] = "quilloryMedia";

    // Platform/MediaFile.h, Platform/VideoFile.h, Platform/VideoFrames.h
    std::optional<QHash<QString, QString>> (*tags)(const FileUrl &url, std::chrono::steady_clock::duration limit);
    double (*storedPixels)(const FileUrl &url);
    QList<std::optional<VideoFrames::Frame>> (*decode)(const FileUrl &url, const VideoFrames::Request &request);
    // Reading/Media: MediaDuration::load, SoundReader::listen, SpeechReader's and VideoReader's operations
    QCoro::Task<std::optional<double>> (*duration)(FileUrl url);
    QCoro::Task<std::optional<Soundscape>> (*listen)(FileUrl to, std::optional<double> duration);
    QCoro::Task<std::optional<SpeechReader::Transcript>> (*segments)(FileUrl of, double longest,
                                                                     std::optional<double> firstSeconds,
                                                                     OperationContext context);
    QCoro::Task<bool> (*unclear)(FileUrl url, double firstSeconds);
    QCoro::Task<FileContent> (*read)(FileFacts facts, PictureServices services);
    QCoro::Task<FileContent> (*unopenable)(FileFacts facts, PictureServices services);
    QCoro::Task<QList<QImage>> (*frames)(FileUrl of, QList<double> at, int longestSide);
    // Occasions/FilmWriter.h
    std::unique_ptr<FilmWriter> (*openFilm)(const QString &path, const FilmWriter::Settings &settings);
    // Reading/Media/SpeechLanguages.h
    QCoro::Task<QList<SpeechLanguages::Language>> (*languages)();
    QCoro::Task<> (*download)(QString locale, std::function<void(double)> progress);
};

} // namespace pellam
