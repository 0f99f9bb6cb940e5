// Pictures of files that other programs (the file manager, a video thumbnailer) left in the freedesktop thumbnail
// cache: what can still be seen of a video that FFmpeg can't open.
#pragma once

#include "Foundation/FileUrl.h"

#include <QImage>
#include <QString>

// Stateless and read-only: any thread may call at once. Blocking (it reads a file): call it on a pool thread. Never
// fails: no fresh thumbnail gives a null picture.
namespace pellam::ThumbnailCache {

// The cache folder: "thumbnails" in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache).
QString standardFolder();

// The largest thumbnail of the file at `url` in `folder` (xx-large, x-large, large, then normal) that is still fresh:
// its "Thumb::MTime" is the file's modification time in whole seconds. A stale, missing or oversized one is passed
// over.
QImage cached(const FileUrl &url, const QString &folder = standardFolder());

} // namespace pellam::ThumbnailCache
