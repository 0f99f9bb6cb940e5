// Sound in any container FFmpeg opens: demuxing, decoding and resampling to mono, read through to the end.
#include "Platform/AudioFile.h"
#include "fuzz/FuzzInput.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FileUrl url = fuzz::fileHolding(fuzz::bytes(data, size), u"sound"_s);
    if (const auto file = AudioFile::open(url, 16000, std::chrono::seconds(20))) {
        (void)file->readStretch({0, std::numeric_limits<double>::infinity()}, 4096,
                                [](const float *, qint64, qint64) { return true; });
    }
    return 0;
}
