// Text recognition made ready once at start-up, before any file is read.
#include "Reading/Pictures/WarmUp.h"

#include <QImage>

namespace pellam::PictureReading {

QCoro::Task<> warmUp(PictureServices services)
{
    QImage blank(64, 32, QImage::Format_Grayscale8);
    if (blank.isNull())
        co_return;
    // Filled so that no stale memory is handed on: what it shows does not matter, only that the recogniser starts.
    blank.fill(0);
    co_await services.lines(std::move(blank), false);
}

} // namespace pellam::PictureReading
