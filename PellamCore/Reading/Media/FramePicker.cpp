// Frame measures, picking, stillness and fingerprints.
#include "Reading/Media/FramePicker.h"

#include "Foundation/PlainText.h"
#include "Reading/Media/VideoReader.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace pellam::FramePicker {
namespace {

constexpr int framesSampled = 9;
constexpr double secondsPerExtraFrame = 300;
// Reached at 1800 seconds: 9 frames plus 6 extra.
constexpr int mostFramesSampled = 15;
constexpr double darkest = 14;
constexpr double flattest = 6;
constexpr double brightSlide = 225;
constexpr double flattestSlide = 2.5;
constexpr double stillnessScale = 30;
constexpr double unlikeFrames = 255;
constexpr double distinctFrames = 4;

constexpr int fingerprintFrames = 12;
constexpr int fingerprintSide = 320;
constexpr double largestShare = 20; // the largest 1/20 of the differences
constexpr double sameFramesLimit = 12;
constexpr double wordFractions[] = {0.2, 0.5, 0.8};
constexpr int wordSide = 1280;
constexpr qsizetype shortestPlainLine = 6; // longer than 5, the padding spaces included
constexpr double sameWordsShare = 0.85;

// The absolute differences of the pixels at the same positions, over the shorter of the two.
std::vector<int> differences(const QByteArray &first, const QByteArray &second)
{
    // Pixels beyond the shorter frame are ignored, so a caller that cares about unequal sizes must
    // check them itself, as meanDifference() does.
    const qsizetype count = std::min(first.size(), second.size());
    std::vector<int> found(size_t(count), 0);
    for (qsizetype index = 0; index < count; ++index)
        found[size_t(index)] = std::abs(int(uchar(first[index])) - int(uchar(second[index])));
    return found;
}

// The mean absolute difference of two frames of the same non-zero size; nothing for frames of different sizes.
std::optional<double> meanDifference(const QByteArray &first, const QByteArray &second)
{
    // The empty check also keeps the division below from dividing by zero.
    if (first.isEmpty() || first.size() != second.size())
        return std::nullopt;
    const std::vector<int> found = differences(first, second);
    return double(std::accumulate(found.cbegin(), found.cend(), 0LL)) / double(found.size());
}

// The mean of the largest 5 % of the differences (at least one of them).
double largestDifferences(const QByteArray &first, const QByteArray &second)
{
    std::vector<int> found = differences(first, second);
    if (found.empty())
        return 0;
    // A 64 by 48 frame has 3072 differences, and 3072 / 20 = 153.6 gives the largest 153. Below 20
    // differences the quotient would round down to 0, so one is taken.
    const size_t count = found.size() >= size_t(largestShare) ? size_t(double(found.size()) / largestShare) : 1;
    // Moves the `count` largest values to the front in no particular order, which is enough for a
    // mean and cheaper than a full sort.
    std::nth_element(found.begin(), found.begin() + std::ptrdiff_t(count - 1), found.end(), std::greater<>());
    return double(std::accumulate(found.cbegin(), found.cbegin() + std::ptrdiff_t(count), 0LL)) / double(count);
}

bool isDistinct(const Sample &candidate, const QList<Sample> &picked)
{
    return std::none_of(picked.cbegin(), picked.cend(), [&candidate](const Sample &other) {
        const auto difference = meanDifference(candidate.small, other.small);
        // Frames that can't be compared don't count as alike, so such a candidate stays distinct.
        return difference && *difference < distinctFrames;
    });
}

// The plain forms of the lines read in `picture` that are long enough to mean something.
QCoro::Task<QSet<QString>> words(QImage picture, PictureServices services)
{
    // A failed reading ends as an empty set, which wordsDiffer() takes as no evidence.
    const std::optional<QStringList> lines = co_await services.lines(std::move(picture), false);
    QSet<QString> found;
    for (const QString &line : lines.value_or(QStringList())) {
        QString plain = Classifier::plain(line);
        if (plain.size() >= shortestPlainLine)
            found.insert(std::move(plain));
    }
    co_return found;
}

// Whether the two sets of words clearly differ; too few words decide nothing.
bool wordsDiffer(const QSet<QString> &first, const QSet<QString> &second)
{
    // The share is taken of the smaller set, so extra lines read in only one of the frames don't
    // count against a match.
    const QSet<QString> &smaller = first.size() <= second.size() ? first : second;
    const QSet<QString> &larger = first.size() <= second.size() ? second : first;
    if (larger.size() < 2 || smaller.isEmpty())
        return false;
    const auto common = std::count_if(smaller.cbegin(), smaller.cend(),
                                      [&larger](const QString &line) { return larger.contains(line); });
    // With up to six lines in the smaller set a single miss means a difference (5 / 6 = 0.83),
    // while with seven one miss is allowed (6 / 7 = 0.86).
    return double(common) / double(smaller.size()) < sameWordsShare;
}

} // namespace

