// A photographed page in a picture: its outline found with OpenCV's image processing, and the page cut out and
// straightened by a perspective correction.
#pragma once

#include <QImage>
#include <QPointF>

#include <optional>

// Pure functions; any thread may call them at once. Never throw. find() and straightened() run in the vision plug-in
// (Platform/VisionPlugIn.h): without it, no outline is found and no page straightened.
namespace pellam::PageOutline {

// The four corners of a page, as fractions of the picture's width and height from its top left, and how sure the
// finding is (0 to 1: how closely the outline is a four-sided shape, and how far the page stands out from what is
// around it).
struct Outline
{
    QPointF topLeft;
    QPointF topRight;
    QPointF bottomRight;
    QPointF bottomLeft;
    double confidence = 0;

    // The share of the picture covered by the outline's upright bounding box.
    double boxArea() const;

    friend bool operator==(const Outline &, const Outline &) = default;
};

// The largest four-sided outline of a bright page in `picture`; nothing when there is none, or the picture is null.
std::optional<Outline> find(const QImage &picture);

// The part of `picture` inside `outline`, drawn upright as a rectangle as wide as the longer of its top and bottom
// edges and as high as the longer of its sides; a null picture when the outline is degenerate.
QImage straightened(const QImage &picture, const Outline &outline);

} // namespace pellam::PageOutline
