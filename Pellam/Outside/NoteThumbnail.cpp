// A notification's picture comes from the application's own thumbnailer, with its limits on untrusted files.
#include "Outside/NoteThumbnail.h"

#include <algorithm>

namespace pellam::NoteThumbnail {

QImage makeBy(const OwnThumbnailer &thumbnailer, const FileUrl &file, QSize box)
{
    const QImage image = thumbnailer.make(file, std::max(box.width(), box.height()));
    return image.isNull() ? image : image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage make(const FileUrl &file, QSize box)
{
    return makeBy(OwnThumbnailer::shared(), file, box);
}

} // namespace pellam::NoteThumbnail
