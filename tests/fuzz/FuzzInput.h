// What the fuzz targets share: an input as a file for the readers that take one, and a quiet log.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

// Called from libFuzzer's one thread. Linking this in also drops the readers' routine log lines (their warnings on
// every damaged input would cost more time than the reading); critical and fatal messages still show.
namespace pellam::fuzz {

// The input as libFuzzer hands it over.
inline QByteArrayView bytes(const uint8_t *data, size_t size)
{
    return QByteArrayView(data, qsizetype(size));
}

// The file `name` holding `bytes`, in a folder of this process's own that is made at the first call and removed at
// exit; the next input written under the same name replaces it. Ends the process when the file can't be written,
// since no later run would then mean anything.
FileUrl fileHolding(QByteArrayView bytes, const QString &name);

} // namespace pellam::fuzz
