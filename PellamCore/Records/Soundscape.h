// The sounds heard in a recording: shares of speech, music and quiet, and the other sound classes.
#pragma once

#include "Foundation/JsonCoding.h"

#include <QStringList>

namespace pellam {

struct Soundscape
{
    double speech = 0; // shares of the listened stretches, 0 to 1
    double music = 0;
    double quiet = 0;
    QStringList others; // names of the other sound classes heard

    friend bool operator==(const Soundscape &, const Soundscape &) = default;
};

namespace json {
// All four keys are required. Throws DecodingError.
template <> struct Coder<Soundscape>
{
    static Soundscape decode(const QJsonValue &value)
    {
        using namespace Qt::Literals::StringLiterals;
        const QJsonObject object = Coder<QJsonObject>::decode(value);
        return {require<double>(object, "speech"_L1), require<double>(object, "music"_L1),
                require<double>(object, "quiet"_L1), require<QStringList>(object, "others"_L1)};
    }
    static QJsonValue encode(const Soundscape &sounds)
    {
        using namespace Qt::Literals::StringLiterals;
        QJsonObject object;
        put(object, "speech"_L1, sounds.speech);
        put(object, "music"_L1, sounds.music);
        put(object, "quiet"_L1, sounds.quiet);
        put(object, "others"_L1, sounds.others);
        return object;
    }
};
} // namespace json

} // namespace pellam
