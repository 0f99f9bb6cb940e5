// Faces in a picture through OpenCV's Haar cascade of frontal faces (the cascades of the opencv-data package).
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// Any thread may call find() at once: each thread loads its own copy of a cascade on first use, since OpenCV's
// classifier can't be shared by threads at once. Never throws. Both run in the vision plug-in
// (Platform/VisionPlugIn.h): without it there is no cascade, and the search fails.
namespace pellam::FaceCascade {

// The installed cascade of frontal faces.
QString standardCascade();

// The box of every face found in `picture`, as fractions of its width and height from its top left, in the order the
// detector gives them; nothing, and one line in logPlatform, when the cascade at `cascade` can't be loaded or the
// search fails. A null picture has no faces.
std::optional<QList<QRectF>> find(const QImage &picture, const QString &cascade = standardCascade());

} // namespace pellam::FaceCascade
