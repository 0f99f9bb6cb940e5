// Pictures of a video's first video track at given times, decoded by FFmpeg and turned upright.
#pragma once

#include "Foundation/FileUrl.h"

#include <QImage>
#include <QList>

#include <chrono>
#include <optional>

// Stateless: every call opens its own demuxer and decoder, so any thread may call at once. Blocking: FFmpeg's
// demuxers and decoders parse untrusted files, so callers run them on the parser pool. Failure is nothing, never an
// exception.
// Held by the media plug-in (Occasions/MediaCalls.h), whose table the engine calls decode() through.
namespace pellam::VideoFrames {

// One decoded picture and the time it is shown at, in seconds from the video's start.
struct Frame
{
    QImage image;
    double time = 0;
};

// What to decode: the times in seconds, the largest side a picture may have (its shape kept, never enlarged) and how
// far before or after a time the shown picture may lie (0: the picture shown at that very time).
struct Request
{
    QList<double> times;
    int longestSide = 1280;
    double tolerance = 0;
    std::chrono::steady_clock::duration limit = std::chrono::seconds(60);
};

// One answer per time, in the order of the times: nothing for a time past the end, or when the file has no video
// track (cover pictures don't count), can't be opened or decoded, or the limit for the whole request ran out.
// Pictures come upright: the track's display turn is applied, and its pixel shape.
QList<std::optional<Frame>> decode(const FileUrl &url, const Request &request);

} // namespace pellam::VideoFrames
