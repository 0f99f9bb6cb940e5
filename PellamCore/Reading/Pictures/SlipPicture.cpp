// The slip a whole-page scan holds, cut out of the picture file at its full resolution and enlarged to be read.
#include "Reading/Pictures/SlipPicture.h"

#include "Platform/PrintCleaning.h"
#include "Platform/SlipOutline.h"
#include "Reading/Pictures/PictureScaling.h"

#include <algorithm>
#include <cmath>

namespace pellam::PictureReading {
namespace {

constexpr double readableWidth = 1200;
constexpr double mostEnlargement = 3;
constexpr double mostSlipPixels = 9e6;

} // namespace

QImage slip(const FileUrl &url, const QImage &picture)
{
    const std::optional<QRectF> box = SlipOutline::find(picture);
    if (!box)
        return {};
    // The working copy may be smaller than the file: the slip's small print is read from the file itself.
    const QImage full = PictureReading::picture(url, slipSourceSide);
    const QImage source = full.isNull() ? picture : full;
    const QRect cut = QRectF(box->x() * source.width(), box->y() * source.height(), box->width() * source.width(),
                             box->height() * source.height())
                          .toAlignedRect()
                          .intersected(source.rect());
    if (cut.isEmpty())
        return {};
    const double room = std::sqrt(mostSlipPixels / (double(cut.width()) * cut.height()));
    const double scale = std::clamp(std::min(readableWidth / cut.width(), room), 1.0, mostEnlargement);
    return PrintCleaning::enlarged(source.copy(cut), scale);
}

} // namespace pellam::PictureReading
