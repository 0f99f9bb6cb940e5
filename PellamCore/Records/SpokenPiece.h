// One transcribed piece of speech in a recording.
#pragma once

#include "Foundation/JsonCoding.h"

#include <QString>

namespace pellam {

struct SpokenPiece
{
    double start = 0; // seconds from the beginning of the recording
    QString text;

    friend bool operator==(const SpokenPiece &, const SpokenPiece &) = default;
};

namespace json {
// Both "start" and "text" are required. Throws DecodingError.
template <> struct Coder<SpokenPiece>
{
    static SpokenPiece decode(const QJsonValue &value)
    {
        const QJsonObject object = Coder<QJsonObject>::decode(value);
        return {require<double>(object, QLatin1StringView("start")),
                require<QString>(object, QLatin1StringView("text"))};
    }
    static QJsonValue encode(const SpokenPiece &piece)
    {
        return QJsonObject{{QLatin1StringView("start"), piece.start}, {QLatin1StringView("text"), piece.text}};
    }
};
} // namespace json

} // namespace pellam
