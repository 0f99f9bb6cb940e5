// The box blur behind the soft shadows.
#include "Look/AlphaBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellam {

void blurAlpha(QImage &shadow, double sigma)
{
    // Three boxes of width w have a variance of (w² - 1) / 4 together; setting that to sigma²
    // gives w = sqrt(4 sigma² + 1) and radius (w - 1) / 2. For sigma 4 that is 3.53, rounded to 4.
    // The radius is at least 1, so even sigma 0 blurs a little.
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const int width = shadow.width();
    const int height = shadow.height();
    std::vector<int> alpha(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shadow.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * width + x] = qAlpha(line[x]);
    }
    std::vector<int> pass(alpha.size());
    // Serves both directions: `step` leads along a line, `lineStep` to the next one.
    const auto box = [&](int count, int step, int lines, int lineStep) {
        for (int line = 0; line < lines; ++line) {
            const size_t start = size_t(line) * lineStep;
            for (int i = 0; i < count; ++i) {
                int sum = 0;
                for (int k = std::max(0, i - radius); k <= std::min(count - 1, i + radius); ++k)
                    sum += alpha[start + size_t(k) * step];
                // The divisor stays the full window at the edges, so pixels outside count as
                // transparent: with radius 1, the end of an opaque row becomes 510 / 3 = 170.
                pass[start + size_t(i) * step] = sum / (2 * radius + 1);
            }
        }
        alpha.swap(pass);
    };
    for (int round = 0; round < 3; ++round) {
        box(width, 1, height, width);
        box(height, width, width, 1);
    }
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(0, 0, 0, alpha[size_t(y) * width + x]);
    }
}

} // namespace pellam
