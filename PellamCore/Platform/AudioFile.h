// The sound of a media file decoded to mono samples at a chosen rate, through FFmpeg's demuxers, decoders and
// resampler: the audio file the listeners and the transcriber read, frame by frame.
#pragma once

#include "Foundation/FileUrl.h"

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// A stretch of a recording, in seconds; an infinite length runs to the end.
struct AudioStretch
{
    double start = 0;
    double length = 0;

    friend bool operator==(const AudioStretch &, const AudioStretch &) = default;
};

// Owns its FFmpeg state. One thread at a time; any number of files may be open at once. Blocking: FFmpeg's demuxers
// and decoders are parsers of untrusted files, so callers run them on the parser pool. Nothing throws: a file that
// holds no decodable sound gives no AudioFile, a later failure a read that gives nothing.
// The media plug-in's own (Occasions/MediaCalls.h): only its code, and tests that link it, may call it.
class AudioFile
{
public:
    // The first audio stream of the local file at `url`, decoded to one channel at `sampleRate` frames a second.
    // Nothing when the file can't be opened as media or has no audio stream FFmpeg can decode. Reading fails once
    // `limit` has passed since opening (a stuck drive, a demuxer that loops).
    static std::unique_ptr<AudioFile> open(const FileUrl &url, int sampleRate,
                                           std::chrono::steady_clock::duration limit);
    ~AudioFile();
    AudioFile(const AudioFile &) = delete;
    AudioFile &operator=(const AudioFile &) = delete;

    int sampleRate() const;
    // The length in frames at sampleRate(), from the stream's or the container's duration; 0 when neither is known.
    qint64 length() const;
    // The frame the next read() starts at.
    qint64 framePosition() const;
    // Moves reading to `frame` (from 0); false when the file can't be moved there, reading then goes on unchanged.
    bool seek(qint64 frame);
    // Reads up to `count` frames into `into`: the number read, 0 at the end of the sound, nothing when the file can't
    // be read or decoded any further.
    std::optional<qint64> read(float *into, qint64 count);

    enum class StretchEnd { done, cut, failed };
    // Reads `stretch` (its start clamped to the file) in blocks of at most `block` frames, handing each to `take` with
    // the frame it starts at, until the stretch or the sound ends or `take` says to stop (false). `cut` when the file
    // can't be moved to the stretch, `failed` when a read fails.
    StretchEnd readStretch(const AudioStretch &stretch, qint64 block,
                           const std::function<bool(const float *samples, qint64 count, qint64 first)> &take);

private:
    struct State;
    explicit AudioFile(std::unique_ptr<State> state);

    std::unique_ptr<State> d;
};

} // namespace pellam
