// Everything the engine read from inside one file, and its stored form.
#pragma once

#include "Foundation/JsonCoding.h"
#include "Records/PrintedCode.h"
#include "Records/Soundscape.h"
#include "Records/SpokenPiece.h"
#include "Records/Theme.h"

#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QStringList>

#include <array>
#include <optional>

namespace pellam {

// A plain value with no owner: a reader starts from the defaults, sets what it knows and hands the record on; every
// consumer treats a default as nothing read. Safe to copy between threads.
struct FileContent
{
    QString text;
    std::optional<QString> documentTitle;
    QStringList imageLabels;
    QStringList imageHints;
    std::optional<int> pageCount;
    std::optional<double> duration;    // seconds
    std::optional<QSizeF> pictureSize; // a video's frames as shown; taller than wide: filmed upright
    int faceCount = 0;
    double largestFace = 0; // relative area, 0 to 1
    std::optional<QDateTime> taken;
    std::optional<double> latitude;
    std::optional<double> longitude;
    bool scanned = false;
    QStringList headings;
    std::optional<QString> sender;
    std::optional<bool> locked;
    std::optional<bool> paper;
    std::optional<QString> pageKind; // raw value of a FileCategory
    std::optional<double> pageKindProbability;
    std::optional<QList<PrintedCode>> codes;
    bool wordsMissed = false;    // a text step gave up without text: not cached, read again later
    std::optional<bool> misread; // a picture's text was read as junk or garble: it names nothing
    std::optional<bool> speechUnclear;
    std::optional<bool> unopenable;
    QList<SpokenPiece> spoken;
    bool heard = false;
    bool heardAll = false;
    std::optional<Soundscape> sounds;
    QList<double> goodFrames; // seconds from the start
    double stillness = 0;
    QStringList chapters;
    QString subtitles;
    std::optional<QString> note;
    std::optional<QString> artist;
    std::optional<QString> camera;
    std::optional<QString> software;

    // The keys whose values are dates (seconds since 2001 in JSON), for stores that keep dates as their own type.
    static constexpr std::array<const char *, 1> dateKeys{"taken"};

    // The spoken pieces' texts joined by single spaces.
    QString said() const;
    // Nothing read: no text, title, labels, speech, frames, subtitles or chapters. Other fields don't count.
    bool isEmpty() const;
    // The picture theme of the labels, text and faces, computed afresh on every call.
    std::optional<Theme> theme() const;
};

namespace json {
// Fifteen keys are required; optional keys are left out when absent and may be missing or null when read. A value
// of the wrong type fails the whole record with DecodingError. Unknown keys are ignored.
template <> struct Coder<FileContent>
{
    static FileContent decode(const QJsonValue &value);
    static QJsonValue encode(const FileContent &content);
};
} // namespace json

} // namespace pellam