QByteArray grey(const QImage &picture, int width, int height)
{
    // Zero-filled at full size first, so the result has width × height bytes even when the picture
    // is null or scaling yields fewer rows.
    QByteArray pixels(qsizetype(width) * height, '\0');
    if (picture.isNull())
        return pixels;
    const QImage small = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_Grayscale8);
    // Copied row by row because QImage may pad its scan lines, while the result must be packed
    // without gaps.
    for (int row = 0; row < height && row < small.height(); ++row)
        std::copy_n(small.constScanLine(row), std::min(width, small.width()), pixels.data() + qsizetype(row) * width);
    return pixels;
}

int sampleCount(double seconds)
{
    // A negative length counts as 0. The cap is applied before the conversion to int, so a huge
    // length can't overflow: 299 seconds give 9 frames, 650 give 11.
    const double extra = std::floor(std::max(0.0, seconds) / secondsPerExtraFrame);
    return int(std::min(double(mostFramesSampled), framesSampled + extra));
}

bool isGood(const Sample &sample)
{
    // A contrast of 3 passes at brightness 230 but fails at 200.
    const double flattestAllowed = sample.brightness > brightSlide ? flattestSlide : flattest;
    return sample.brightness >= darkest && sample.contrast >= flattestAllowed;
}

Sample sample(const QByteArray &pixels, double time)
{
    Sample measured{.time = time, .small = pixels};
    // Pixels of another size keep zero measures, and isGood() then turns the sample down for its
    // brightness of 0.
    if (pixels.size() != qsizetype(smallWidth) * smallHeight)
        return measured;
    // Through uchar because char may be signed, which would make levels above 127 negative.
    const auto at = [&pixels](int row, int column) { return double(uchar(pixels[row * smallWidth + column])); };
    const double count = double(pixels.size());
    double sum = 0;
    for (const char pixel : pixels)
        sum += uchar(pixel);
    measured.brightness = sum / count;
    double squares = 0;
    double steps = 0;
    for (int row = 0; row < smallHeight; ++row) {
        for (int column = 0; column < smallWidth; ++column) {
            const double value = at(row, column);
            squares += (value - measured.brightness) * (value - measured.brightness);
            // Looking only right and down counts each neighbouring pair once.
            if (column + 1 < smallWidth)
                steps += std::abs(value - at(row, column + 1));
            if (row + 1 < smallHeight)
                steps += std::abs(value - at(row + 1, column));
        }
    }
    measured.contrast = std::sqrt(squares / count);
    // Divides by two steps per pixel, 1536, though the right and bottom edges leave 1480 pairs.
    // The factor is the same for every frame, so samples still compare fairly.
    measured.detail = steps / (2 * count);
    return measured;
}

double stillness(const QList<Sample> &samples)
{
    if (samples.size() < 2)
        return 1;
    double total = 0;
    // A pair that can't be compared counts as the greatest possible change. Among 9 samples one
    // such pair adds 255 / 8 = 31.9 to the mean, enough to bring the result to 0.
    for (qsizetype index = 1; index < samples.size(); ++index)
        total += meanDifference(samples[index - 1].small, samples[index].small).value_or(unlikeFrames);
    const double mean = total / double(samples.size() - 1);
    // A mean change of 12 levels gives 1 - 12 / 30 = 0.6, and 30 or more gives 0.
    return std::max(0.0, 1 - mean / stillnessScale);
}

