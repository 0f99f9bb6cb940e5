// Aesthetics from a working copy of the picture: sharpness net of noise, exposure, contrast and faces; utility
// pictures from their flat areas of few colours.
#include "Platform/PhotoAesthetics.h"

#include "Platform/FaceCascade.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace pellam {
namespace {

// Measures are taken on a copy this large, so that they mean the same for every size of photo.
constexpr int workingSide = 512;

// The steepness of a blurred photo's edges and of a crisp one's (Sobel, 8-bit units).
constexpr double blurredEdges = 10;
constexpr double crispEdges = 200;
// Noise this strong (deviation in 8-bit units) spoils a photo fully.
constexpr double fullNoise = 12;
// A face smaller than this share of the picture is in the crowd, not the subject.
constexpr double subjectFace = 0.01;
constexpr int faceSearchSide = 256;

// A utility picture: most of it flat, and a few colours cover nearly all of it.
constexpr double flatGradient = 2;
constexpr double flatShare = 0.6;
constexpr double fewColoursShare = 0.6;
constexpr int fewColours = 4;

float clamp01(double value)
{
    return float(std::clamp(value, 0.0, 1.0));
}

cv::Mat rgbOf(const QImage &picture)
{
    QImage working = picture.convertToFormat(QImage::Format_RGB888);
    if (std::max(working.width(), working.height()) > workingSide)
        working = working.scaled(workingSide, workingSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const cv::Mat wrapped(working.height(), working.width(), CV_8UC3, const_cast<uchar *>(working.constBits()),
                          size_t(working.bytesPerLine()));
    return wrapped.clone();
}

// The deviation of the picture's noise, from the mean difference to its median-filtered self, which keeps edges.
double noiseOf(const cv::Mat &grey, const cv::Mat &smooth)
{
    cv::Mat difference;
    cv::absdiff(grey, smooth, difference);
    // For Gaussian noise the mean absolute difference is about four fifths of the deviation.
    return cv::mean(difference)[0] * 1.25;
}

// The strength of the gradient at every pixel (Sobel, 8-bit units).
cv::Mat gradientOf(const cv::Mat &grey)
{
    cv::Mat dx;
    cv::Mat dy;
    cv::Sobel(grey, dx, CV_32F, 1, 0);
    cv::Sobel(grey, dy, CV_32F, 0, 1);
    cv::Mat strength;
    cv::magnitude(dx, dy, strength);
    return strength;
}

// How steep the picture's edges are once noise is filtered out: the mean gradient weighted by itself, which is the
// height of an edge divided by its width, so a blurred edge counts less however strong it is.
double edgeSteepness(const cv::Mat &smooth)
{
    const cv::Mat strength = gradientOf(smooth);
    const double sum = cv::sum(strength)[0];
    return sum > 0 ? strength.dot(strength) / sum : 0;
}

// 1 for a mean brightness a little below the middle, less for darker or brighter photos and for clipped areas.
double exposureOf(const cv::Mat &grey)
{
    const double mean = cv::mean(grey)[0] / 255;
    const double level = 1 - std::clamp(std::abs(mean - 0.45) / 0.45, 0.0, 1.0);
    const double clipped = double(cv::countNonZero(grey <= 5) + cv::countNonZero(grey >= 250)) / double(grey.total());
    return level * (1 - std::clamp(clipped * 2, 0.0, 1.0));
}

bool hasSubjectFace(const QImage &picture)
{
    // A face large enough to be the subject is found on a small copy too, in a fraction of the time.
    const std::optional<QList<QRectF>> faces = FaceCascade::find(
        picture.scaled(faceSearchSide, faceSearchSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (!faces)
        return false;
    return std::any_of(faces->begin(), faces->end(),
                       [](const QRectF &box) { return box.width() * box.height() >= subjectFace; });
}

bool isUtility(const cv::Mat &rgb, const cv::Mat &grey)
{
    const double flat = double(cv::countNonZero(gradientOf(grey) < flatGradient)) / double(grey.total());
    if (flat < flatShare)
        return false;
    // Colours told apart finely: a photo's smoothest sky still spreads over many of them, a screen's panels don't.
    std::vector<int> counts(size_t(1) << 15, 0);
    for (auto pixel = rgb.begin<cv::Vec3b>(); pixel != rgb.end<cv::Vec3b>(); ++pixel)
        ++counts[size_t(((*pixel)[0] >> 3) << 10 | ((*pixel)[1] >> 3) << 5 | ((*pixel)[2] >> 3))];
    std::partial_sort(counts.begin(), counts.begin() + fewColours, counts.end(), std::greater<>());
    int covered = 0;
    for (int index = 0; index < fewColours; ++index)
        covered += counts[size_t(index)];
    return double(covered) / double(rgb.total()) >= fewColoursShare;
}

} // namespace

std::optional<PhotoAesthetics> PhotoAesthetics::of(const QImage &picture)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return std::nullopt;
    const cv::Mat rgb = rgbOf(picture);
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);

    cv::Mat smooth;
    cv::medianBlur(grey, smooth, 5);
    const double noise = noiseOf(grey, smooth);
    const float sharpness = clamp01((std::log10(edgeSteepness(smooth) + 1) - std::log10(blurredEdges)) /
                                    std::log10(crispEdges / blurredEdges));
    const float exposure = float(exposureOf(grey));
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(grey, mean, deviation);
    const float contrast = clamp01(deviation[0] / 255 / 0.25);
    const float clean = 1 - clamp01(noise / fullNoise);
    const float face = hasSubjectFace(picture) ? 1.0F : 0.0F;

    const float merit = 0.45F * sharpness + 0.25F * exposure + 0.1F * contrast + 0.15F * clean + 0.05F * face;
    return PhotoAesthetics{2 * merit - 1, isUtility(rgb, grey)};
}

} // namespace pellam
