// Sound classification of recordings: nothing is heard until the classifier is built.
#include "Reading/Media/SoundReader.h"

namespace pellam::SoundReader {

QCoro::Task<std::optional<Soundscape>> listen(FileUrl /*to*/, std::optional<double> /*duration*/)
{
    co_return std::nullopt;
}

} // namespace pellam::SoundReader
