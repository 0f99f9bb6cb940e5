// HEIF files told by their file type box, as libheif tells those it reads, without libheif.
#include "Platform/HeifPicture.h"

#include <algorithm>
#include <array>

namespace pellam::HeifPicture {

bool isHeif(const QByteArray &bytes)
{
    // libheif reads HEVC pictures ("heic", and "heix" for more than 8 bits) and AV1 ones; a file that only names the
    // image format ("mif1") may hold anything.
    static constexpr std::array<QByteArrayView, 3> readable{"heic", "heix", "avif"};
    const QByteArrayView head(bytes);
    return head.size() >= 12 && head.sliced(4, 4) == "ftyp" &&
           std::find(readable.begin(), readable.end(), head.sliced(8, 4)) != readable.end();
}

} // namespace pellam::HeifPicture
