// Moments: hashing and the keyed form.
#include "Records/Moment.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Hashes a moment and converts it to and from a JSON object, field by field. Each optional field
// feeds the hash its presence first, which keeps an absent value apart from a zero one.
size_t qHash(const Moment &moment, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, moment.taken.has_value());
    if (moment.taken)
        seed = combine(seed, *moment.taken);
    seed = combine(seed, moment.latitude.has_value());
    // A latitude of 0.0 on the equator and a missing one both mix in 0.0 here; only the flag
    // before it differs.
    seed = combine(seed, moment.latitude.value_or(0.0));
    seed = combine(seed, moment.longitude.has_value());
    seed = combine(seed, moment.longitude.value_or(0.0));
    seed = combine(seed, moment.labels);
    seed = combine(seed, moment.faces);
    return combine(seed, moment.text);
}

namespace json {

Moment Coder<Moment>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    // The values are matched to the fields by position. Latitude and longitude have the same type,
    // so swapping them would still compile.
    return {maybe<QDateTime>(object, "taken"_L1),  maybe<double>(object, "latitude"_L1),
            maybe<double>(object, "longitude"_L1), require<QStringList>(object, "labels"_L1),
            require<int>(object, "faces"_L1),      require<QString>(object, "text"_L1)};
}

QJsonValue Coder<Moment>::encode(const Moment &moment)
{
    QJsonObject object;
    put(object, "taken"_L1, moment.taken);
    put(object, "latitude"_L1, moment.latitude);
    put(object, "longitude"_L1, moment.longitude);
    put(object, "labels"_L1, moment.labels);
    put(object, "faces"_L1, moment.faces);
    put(object, "text"_L1, moment.text);
    return object;
}

} // namespace json
} // namespace pellam
