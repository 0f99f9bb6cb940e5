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
        const QJsonObject object = Coder<QJsonObject>::decode(value);
        return {require<double>(object, QLatin1StringView("speech")),
                require<double>(object, QLatin1StringView("music")),
                require<double>(object, QLatin1StringView("quiet")),
                require<QStringList>(object, QLatin1StringView("others"))};
    }
    static QJsonValue encode(const Soundscape &sounds)
    {
        QJsonObject object;
        put(object, QLatin1StringView("speech"), sounds.speech);
        put(object, QLatin1StringView("music"), sounds.music);
        put(object, QLatin1StringView("quiet"), sounds.quiet);
        put(object, QLatin1StringView("others"), sounds.others);
        return object;
    }
};
} // namespace json

} // namespace pellam
