// Speech transcription: no transcriber yet, so nothing is transcribed and nothing is unclear.
#include "Reading/Media/SpeechReader.h"

namespace pellam::SpeechReader {

QCoro::Task<std::optional<Transcript>> segments(FileUrl /*of*/, double /*longest*/, double /*firstSeconds*/)
{
    co_return std::nullopt;
}

QCoro::Task<bool> unclear(FileUrl /*url*/, double /*firstSeconds*/)
{
    co_return false;
}

} // namespace pellam::SpeechReader
