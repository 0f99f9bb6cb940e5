// A notification's picture comes from the application's own thumbnailer, with its limits on untrusted files.
#include "Outside/NoteThumbnail.h"

#include "Files/ThumbnailGenerator.h"

#include <algorithm>

namespace pellam::NoteThumbnail {

QImage make(const FileUrl &file, QSize box)
{
    const QImage image = OwnThumbnailer::shared().make(file, std::max(box.width(), box.height()));
    return image.isNull() ? image : image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace pellam::NoteThumbnail
