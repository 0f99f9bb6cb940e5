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
        using namespace Qt::Literals::StringLiterals;
        const QJsonObject object = Coder<QJsonObject>::decode(value);
        return {require<double>(object, "start"_L1), require<QString>(object, "text"_L1)};
    }
    static QJsonValue encode(const SpokenPiece &piece)
    {
        using namespace Qt::Literals::StringLiterals;
        return QJsonObject{{"start"_L1, piece.start}, {"text"_L1, piece.text}};
    }
};
} // namespace json

} // namespace pellam
