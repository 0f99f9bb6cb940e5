// Classifies what is heard in a recording (speech, music, quiet, other sounds). A stand-in that hears nothing: the
// real listening comes later and replaces the body.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/Soundscape.h"

#include <QCoroTask>

#include <optional>

// Any thread with an event loop may call it; it never fails.
namespace pellam::SoundReader {

// The shares of speech, music and quiet in the audio file and the other sounds heard, over the whole file when
// `duration` (seconds) is unknown or at most 360 seconds, over sampled stretches otherwise; nothing when
// classification fails (for now, always).
QCoro::Task<std::optional<Soundscape>> listen(FileUrl to, std::optional<double> duration);

} // namespace pellam::SoundReader
