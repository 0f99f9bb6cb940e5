// Transcribes the speech in recordings. A stand-in with no transcriber: the real reading comes later and replaces
// the bodies.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/SpokenPiece.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// Any thread with an event loop may call these; they never fail.
namespace pellam::SpeechReader {

struct Transcript
{
    QList<SpokenPiece> segments;
    double duration = 0; // the recording's, in seconds
    bool whole = false;  // the whole recording was transcribed

    friend bool operator==(const Transcript &, const Transcript &) = default;
};

// The transcribed pieces of the file, listening `firstSeconds` at most; nothing when no transcriber is available,
// the file can't be opened as audio, or the recording lasts 0.5 seconds or less or longer than `longest` seconds.
// For now, always nothing.
QCoro::Task<std::optional<Transcript>> segments(FileUrl of, double longest, double firstSeconds);
// Whether the best transcription sureness of the first `firstSeconds` is known and below 0.45. For now, false.
QCoro::Task<bool> unclear(FileUrl url, double firstSeconds);

} // namespace pellam::SpeechReader
