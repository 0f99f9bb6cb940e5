// The picture jobs that tell what a picture shows rather than what it says: its scene labels, its faces and the page
// photographed in it.
#pragma once

#include "Reading/Pictures/SceneLabels.h"

#include <QCoroTask>
#include <QImage>
#include <QList>

#include <optional>

// Each job runs in process on the pictures lane, with the lane's own time limit and its time-outs counted against
// the lane. Any thread with an event loop may await them, several at once. None fails: each gives nothing when the
// lane rests, when the limit passes or when the job itself fails.
namespace pellam::Eyes {

// The scene labels of `picture` (SceneLabels::shared()), possibly empty.
QCoro::Task<std::optional<QList<Label>>> labels(QImage picture);
// The share of `picture` each face covers (FaceAreas), possibly empty.
QCoro::Task<std::optional<QList<double>>> faces(QImage picture);
// The page photographed in `picture`, straightened; nothing also when it holds no page (PageStraightening).
QCoro::Task<std::optional<QImage>> page(QImage picture);

} // namespace pellam::Eyes
