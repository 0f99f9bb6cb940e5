// Soft shadows for pictures drawn in C++: a blur of a picture's alpha.
#pragma once

#include <QImage>

namespace pellam {

// Three box blurs of the alpha of `shadow`, close to a Gaussian of deviation `sigma` pixels; every pixel becomes black
// of the blurred alpha. Expects 32-bit ARGB; pure, any thread.
void blurAlpha(QImage &shadow, double sigma);

} // namespace pellam
