// One picture to read, as the reader tool receives it on one input line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam::reader {

struct ReaderRequest
{
    qint64 id = 0;
    QString image;       // the picture's path; a relative one is taken from the working folder
    int orientation = 1; // EXIF orientation code 1 to 8; other values were taken as 1 when decoded
    bool quick = false;
    QStringList languages; // empty: the recognizer's defaults; {"*"}: detect them
    QString reader;        // "paper": the paper lane reads it; anything else: Tesseract

    friend bool operator==(const ReaderRequest &, const ReaderRequest &) = default;
};

// The request of one input line (without its line feed), or nothing when the line does not decode: not a JSON
// object, "id" or "image" missing or null, a value of the wrong type, an integer out of its range or with a
// fractional part, a "reader" that is not a string. Keys it does not know are ignored. Pure; any thread.
std::optional<ReaderRequest> decodeRequest(const QByteArray &line);

} // namespace pellam::reader
