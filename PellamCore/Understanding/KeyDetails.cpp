// The JSON form of key details: the field names as keys, absent fields left out.
#include "Understanding/KeyDetails.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::json {

// Turns key details into a JSON object and back, with the same key names on both sides. decode()
// fills the struct by position, so its list must follow the order of the fields: swapping two of
// the optional strings would still compile.
KeyDetails Coder<KeyDetails>::decode(const QJsonValue &value)
{
    // Without this test toObject() would make an empty object of any other value, and wrong input
    // would pass as details without fields.
    if (!value.isObject())
        wrongType("an object");
    const QJsonObject object = value.toObject();
    return KeyDetails{
        maybe<QString>(object, "vendor"_L1),   maybe<QString>(object, "number"_L1),
        maybe<QString>(object, "amount"_L1),   maybe<double>(object, "value"_L1),
        maybe<QString>(object, "currency"_L1), maybe<QDateTime>(object, "date"_L1),
        maybe<QDateTime>(object, "due"_L1),    maybe<QDateTime>(object, "expires"_L1),
    };
}

QJsonValue Coder<KeyDetails>::encode(const KeyDetails &details)
{
    QJsonObject object;
    put(object, "vendor"_L1, details.vendor);
    put(object, "number"_L1, details.number);
    put(object, "amount"_L1, details.amount);
    put(object, "value"_L1, details.value);
    put(object, "currency"_L1, details.currency);
    put(object, "date"_L1, details.date);
    put(object, "due"_L1, details.due);
    put(object, "expires"_L1, details.expires);
    return object;
}

} // namespace pellam::json
