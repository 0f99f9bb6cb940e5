// Page outlines from bright regions and from edges, and the perspective correction that straightens them.
#include "Platform/PageOutline.h"

#include "Foundation/Logging.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pellam::PageOutline {
namespace {

// Outlines are looked for on a copy this large: enough for a page's edges, and quick.
constexpr int workingSide = 640;
// Outlines smaller than this share of the picture are specks, not pages.
constexpr double smallestShare = 0.02;
// A page whose mean brightness differs from its surroundings by this much stands out fully.
constexpr double clearContrast = 96;

using Contour = std::vector<cv::Point>;

cv::Mat greyOf(const QImage &picture)
{
    const QImage grey = picture.scaled(workingSide, workingSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat wrapped(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                          size_t(grey.bytesPerLine()));
    cv::Mat blurred;
    cv::GaussianBlur(wrapped, blurred, cv::Size(5, 5), 0);
    return blurred;
}

// The outer contours of the bright regions (a page on a darker ground) and of the edges (a page on any ground).
std::vector<Contour> contours(const cv::Mat &grey)
{
    cv::Mat bright;
    cv::threshold(grey, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::Mat edges;
    cv::Canny(grey, edges, 50, 150);
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<Contour> found;
    for (const cv::Mat &map : {bright, edges}) {
        std::vector<Contour> some;
        cv::findContours(map, some, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        found.insert(found.end(), some.begin(), some.end());
    }
    return found;
}

// The contour simplified to a convex four-sided shape, or nothing.
std::optional<Contour> quadOf(const Contour &contour)
{
    Contour simple;
    cv::approxPolyDP(contour, simple, 0.02 * cv::arcLength(contour, true), true);
    if (simple.size() != 4 || !cv::isContourConvex(simple))
        return std::nullopt;
    return simple;
}

// How far the inside of `quad` differs in brightness from a band around it, 0 to 1.
double contrast(const cv::Mat &grey, const Contour &quad)
{
    cv::Mat inside = cv::Mat::zeros(grey.size(), CV_8UC1);
    cv::fillConvexPoly(inside, quad, cv::Scalar(255));
    const int band = std::max(3, std::min(grey.cols, grey.rows) / 30);
    cv::Mat around;
    cv::dilate(inside, around, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * band + 1, 2 * band + 1)));
    around -= inside;
    if (cv::countNonZero(around) == 0)
        return 0;
    const double difference = std::abs(cv::mean(grey, inside)[0] - cv::mean(grey, around)[0]);
    return std::min(1.0, difference / clearContrast);
}

// Corners in the outline's order, by the sums and differences of their coordinates.
Outline outlineOf(const Contour &quad, const cv::Size &size, double confidence)
{
    const auto by = [&quad](auto key) {
        return *std::min_element(quad.begin(), quad.end(),
                                 [&key](const cv::Point &a, const cv::Point &b) { return key(a) < key(b); });
    };
    const auto fraction = [&size](const cv::Point &point) {
        return QPointF(double(point.x) / size.width, double(point.y) / size.height);
    };
    return Outline{
        .topLeft = fraction(by([](const cv::Point &p) { return p.x + p.y; })),
        .topRight = fraction(by([](const cv::Point &p) { return p.y - p.x; })),
        .bottomRight = fraction(by([](const cv::Point &p) { return -(p.x + p.y); })),
        .bottomLeft = fraction(by([](const cv::Point &p) { return p.x - p.y; })),
        .confidence = confidence,
    };
}

double length(const cv::Point2f &a, const cv::Point2f &b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

} // namespace

std::optional<Outline> find(const QImage &picture)
{
    if (picture.isNull())
        return std::nullopt;
    try {
        const cv::Mat grey = greyOf(picture);
        const double smallest = smallestShare * grey.cols * grey.rows;
        std::optional<Contour> best;
        double bestArea = smallest;
        double bestFit = 0;
        for (const Contour &contour : contours(grey)) {
            const std::optional<Contour> quad = quadOf(contour);
            const double area = quad ? cv::contourArea(*quad) : 0;
            if (area > bestArea) {
                const double outlined = cv::contourArea(contour);
                best = quad;
                bestArea = area;
                bestFit = std::min(outlined, area) / std::max(outlined, area);
            }
        }
        if (!best)
            return std::nullopt;
        // A shape that fits four sides closely but doesn't stand out is only half sure.
        const double confidence = bestFit * (0.5 + 0.5 * contrast(grey, *best));
        return outlineOf(*best, grey.size(), confidence);
    } catch (const cv::Exception &error) {
        qCWarning(logPlatform) << "Page outline search failed:" << error.what();
        return std::nullopt;
    }
}

QImage straightened(const QImage &picture, const Outline &outline)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const auto pixels = [&rgba](const QPointF &point) {
        return cv::Point2f(float(point.x() * rgba.width()), float(point.y() * rgba.height()));
    };
    const std::array<cv::Point2f, 4> from{pixels(outline.topLeft), pixels(outline.topRight),
                                          pixels(outline.bottomRight), pixels(outline.bottomLeft)};
    const int width = int(std::lround(std::max(length(from[0], from[1]), length(from[3], from[2]))));
    const int height = int(std::lround(std::max(length(from[0], from[3]), length(from[1], from[2]))));
    if (rgba.isNull() || width < 2 || height < 2)
        return {};
    const std::array<cv::Point2f, 4> to{cv::Point2f(0, 0), cv::Point2f(float(width), 0),
                                        cv::Point2f(float(width), float(height)), cv::Point2f(0, float(height))};
    try {
        const cv::Mat source(rgba.height(), rgba.width(), CV_8UC4, const_cast<uchar *>(rgba.constBits()),
                             size_t(rgba.bytesPerLine()));
        QImage page(width, height, QImage::Format_RGBA8888);
        cv::Mat target(height, width, CV_8UC4, page.bits(), size_t(page.bytesPerLine()));
        cv::warpPerspective(source, target, cv::getPerspectiveTransform(from.data(), to.data()), target.size(),
                            cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        return page;
    } catch (const cv::Exception &error) {
        qCWarning(logPlatform) << "Page straightening failed:" << error.what();
        return {};
    }
}

} // namespace pellam::PageOutline
