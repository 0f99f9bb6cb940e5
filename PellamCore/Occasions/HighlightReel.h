// The highlight film of an occasion folder: a title card, the ten best stills panned and cross-faded, an end card.
#pragma once

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Occasions/Stills.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class QPainter;

// Stateless. make() runs in the caller's coroutine (a thread with an event loop); the frames are painted and encoded
// on a pool thread that it awaits. The pure steps may be called from any thread.
namespace pellam::HighlightReel {

constexpr int width = 1280;
constexpr int height = 720;
constexpr int fps = 30;
constexpr double titleLength = 2.6;
constexpr double fade = 0.7;
constexpr double endLength = 1.8;
constexpr double endFade = 0.8;
constexpr double shortestSlide = 2.2;
constexpr double rise = 0.9;

// How long each slide advances, how long the film runs and how many frames it has, for a wished length and a
// number of slides.
struct Timing
{
    double each = 0;
    double total = 0;
    int frames = 0;
};
Timing timing(double seconds, int slides);

// The ten best of stills in time order (all of them when fewer), of equal scores the earlier, in time order.
QList<Still> slides(const QList<Still> &stills);
// Drops from `kept` the still slides() would leave out first, when it holds more than ten.
void keepBest(QList<Still> &kept);

// Paints the frame at `time` seconds over the whole 1280 × 720 device of `painter`.
void paint(QPainter &painter, double time, const QList<Still> &slides, const Timing &timing, const QString &title,
           const QString &subtitle);

// Writes the film of `files` to `output`, or to its first free numbered name when that is taken, and gives where it
// went once complete. The film goes to a hidden file beside the output and takes its name only when whole; no file is
// ever replaced. Throws PellamError::missing (the first file, else the output) when no file gives a still, Cancelled
// when `cancel` is cancelled, std::runtime_error or std::system_error when encoding, writing or the final move fails.
QCoro::Task<FileUrl> make(QList<FileUrl> files, QString title, QString subtitle, FileUrl output, double seconds,
                          CancelToken cancel = {});

} // namespace pellam::HighlightReel
