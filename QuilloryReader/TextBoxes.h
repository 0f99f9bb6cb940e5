// Where a text detector's probability map says the lines of text are, and the line pictures cut from them.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace pellam::reader {

// One detected line of text: its four corners in the picture, clockwise from the top left.
struct TextBox
{
    std::vector<cv::Point2f> corners;
};

// The line boxes of a detector's map of text probabilities (CV_32F, one value per pixel of the detector's input),
// scaled by `scale` into the picture's pixels (`scale` = picture size / map size, per axis). A box is a region above
// 0.3 whose mean probability is at least 0.6 and whose shorter side is at least 3 pixels, widened by 1.5 times its
// area over its perimeter (the detector marks only the middle of a line). At most `most` boxes, the likeliest first
// when more are found. Pure; any thread.
std::vector<TextBox> textBoxes(const cv::Mat &probabilities, cv::Point2f scale, size_t most);

// The picture of `box` cut from `picture` (8-bit, any channels), straightened and scaled to `height` pixels high, its
// width in proportion but at most `widest`; a box much taller than wide is taken as written top to bottom and turned.
// Pure; any thread.
cv::Mat linePicture(const cv::Mat &picture, const TextBox &box, int height, int widest);

} // namespace pellam::reader
