// A media file opened by FFmpeg's demuxers: local files only, every step bounded in time.
#pragma once

#include "Foundation/FileUrl.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

struct AVFormatContext;

// Any thread may call these at once; nothing is shared. Failure is nothing, never an exception. Blocking: FFmpeg's
// demuxers are parsers of untrusted files, so callers run them on the parser pool.
// Held by the media plug-in (Occasions/MediaCalls.h): the engine calls tags() through its table; open() is the
// plug-in's own.
namespace pellam::MediaFile {

struct ContextClose
{
    void operator()(AVFormatContext *context) const;
};
using Context = std::unique_ptr<AVFormatContext, ContextClose>;

// The format context of the local file at `url`, with its streams found when `findStreams` says so (which reads and
// decodes the start of the file); null when FFmpeg can't make sense of it before `deadline`. Only the local file is
// read, never a name or playlist inside it. The context refers to `deadline`, which must outlive it.
Context open(const FileUrl &url, const std::chrono::steady_clock::time_point &deadline, bool findStreams);

// The container's own tags (FFmpeg's names: "creation_time", "location", "com.apple.quicktime.creationdate"…),
// opened within `limit`; nothing when the file can't be opened as media.
std::optional<QHash<QString, QString>> tags(const FileUrl &url, std::chrono::steady_clock::duration limit);

} // namespace pellam::MediaFile
