// The samples of a video's first subtitle track, read in order through FFmpeg.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Stateless: every call opens the file afresh, so any thread may call at once. Blocking: FFmpeg parses untrusted
// files, so callers run it on the parser pool. Failure ends the reading, never an exception.
// The media plug-in's own (Occasions/MediaCalls.h): only its code, and tests that link it, may call these.
namespace pellam::SubtitleTrack {

// One stored sample. 3GPP timed text and ISO WebVTT cue boxes come as stored, for the caller to read; every other
// text format comes decoded too, as plain text (styling marks and line breaks made spaces). Picture subtitles have
// no text.
struct Sample
{
    QByteArray bytes;
    std::optional<QString> text;
};

// Hands the samples of the file's first subtitle track to `take`, in order, until it answers false, the track ends
// or ten seconds pass. False when the file has no subtitle track or can't be opened.
bool read(const FileUrl &url, const std::function<bool(const Sample &)> &take);

// The plain text of one ASS dialogue event as FFmpeg's decoders give it ("ReadOrder,Layer,Style,…,Text"): the text
// field without its {override} blocks, hard breaks and hard spaces made spaces, trimmed.
QString assText(const QString &event);

} // namespace pellam::SubtitleTrack
