// The procedural paper tiles: washi fibres and seigaiha wave scales, drawn once per process.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <optional>

namespace pellam {

// The fibre tile's generator: a 64-bit linear congruential generator from a fixed seed, so the tile is the same on
// every run.
class WashiRandom
{
public:
    // A number in [0, 1).
    double next();

private:
    quint64 m_state = 9098160460397411210ull;
};

struct WashiSpeck
{
    QRectF ellipse; // in the tile's y-up space
    double alpha;

    static WashiSpeck draw(WashiRandom &random);
};

namespace WashiPaper {
// The 320 × 320 pixel fibre tile in `fibre`; null when the image cannot be made. Pure; any thread.
QImage tile(const QColor &fibre);
// The tile of the light (grey fibres) or dark (white fibres) appearance, made on first use and kept. Main thread.
const QImage &forAppearance(bool dark);
} // namespace WashiPaper

namespace Seigaiha {
// The 104 × 52 pixel wave-scale tile in `ring`; null when the image cannot be made. Pure; any thread.
QImage tile(const QColor &ring);
// The tile of the light (brown rings) or dark (pale gold rings) appearance, made on first use and kept. Main thread.
const QImage &forAppearance(bool dark);
} // namespace Seigaiha

} // namespace pellam
