// Contrast ratios as the accessibility guidelines define them, of colours and of the pixels of a drawn picture.
#pragma once

#include <QColor>
#include <QRectF>

class QImage;

namespace pellam::test {

// The relative luminance of an opaque sRGB colour, 0 (black) to 1 (white); alpha is ignored.
double luminance(const QColor &color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrast(const QColor &a, const QColor &b);
// The pixel of `picture` at the logical point `where` (scaled by the picture's device pixel ratio).
QColor pixelAt(const QImage &picture, QPointF where);
// The largest contrast against `against` of any pixel of `picture` inside the logical rectangle `area`; 1 when the
// area holds no pixel.
double strongestContrast(const QImage &picture, const QRectF &area, const QColor &against);

// How a rounded surface drawn in `picture` stands out, from its frame `box`, a point `inside` its body and the frame
// of its `label` (all logical, in the picture's space). The page is the pixel 4 points above the middle of the top
// edge.
struct SurfaceContrast
{
    double edge;  // the strongest of the body against the page and of a band across the top edge (clear of the
                  // rounded ends) against the page
    double label; // the strongest of the label's pixels against the body
};
SurfaceContrast surfaceContrast(const QImage &picture, const QRectF &box, QPointF inside, const QRectF &label);

} // namespace pellam::test
