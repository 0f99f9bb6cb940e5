// The three picture jobs on the pictures lane.
#include "Reading/Pictures/PictureJobs.h"

#include "Reading/Pictures/FaceAreas.h"
#include "Reading/Pictures/PageStraightening.h"
#include "Reading/Pictures/VisionLanes.h"

namespace pellam::Eyes {

// Hands three kinds of picture work to the same lane in the same way. Each lambda captures its own
// QImage, so the job doesn't depend on the coroutine's copy.
QCoro::Task<std::optional<QList<Label>>> labels(QImage picture)
{
    co_return co_await onOwnThread(pictures(), std::nullopt, true,
                                   [picture] { return SceneLabels::shared().labels(picture); });
}

QCoro::Task<std::optional<QList<double>>> faces(QImage picture)
{
    co_return co_await onOwnThread(pictures(), std::nullopt, true, [picture] { return FaceAreas::of(picture); });
}

QCoro::Task<std::optional<QImage>> page(QImage picture)
{
    // The outer optional is empty when the lane gave nothing, the inner one when the job found no
    // page; both become one empty answer.
    const std::optional<std::optional<Shown>> shown =
        co_await onOwnThread(pictures(), std::nullopt, true, [picture] { return PageStraightening::page(picture); });
    if (!shown || !*shown)
        co_return std::nullopt;
    co_return (*shown)->image;
}

} // namespace pellam::Eyes
