// Classifies what is heard in a recording or in the sound of a video: the shares of speech, music and quiet, and the
// other sounds that stand out.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/AudioFile.h"
#include "Platform/SoundClassifier.h"
#include "Records/Soundscape.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMutex>

#include <functional>
#include <optional>

// Any thread with an event loop may call the asynchronous operations, for any number of files at once; nothing is
// shared between them. Nothing throws: a file that can't be decoded or yields no window of sound gives nothing. The
// decoding runs on the parser pool (FFmpeg's demuxers are parsers of untrusted files).
// Held by the media plug-in (Occasions/MediaCalls.h): the engine calls listen() for a duration through its table;
// the rest is the plug-in's own.
namespace pellam::SoundReader {

using Stretch = AudioStretch;

// Files longer than this are heard in sampled stretches of stretchSeconds each.
inline constexpr double sampledAbove = 360;
inline constexpr double stretchSeconds = 100;
// A whole-file hearing stops once a window starts this far in.
inline constexpr double wholeStopsAt = 300;

// The counting of one classification: fed every window's result, read once at the end. Owns its counts, guarded by
// its lock, so the classifier may report from any thread; `stop` is called outside the lock, at most once.
class Hearing
{
public:
    Hearing(double stopAt, std::function<void()> stop);

    // Counts one window: its first three classifications (ranked by falling confidence) with a confidence above 0.5.
    // The first window that starts at or after `stopAt` asks to stop; later windows are still counted.
    void request(const SoundWindowResult &result);
    // What was counted so far; nothing when no window was.
    std::optional<Soundscape> scape() const;

private:
    mutable QMutex m_lock;
    int m_windows = 0;
    QHash<QString, int> m_totals;
    double m_stopAt;
    std::function<void()> m_stop;
    bool m_stopped = false;
};

// The shares of the file's sound: over the whole file (stopping at wholeStopsAt seconds) when `duration` (seconds) is
// unknown or at most sampledAbove, else over three sampled stretches.
QCoro::Task<std::optional<Soundscape>> listen(FileUrl to, std::optional<double> duration);
// hear() on the parser pool.
QCoro::Task<std::optional<Soundscape>> listen(FileUrl to, QList<Stretch> stretches);

// Three stretches of `each` seconds (the opening, the middle, the end up to one second before it) when `duration` is
// over sampledAbove and more than three stretches long; else the whole duration.
QList<Stretch> stretches(double duration, double each);
// Classifies the stretches of the file one after another, as one continuous stream. Blocking.
std::optional<Soundscape> hear(const FileUrl &url, const QList<Stretch> &stretches);

} // namespace pellam::SoundReader
