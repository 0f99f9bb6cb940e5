// The picture reader's stand-in: nothing is read from pictures yet.
#include "Reading/Pictures/PictureReading.h"

namespace pellam::PictureReading {

QCoro::Task<FileContent> readImage(FileUrl /*url*/)
{
    co_return FileContent();
}

} // namespace pellam::PictureReading
