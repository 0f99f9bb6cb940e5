// A small slip on a larger scanned page, found as the one dense block of print.
#include "Platform/SlipOutline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace pellam::SlipOutline {
namespace {

constexpr int workingSide = 800;
constexpr double leastInk = 0.002;  // share of the picture's pixels below which it holds no print to speak of
constexpr double slipInk = 0.6;     // share of all ink the slip's block holds
constexpr double largestSlip = 0.4; // share of the picture the slip's block covers at most
constexpr double joiningGap = 0.03; // marks this close (a share of the longer side) are one block
constexpr double keptPart = 0.05;   // blocks with less ink than this share of the largest's are specks or notes
constexpr double margin = 0.015;    // added around the block on each side, a share of the longer side
constexpr double inkContrast = 25;  // how much darker than its surroundings a pixel of print is

cv::Mat greyOf(const QImage &picture)
{
    const QImage grey = picture.scaled(workingSide, workingSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                   size_t(grey.bytesPerLine()))
        .clone();
}

// Pixels darker than the paper around them: print on a light slip, whatever the ground's shade.
cv::Mat inkOf(const cv::Mat &grey)
{
    const int block = (std::max(grey.cols, grey.rows) / 20) | 1;
    cv::Mat ink;
    cv::adaptiveThreshold(grey, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, block, inkContrast);
    return ink;
}

struct Block
{
    cv::Rect box;
    int ink = 0;
};

// The blocks of marks joined across the gaps between characters, words and lines, with the ink each holds. Marks
// along the picture's edge are no print: a scanner's shadow, the lid's rim, a page turned a hair in the scan.
std::vector<Block> blocksOf(const cv::Mat &ink)
{
    const int gap = std::max(3, int(joiningGap * std::max(ink.cols, ink.rows)));
    cv::Mat joined;
    cv::morphologyEx(ink, joined, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(gap, gap)));
    cv::Mat labels, stats, centres;
    const int count = cv::connectedComponentsWithStats(joined, labels, stats, centres, 8, CV_32S);
    std::vector<Block> blocks;
    for (int label = 1; label < count; ++label) {
        const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                           stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        if (box.x > 0 && box.y > 0 && box.br().x < ink.cols && box.br().y < ink.rows)
            blocks.push_back({box, cv::countNonZero(ink(box))});
    }
    return blocks;
}

} // namespace

std::optional<QRectF> find(const QImage &picture)
{
    if (picture.isNull())
        return std::nullopt;
    const cv::Mat grey = greyOf(picture);
    const cv::Mat ink = inkOf(grey);
    const double area = double(grey.cols) * grey.rows;
    const std::vector<Block> blocks = blocksOf(ink);
    int allInk = 0;
    for (const Block &block : blocks)
        allInk += block.ink;
    if (allInk < leastInk * area)
        return std::nullopt;
    const auto largest =
        std::max_element(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.ink < b.ink; });
    if (largest == blocks.end())
        return std::nullopt;
    // A slip's sections, parted by blank rows, are blocks of their own: join those within a gap of its box. A note
    // written beside the slip stands further off, and stays out.
    const int gap = int(joiningGap * std::max(grey.cols, grey.rows));
    cv::Rect box = largest->box;
    int held = 0;
    for (bool grew = true; grew;) {
        grew = false;
        held = 0;
        for (const Block &block : blocks) {
            const cv::Rect near(box.x - gap, box.y - gap, box.width + 2 * gap, box.height + 2 * gap);
            if (block.ink < keptPart * largest->ink || (near & block.box).area() == 0)
                continue;
            held += block.ink;
            if ((box | block.box) != box) {
                box |= block.box;
                grew = true;
            }
        }
    }
    if (held < slipInk * allInk || box.area() > largestSlip * area)
        return std::nullopt;
    const double side = std::max(grey.cols, grey.rows);
    const QRectF found(double(box.x) / grey.cols, double(box.y) / grey.rows, double(box.width) / grey.cols,
                       double(box.height) / grey.rows);
    const QRectF padded = found.adjusted(-margin * side / grey.cols, -margin * side / grey.rows,
                                         margin * side / grey.cols, margin * side / grey.rows);
    return padded.intersected(QRectF(0, 0, 1, 1));
}

} // namespace pellam::SlipOutline
