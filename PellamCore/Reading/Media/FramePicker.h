// Measures of a video's frames on tiny grey copies: how still the video is, which frames are worth a close look, and
// the fingerprints that tell copies of one video apart from other videos.
#pragma once

#include "Foundation/FileUrl.h"
#include "Reading/Pictures/PictureServices.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>

// No state: the measures are pure and any thread may call them. fingerprint() and sameWords() decode on the parser
// pool and may be awaited from any thread with an event loop, for many videos at once; they never fail.
namespace pellam::FramePicker {

// The measures of one sampled frame, taken on its 32 by 24 grey copy. A plain value.
struct Sample
{
    double time = 0;       // seconds into the video of the frame actually decoded
    double brightness = 0; // mean grey level, 0 to 255
    double contrast = 0;   // standard deviation of the grey levels (over the pixel count)
    double detail = 0;     // mean absolute difference between neighbouring pixels
    QByteArray small;      // the grey copy itself, 768 bytes, row by row from the top

    friend bool operator==(const Sample &, const Sample &) = default;
};

// A video's fingerprint: up to 12 tiny grey frames of 64 by 48 pixels (3072 bytes each), evenly through the video.
using Fingerprint = QList<QByteArray>;

inline constexpr int smallWidth = 32;
inline constexpr int smallHeight = 24;
inline constexpr int tinyWidth = 64;
inline constexpr int tinyHeight = 48;

// `picture` squeezed into `width` by `height` grey pixels (whatever its shape), one byte each, row by row; all zero
// for a null picture.
QByteArray grey(const QImage &picture, int width, int height);

// How many frames a video of `seconds` has sampled: 9, one more for every full 300 seconds, at most 15.
int sampleCount(double seconds);
// Bright enough (14) and not flat (contrast 6, or 2.5 for a bright picture above 225, like a white slide).
bool isGood(const Sample &sample);

// The measures of the 768 pixels of a 32 by 24 grey frame shown at `time`.
Sample sample(const QByteArray &pixels, double time);
// From 0 (every frame differs from the last) to 1 (still): 1 minus the mean difference of consecutive frames over
// 30 grey levels, never below 0. Fewer than 2 samples count as still.
double stillness(const QList<Sample> &samples);
// Up to `count` good, sharp and mutually distinct samples, at most one from each of `count` equal stretches of the
// time the samples span, in time order. `samples` must be in time order.
QList<Sample> pick(const QList<Sample> &samples, int count);

// The 12 tiny frames of the video at `url`, at (i + 0.5) × seconds / 12, decoded exactly at those times; a time that
// can't be decoded gives no frame.
QCoro::Task<Fingerprint> fingerprint(FileUrl of, double seconds);
// Whether two fingerprints show the same frames: both have the same number of frames, at least 3, and in every pair
// the largest 5 % of the pixel differences average at most 12 grey levels.
bool sameFrames(const Fingerprint &first, const Fingerprint &second);
// Whether the words written in the two videos agree: at 20, 50 and 80 % of `seconds` the two frames' lines (plain
// forms longer than 5 characters) must overlap by 0.85 of the smaller set, when there are enough to compare. True
// unless they clearly differ. `services` reads the text.
QCoro::Task<bool> sameWords(FileUrl first, FileUrl second, double seconds,
                            PictureServices services = PictureServices::standard());

} // namespace pellam::FramePicker
