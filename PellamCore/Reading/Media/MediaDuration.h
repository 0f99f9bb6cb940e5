// The playing time of a sound or video file, read through FFmpeg's demuxers.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>

#include <chrono>
#include <optional>

// Any thread may call these at once; nothing is shared. Failure is nothing, never an exception.
// Held by the media plug-in (Occasions/MediaCalls.h): the engine calls load() through its table; read() is the
// plug-in's own.
namespace pellam::MediaDuration {

// Opening and probing together stop after this long (a file on a stuck drive, a demuxer that loops).
inline constexpr std::chrono::seconds limit{10};

// The duration in seconds; nothing when the file can't be opened as media (not media, unreadable, over the limit),
// or its duration is unknown, zero, negative or not finite. Only the local file is read, never a link inside it.
// Blocking: callers on the event loop use load().
std::optional<double> read(const FileUrl &url);
// read() on the parser pool: FFmpeg's demuxers are parsers of untrusted files.
QCoro::Task<std::optional<double>> load(FileUrl url);

} // namespace pellam::MediaDuration
