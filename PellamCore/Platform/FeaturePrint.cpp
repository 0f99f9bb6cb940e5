// Feature prints from a small copy of the picture: its grey layout, a soft histogram of its colours and a histogram
// of its edge directions in four quarters.
#include "Platform/FeaturePrint.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace pellam {
namespace {

// Every print is made from a square copy this large: small enough to ignore noise and re-encoding, large enough to
// keep a scene's shapes.
constexpr int side = 96;
constexpr int layoutSide = 12;
constexpr int colourBins = 4; // per Lab channel
constexpr int edgeCells = 2;  // per side
constexpr int edgeDirections = 8;
static_assert(FeaturePrint::layoutLength == layoutSide * layoutSide &&
              FeaturePrint::colourLength == colourBins * colourBins * colourBins &&
              FeaturePrint::edgeLength == edgeCells * edgeCells * edgeDirections);

// a and b of natural colours lie within this much of grey (128 in 8-bit Lab); brighter colours fill the end bins.
constexpr float colourReach = 40;
constexpr double middleGrey = 118;

cv::Mat smallCopy(const QImage &picture)
{
    const QImage scaled = picture.convertToFormat(QImage::Format_RGB888)
                              .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const cv::Mat wrapped(scaled.height(), scaled.width(), CV_8UC3, const_cast<uchar *>(scaled.constBits()),
                          size_t(scaled.bytesPerLine()));
    cv::Mat blurred;
    cv::GaussianBlur(wrapped, blurred, cv::Size(0, 0), 1.2);
    return blurred;
}

// Scales `values` to a length of one; all zeros when there is nothing to scale (a flat picture).
void toUnitLength(std::span<float> values)
{
    double sum = 0;
    for (const float value : values)
        sum += double(value) * value;
    const double norm = std::sqrt(sum);
    for (float &value : values)
        value = norm > 1e-6 ? float(value / norm) : 0.0F;
}

// A histogram made a unit vector of square roots, so that one dot product gives the Bhattacharyya coefficient.
void toRootHistogram(std::span<float> values)
{
    double sum = 0;
    for (const float value : values)
        sum += value;
    for (float &value : values)
        value = sum > 1e-6 ? float(std::sqrt(value / sum)) : 0.0F;
}

// The grey picture at the layout's size, without its mean brightness and contrast.
void addLayout(const cv::Mat &grey, std::span<float> out)
{
    cv::Mat small;
    cv::resize(grey, small, cv::Size(layoutSide, layoutSide), 0, 0, cv::INTER_AREA);
    const float mean = float(cv::mean(small)[0]);
    for (int y = 0; y < layoutSide; ++y)
        for (int x = 0; x < layoutSide; ++x)
            out[size_t(y * layoutSide + x)] = small.at<float>(y, x) - mean;
    toUnitLength(out);
}

// The position of `value` among `bins` bins of [low, high], for soft binning: bin centres sit at whole numbers.
float binPosition(float value, float low, float high, int bins)
{
    return std::clamp((value - low) / (high - low) * float(bins) - 0.5F, 0.0F, float(bins - 1));
}

// Spreads one weight over the two nearest bins of each axis, so that noise moves weight smoothly between bins.
template <size_t Axes>
void addSoftly(std::span<float> histogram, const std::array<float, Axes> &positions, const std::array<int, Axes> &bins,
               float weight)
{
    for (int corner = 0; corner < (1 << Axes); ++corner) {
        float share = weight;
        int index = 0;
        for (size_t axis = 0; axis < Axes; ++axis) {
            const int low = int(positions[axis]);
            const int high = std::min(low + 1, bins[axis] - 1);
            const float part = positions[axis] - float(low);
            const bool upper = (corner >> axis) & 1;
            share *= upper ? part : 1.0F - part;
            index = index * bins[axis] + (upper ? high : low);
        }
        histogram[size_t(index)] += share;
    }
}

// The colours at a mean brightness of the middle grey, so that another exposure of a shot keeps its colours.
void addColours(const cv::Mat &rgb, const cv::Mat &grey, std::span<float> out)
{
    const double brightness = cv::mean(grey)[0];
    cv::Mat levelled;
    rgb.convertTo(levelled, CV_8UC3, brightness > 1 ? middleGrey / brightness : 1.0);
    cv::Mat lab;
    cv::cvtColor(levelled, lab, cv::COLOR_RGB2Lab);
    for (int y = 0; y < lab.rows; ++y) {
        for (int x = 0; x < lab.cols; ++x) {
            const cv::Vec3b pixel = lab.at<cv::Vec3b>(y, x);
            addSoftly<3>(out,
                         {binPosition(pixel[0], 0, 255, colourBins),
                          binPosition(pixel[1], 128 - colourReach, 128 + colourReach, colourBins),
                          binPosition(pixel[2], 128 - colourReach, 128 + colourReach, colourBins)},
                         {colourBins, colourBins, colourBins}, 1.0F);
        }
    }
    toRootHistogram(out);
}

// Edge directions (0 to 180 degrees) weighted by their strength, per quarter of the picture.
void addEdges(const cv::Mat &grey, std::span<float> out)
{
    cv::Mat dx;
    cv::Mat dy;
    cv::Sobel(grey, dx, CV_32F, 1, 0);
    cv::Sobel(grey, dy, CV_32F, 0, 1);
    const int cell = side / edgeCells;
    for (int y = 1; y < side - 1; ++y) {
        for (int x = 1; x < side - 1; ++x) {
            const float gx = dx.at<float>(y, x);
            const float gy = dy.at<float>(y, x);
            const float strength = std::sqrt(gx * gx + gy * gy);
            float angle = std::atan2(gy, gx);
            if (angle < 0)
                angle += std::numbers::pi_v<float>;
            const float position = std::fmod(angle / std::numbers::pi_v<float> * edgeDirections, float(edgeDirections));
            const int low = int(position) % edgeDirections;
            const int high = (low + 1) % edgeDirections;
            const float part = position - std::floor(position);
            const int offset = ((y / cell) * edgeCells + x / cell) * edgeDirections;
            out[size_t(offset + low)] += strength * (1.0F - part);
            out[size_t(offset + high)] += strength * part;
        }
    }
    toRootHistogram(out);
}

} // namespace

std::optional<FeaturePrint> FeaturePrint::of(const QImage &picture)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return std::nullopt;
    const cv::Mat rgb = smallCopy(picture);
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    grey.convertTo(grey, CV_32F);

    std::vector<float> values(size_t(length), 0.0F);
    const std::span<float> all(values);
    addLayout(grey, all.subspan(0, layoutLength));
    addColours(rgb, grey, all.subspan(layoutLength, colourLength));
    addEdges(grey, all.subspan(layoutLength + colourLength, edgeLength));
    return FeaturePrint(std::move(values));
}

} // namespace pellam
