// What FFmpeg's demuxers tell of a video file: its playing time and picture shape, whether it has sound, its own tags
// and chapters; and the track helpers the frame decoder shares.
#pragma once

#include "Foundation/FileUrl.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

struct AVCodecParameters;
struct AVFormatContext;
struct AVStream;

// Stateless: every call opens the file afresh, so any thread may call at once. Blocking: FFmpeg's demuxers parse
// untrusted files, so callers run them on the parser pool. Failure is nothing, never an exception.
// Held by the media plug-in (Occasions/MediaCalls.h): the engine calls storedPixels() through its table; the rest
// is the plug-in's own.
namespace pellam::VideoFile {

inline constexpr std::chrono::seconds limit{10};

struct Summary
{
    std::optional<double> seconds;     // the container's playing time as stored (any value); none when unknown
    std::optional<QSizeF> pictureSize; // the first video track's picture as shown, turned upright
    bool hasSound = false;
};

struct Record
{
    QHash<QString, QString> tags; // the container's own, by FFmpeg's names ("title", "com.apple.quicktime.make"…)
    QList<QStringList> chapters;  // each chapter's titles, in chapter order
};

// The playing time, picture shape and sound of the file; nothing when FFmpeg can't open it or find its tracks
// within `limit`.
std::optional<Summary> summary(const FileUrl &url);
// The tags and chapters of the file; nothing when FFmpeg can't open it within `limit`.
std::optional<Record> record(const FileUrl &url);
// Width times height of the first video track's stored pictures, as coded; 0 when FFmpeg can't open the file or find
// a video track within `limit`.
double storedPixels(const FileUrl &url);

// The first real video track of an open file: a cover picture stored as a one-frame track is no video. -1 for none.
int videoTrack(const AVFormatContext &context);
// The clockwise turn in degrees (0, 90, 180 or 270) that shows the track's stored pictures upright.
int uprightTurn(const AVStream &stream);
// The stored picture's size as shown, its pixel shape applied, before any turn.
QSizeF storedShape(const AVCodecParameters &parameters);

} // namespace pellam::VideoFile
