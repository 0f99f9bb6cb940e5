// What a video file says about itself: the title, description, artist, camera, software and chapter titles of its own
// metadata, and the text of its first subtitle track.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// No state: any thread with an event loop may await these, for many files at once; FFmpeg reads the file on the
// parser pool. None fails: what can't be read stays empty.
// The media plug-in's own (Occasions/MediaCalls.h): only its code, and tests that link it, may call these.
namespace pellam::VideoReader {

// A record with `documentTitle`, `note` (its first 400 characters), `artist`, `camera` (make and model joined by a
// space), `software` and `chapters` (the titles of the first 40 chapters, in order) from the file's own tags, each
// from the first tag of its list that holds more than white space; the rest empty. The title is as stored: the
// caller cleans it.
QCoro::Task<FileContent> readRecord(FileUrl of);

// The text of the first subtitle track, cues joined by single spaces: repeated cues once, and reading stops with the
// cue that takes the text past 2999 characters. Empty when there is none.
QCoro::Task<QString> subtitles(FileUrl of);

// The text of one 3GPP timed text sample (a 16-bit big-endian length, then that many bytes of UTF-8) or one ISO
// WebVTT sample (boxes, the cue texts in the "payl" boxes of its "vttc" boxes, joined by single spaces); empty for
// anything else.
QString subtitleText(const QByteArray &sample);

} // namespace pellam::VideoReader
