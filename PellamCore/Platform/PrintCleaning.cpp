// A picture of print cleaned for text recognition: grey, shadows divided out, contrast stretched, straightened by
// the skew of its lines, and enlarged when its text is small; or made black and white, faint print solid.
#include "Platform/PrintCleaning.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace pellam::PrintCleaning {
namespace {

constexpr double largestSkew = 6;
constexpr double coarseStep = 1;
constexpr double fineStep = 0.25;
constexpr double leastSkew = 0.5;
constexpr int skewSide = 900;     // the skew is measured on a copy at most this wide
constexpr double inkShare = 0.02; // the darkest share of the pixels taken for ink when stretching
constexpr uchar white = 255;
constexpr int darkestInk = 128;  // ink is stretched at most twice as dark, lest the paper's grain turn to specks
constexpr int surroundSide = 31; // the paper around a pixel, wider than a letter of enlarged small print
constexpr double inkBelow = 15;  // how much darker than its surroundings a pixel must be to count as ink

cv::Mat wrapped(const QImage &grey)
{
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                   size_t(grey.bytesPerLine()));
}

QImage imageOf(const cv::Mat &grey)
{
    QImage image(grey.cols, grey.rows, QImage::Format_Grayscale8);
    for (int row = 0; row < grey.rows; ++row)
        std::copy_n(grey.ptr<uchar>(row), grey.cols, image.scanLine(row));
    return image;
}

// How sharply the rows of dark pixels rise and fall when `ink` is turned by `degrees`: level lines give the
// sharpest profile.
double sharpness(const cv::Mat &ink, double degrees)
{
    const cv::Point2f centre(float(ink.cols) / 2, float(ink.rows) / 2);
    cv::Mat turned;
    cv::warpAffine(ink, turned, cv::getRotationMatrix2D(centre, degrees, 1), ink.size(), cv::INTER_NEAREST,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat rows;
    cv::reduce(turned, rows, 1, cv::REDUCE_SUM, CV_64F);
    double sum = 0;
    for (int row = 1; row < rows.rows; ++row) {
        const double step = rows.at<double>(row) - rows.at<double>(row - 1);
        sum += step * step;
    }
    return sum;
}

// The angle among `from` to `to` in `step` steps whose profile is sharpest.
double sharpest(const cv::Mat &ink, double from, double to, double step)
{
    double best = 0;
    double bestSharpness = -1;
    for (double degrees = from; degrees <= to + step / 2; degrees += step) {
        const double value = sharpness(ink, degrees);
        if (value > bestSharpness) {
            bestSharpness = value;
            best = degrees;
        }
    }
    return best;
}

// The paper's light: the ink closed over by the lightest pixels around it, then smoothed.
cv::Mat lightOf(const cv::Mat &grey, double lineHeight)
{
    const int side = std::clamp(int(std::lround(3 * lineHeight)) | 1, 31, 121);
    cv::Mat light;
    cv::dilate(grey, light, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(side, side)));
    cv::blur(light, light, cv::Size(side, side));
    return light;
}

// `grey` divided by its light and stretched so that its darkest share becomes black.
cv::Mat evened(const cv::Mat &grey, double lineHeight)
{
    cv::Mat divided;
    cv::divide(grey, lightOf(grey, lineHeight), divided, white);
    int histogram[256] = {};
    for (int row = 0; row < divided.rows; ++row) {
        const uchar *pixel = divided.ptr<uchar>(row);
        for (int column = 0; column < divided.cols; ++column)
            ++histogram[pixel[column]];
    }
    const double wanted = inkShare * double(divided.total());
    double counted = 0;
    int ink = 0;
    while (ink < darkestInk && counted + histogram[ink] < wanted)
        counted += histogram[ink++];
    cv::Mat stretched;
    divided.convertTo(stretched, CV_8U, double(white) / double(white - ink), -double(ink) * white / (white - ink));
    return stretched;
}

double skewOf(const cv::Mat &grey)
{
    cv::Mat small = grey;
    if (grey.cols > skewSide)
        cv::resize(grey, small, cv::Size(), double(skewSide) / grey.cols, double(skewSide) / grey.cols, cv::INTER_AREA);
    cv::Mat ink;
    cv::threshold(small, ink, 0, 1, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    if (cv::countNonZero(ink) == 0)
        return 0;
    const double coarse = sharpest(ink, -largestSkew, largestSkew, coarseStep);
    const double fine = sharpest(ink, coarse - coarseStep / 2, coarse + coarseStep / 2, fineStep);
    return std::abs(fine) < leastSkew ? 0 : fine;
}

} // namespace

double skew(const QImage &picture)
{
    if (picture.isNull())
        return 0;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    return skewOf(wrapped(grey));
}

QImage cleaned(const QImage &picture, double scale, double lineHeight)
{
    if (picture.isNull())
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat even = evened(wrapped(grey), lineHeight);
    const double degrees = skewOf(even);
    const double factor = std::clamp(scale, 1.0, 3.0);
    const cv::Size size(int(std::lround(even.cols * factor)), int(std::lround(even.rows * factor)));
    cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(float(even.cols) / 2, float(even.rows) / 2), degrees, factor);
    turn.at<double>(0, 2) += (size.width - even.cols) / 2.0;
    turn.at<double>(1, 2) += (size.height - even.rows) / 2.0;
    cv::Mat result;
    cv::warpAffine(even, result, turn, size, factor > 1 ? cv::INTER_CUBIC : cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(white));
    return imageOf(result);
}

QImage blackAndWhite(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat result;
    cv::adaptiveThreshold(wrapped(grey), result, white, cv::ADAPTIVE_THRESH_GAUSSIAN_C, cv::THRESH_BINARY, surroundSide,
                          inkBelow);
    return imageOf(result);
}

QImage enlarged(const QImage &picture, double scale)
{
    if (picture.isNull())
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const double factor = std::clamp(scale, 1.0, 3.0);
    cv::Mat result;
    cv::resize(wrapped(grey), result, cv::Size(), factor, factor, cv::INTER_LANCZOS4);
    return imageOf(result);
}

} // namespace pellam::PrintCleaning
