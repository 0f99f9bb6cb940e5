// The pond's pictures: water with lily pads and a lotus, a seamless net of light caustics and a koi's swimming
// frames, each drawn once and kept for the life of the process.
#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <any>
#include <functional>
#include <optional>

class QPainter;

namespace pellam::PondArt {

enum class KoiLook { ogon, yamabuki };

// Pictures are drawn in points from the top left at the given pixel scale (their device pixel ratio); a side that
// truncates to 0 pixels gives a null picture, which is kept like any other. The painters and the cache may be used
// from any thread: the cache is read and written under one lock, drawing happens outside it, so two callers asking
// for the same new key may both draw it and the later store wins (both pictures are equal). Nothing is ever evicted.

// The pond's water, `size` points at `scale`, kept under "water", the whole-point size, the appearance and the scale
// ("water340x150false2.0").
QImage water(QSizeF size, qreal scale, bool dark);
QString waterKey(QSizeF size, qreal scale, bool dark);
// The caustic net over `size` points at scale 1: the tile of seed 11 (flip) or 5, repeated every 150 points. Kept
// under "caustics", the whole-point size, dark, flip.
QImage caustics(QSizeF size, bool dark, bool flip);
// `count` frames of one swing of a koi's tail, kept under "koi", the look's name and dark; the count is not part of
// the key (every caller asks for 16).
QList<QImage> koiFrames(KoiLook look, bool dark, int count);
QString koiKey(KoiLook look, bool dark);

// Every frame of both koi in both looks, a row each (light ogon, light yamabuki, then dark) on the row's own water:
// a reviewer's view of the swim; not kept.
QImage koiSheet();

// One koi frame of 54 × 24 points at scale 2, head to the right; not kept by itself.
QImage koi(KoiLook look, double phase, bool dark);
// The point of the koi's spine at `u` (0 the head at x 47, 1 the tail root at x 7) for a tail phase.
QPointF koiSpine(double phase, double u);
// The 224 × 224 pixel tile of thin bright cell borders that repeats without seams; not kept by itself.
QImage causticTile(quint64 seed);
// Drawn into a painter in points.
void lilyPad(QPainter &painter, QPointF at, double radius, double turn, bool dark);
void lotus(QPainter &painter, QPointF at, double size, bool dark);

namespace detail {
std::optional<std::any> find(const QString &key);
void store(const QString &key, std::any value);
} // namespace detail

// The value kept under `key` when it holds a `T` (a kept null picture included), else `make()`'s, then kept.
template <typename T> T keep(const QString &key, const std::function<T()> &make)
{
    if (const std::optional<std::any> held = detail::find(key)) {
        if (const T *value = std::any_cast<T>(&*held))
            return *value;
    }
    T made = make();
    detail::store(key, made);
    return made;
}

} // namespace pellam::PondArt