// Picking, in three steps:
//  1. The candidates are the good samples; the stretch is the time from the first to the last sample of all.
//  2. The stretch is cut into `count` equal windows (each holds its lower end; the last also its upper end).
//  3. Each window offers its sharpest candidate (contrast × detail, the earlier on a tie); it is taken unless it
//     looks like a sample taken before, and then the window gives nothing.
QList<Sample> pick(const QList<Sample> &samples, int count)
{
    QList<Sample> candidates;
    std::copy_if(samples.cbegin(), samples.cend(), std::back_inserter(candidates), isGood);
    if (candidates.isEmpty() || count <= 0)
        return {};
    // Measured over all samples, not just the good ones, so a dark opening leaves its windows
    // empty instead of shifting the others.
    const double start = samples.first().time;
    // The minimum gives the windows some width when there is one sample or all share one time.
    const double span = std::max(0.001, samples.last().time - start);
    QList<Sample> picked;
    for (int window = 0; window < count; ++window) {
        const double from = start + span * window / count;
        const double to = start + span * (window + 1) / count;
        const bool last = window == count - 1;
        const Sample *best = nullptr;
        for (const Sample &candidate : candidates) {
            // With samples from 0 to 90 seconds and three windows, one at 30 belongs to the second
            // window, and one at 90 is kept only by the closed end of the last.
            const bool inside = candidate.time >= from && (candidate.time < to || (last && candidate.time <= to));
            if (inside && (!best || candidate.contrast * candidate.detail > best->contrast * best->detail))
                best = &candidate;
        }
        // When the best candidate is too like an earlier pick, the window's next best isn't tried,
        // so the result may hold fewer than `count`.
        if (best && isDistinct(*best, picked))
            picked.append(*best);
    }
    std::stable_sort(picked.begin(), picked.end(), [](const Sample &a, const Sample &b) { return a.time < b.time; });
    return picked;
}

QCoro::Task<Fingerprint> fingerprint(FileUrl of, double seconds)
{
    QList<double> times;
    // Taking the middle of each twelfth avoids the very start and end: 120 seconds give 5, 15 and
    // so on up to 115.
    for (int index = 0; index < fingerprintFrames; ++index)
        times.append((index + 0.5) * seconds / fingerprintFrames);
    Fingerprint found;
    for (const QImage &picture : co_await VideoReader::frames(std::move(of), std::move(times), fingerprintSide))
        found.append(grey(picture, tinyWidth, tinyHeight));
    co_return found;
}

bool sameFrames(const Fingerprint &first, const Fingerprint &second)
{
    // Frames are paired by position, without their times, so one frame missing from only one video
    // would misalign the rest; unequal counts are therefore refused.
    if (first.size() < 3 || first.size() != second.size())
        return false;
    for (qsizetype index = 0; index < first.size(); ++index) {
        // Judging the largest differences keeps a small change from drowning in the average: 153
        // pixels off by 100 levels average about 5 over the whole frame, but 100 here, well over
        // the limit.
        if (largestDifferences(first[index], second[index]) > sameFramesLimit)
            return false;
    }
    return true;
}

QCoro::Task<bool> sameWords(FileUrl first, FileUrl second, double seconds, PictureServices services)
{
    for (const double fraction : wordFractions) {
        // The same moments are used for both videos, so `seconds` should suit both; 100 seconds
        // give 20, 50 and 80.
        const QList<double> at{seconds * fraction};
        const QList<QImage> ones = co_await VideoReader::frames(first, at, wordSide);
        const QList<QImage> others = co_await VideoReader::frames(second, at, wordSide);
        // A frame missing from either video is no evidence, so the next moment is tried.
        if (ones.isEmpty() || others.isEmpty())
            continue;
        if (wordsDiffer(co_await words(ones.first(), services), co_await words(others.first(), services)))
            co_return false;
    }
    // Also reached when no frame could be decoded or no writing was found, so true alone doesn't
    // show that two videos match; sameFrames() has to show that.
    co_return true;
}

} // namespace pellam::FramePicker
