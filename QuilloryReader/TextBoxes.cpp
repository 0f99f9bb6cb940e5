// Where a text detector's probability map says the lines of text are, and the line pictures cut from them.
#include "TextBoxes.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace pellam::reader {

namespace {

constexpr float textAbove = 0.3f;
constexpr double likelyBox = 0.6;
constexpr float thinnest = 3;
constexpr double widening = 1.5;
constexpr double upright = 1.5; // a box this many times taller than wide holds a line written top to bottom

// The mean probability inside `contour`, over its bounding box only.
double meanInside(const cv::Mat &probabilities, const std::vector<cv::Point> &contour)
{
    const cv::Rect bounds = cv::boundingRect(contour) & cv::Rect(0, 0, probabilities.cols, probabilities.rows);
    if (bounds.empty())
        return 0;
    cv::Mat mask = cv::Mat::zeros(bounds.size(), CV_8U);
    std::vector<cv::Point> shifted;
    shifted.reserve(contour.size());
    for (const cv::Point &point : contour)
        shifted.push_back(point - bounds.tl());
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{shifted}, cv::Scalar(1));
    return cv::mean(probabilities(bounds), mask)[0];
}

// The corners clockwise from the top left: the top left has the smallest sum of coordinates, the bottom right the
// largest; the top right the smallest difference of y and x.
std::vector<cv::Point2f> clockwise(const cv::Point2f (&points)[4])
{
    std::vector<cv::Point2f> sorted(points, points + 4);
    const auto sum = [](const cv::Point2f &p) { return p.x + p.y; };
    const auto difference = [](const cv::Point2f &p) { return p.y - p.x; };
    const auto bySum = std::minmax_element(sorted.begin(), sorted.end(),
                                           [&](const auto &a, const auto &b) { return sum(a) < sum(b); });
    const auto byDifference = std::minmax_element(
        sorted.begin(), sorted.end(), [&](const auto &a, const auto &b) { return difference(a) < difference(b); });
    return {*bySum.first, *byDifference.first, *bySum.second, *byDifference.second};
}

} // namespace

std::vector<TextBox> textBoxes(const cv::Mat &probabilities, cv::Point2f scale, size_t most)
{
    cv::Mat mask = probabilities > textAbove;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    std::vector<std::pair<double, TextBox>> found;
    for (const std::vector<cv::Point> &contour : contours) {
        if (contour.size() < 4)
            continue;
        cv::RotatedRect region = cv::minAreaRect(contour);
        if (std::min(region.size.width, region.size.height) < thinnest)
            continue;
        const double likelihood = meanInside(probabilities, contour);
        if (likelihood < likelyBox)
            continue;
        const double area = double(region.size.width) * region.size.height;
        const double perimeter = 2.0 * (region.size.width + region.size.height);
        const float grow = float(2 * area * widening / perimeter);
        region.size += cv::Size2f(grow, grow);
        cv::Point2f points[4];
        region.points(points);
        for (cv::Point2f &point : points)
            point = cv::Point2f(point.x * scale.x, point.y * scale.y);
        found.emplace_back(likelihood, TextBox{clockwise(points)});
    }
    if (found.size() > most) {
        std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(most), found.end(),
                          [](const auto &a, const auto &b) { return a.first > b.first; });
        found.resize(most);
    }
    std::vector<TextBox> boxes;
    boxes.reserve(found.size());
    for (auto &[likelihood, box] : found)
        boxes.push_back(std::move(box));
    return boxes;
}

cv::Mat linePicture(const cv::Mat &picture, const TextBox &box, int height, int widest)
{
    std::vector<cv::Point2f> corners = box.corners;
    const double across = std::max(cv::norm(corners[0] - corners[1]), cv::norm(corners[2] - corners[3]));
    const double down = std::max(cv::norm(corners[0] - corners[3]), cv::norm(corners[1] - corners[2]));
    if (down >= upright * across) {
        // Read from the bottom up, as such a line turned to stand upright is read.
        std::rotate(corners.begin(), corners.begin() + 3, corners.end());
    }
    const double wide = std::max(cv::norm(corners[0] - corners[1]), 1.0);
    const double high = std::max(cv::norm(corners[0] - corners[3]), 1.0);
    const int width = std::clamp(int(std::ceil(height * wide / high)), 1, widest);
    const std::vector<cv::Point2f> target{{0, 0}, {float(width), 0}, {float(width), float(height)}, {0, float(height)}};
    cv::Mat line;
    cv::warpPerspective(picture, line, cv::getPerspectiveTransform(corners, target), cv::Size(width, height),
                        cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return line;
}

} // namespace pellam::reader
