// The three picture jobs on the pictures lane.
#include "Reading/Pictures/PictureJobs.h"

#include "Reading/Pictures/FaceAreas.h"
#include "Reading/Pictures/PageStraightening.h"

#include <functional>

namespace pellam::Eyes {

// The pictures lane and its timed-job runner live with the lanes.
class Vigil;
Vigil &pictures();
template <typename Result>
QCoro::Task<std::optional<Result>> onOwnThread(Vigil &lane, std::optional<double> seconds, bool counts,
                                               std::function<Result()> job);

QCoro::Task<std::optional<QList<Label>>> labels(QImage picture)
{
    co_return co_await onOwnThread<QList<Label>>(pictures(), std::nullopt, true,
                                                 [picture] { return SceneLabels::shared().labels(picture); });
}

QCoro::Task<std::optional<QList<double>>> faces(QImage picture)
{
    co_return co_await onOwnThread<QList<double>>(pictures(), std::nullopt, true,
                                                  [picture] { return FaceAreas::of(picture); });
}

QCoro::Task<std::optional<QImage>> page(QImage picture)
{
    const std::optional<std::optional<Shown>> shown = co_await onOwnThread<std::optional<Shown>>(
        pictures(), std::nullopt, true, [picture] { return PageStraightening::page(picture); });
    if (!shown || !*shown)
        co_return std::nullopt;
    co_return (*shown)->image;
}

} // namespace pellam::Eyes
