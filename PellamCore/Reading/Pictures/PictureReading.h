// Reading a picture file into a content record. A stand-in until picture reading (text, labels, faces, pages) is
// built: it reads nothing yet, so pictures give an empty record and the naming engine goes on with the file's facts.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <QCoroTask>

namespace pellam::PictureReading {

// Never fails. For now, always an empty record.
QCoro::Task<FileContent> readImage(FileUrl url);

} // namespace pellam::PictureReading
