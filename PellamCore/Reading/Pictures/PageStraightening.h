// A photographed page cut out of a picture and straightened, when the picture plainly holds one.
#pragma once

#include "Platform/PageOutline.h"

#include <QImage>

#include <optional>

namespace pellam {

namespace Eyes {

// A straightened page picture.
struct Shown
{
    QImage image;

    friend bool operator==(const Shown &, const Shown &) = default;
};

} // namespace Eyes

// Pure functions; any thread may call them at once. Never throw.
namespace PageStraightening {

// Whether an outline is taken for a page: sure enough (confidence above 0.6) and covering more than 12 % and less
// than 92 % of the picture with its box; a larger one is a scan already, a smaller one a detail.
bool accepts(const PageOutline::Outline &outline);

// The page of `picture` straightened upright; nothing when no outline is found or accepted, or the correction
// gives no picture.
std::optional<Eyes::Shown> page(const QImage &picture);

} // namespace PageStraightening

} // namespace pellam
