// One picture to read, as the reader tool receives it on one input line.
#include "ReaderRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <cmath>
#include <limits>

namespace pellam::reader {

namespace {

// A JSON number that is a whole number from `lowest` to `highest`. Qt keeps integers that fit 64 bits exactly; any
// other number arrives as a double and is held to the same test.
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 lowest, qint64 highest)
{
    // True for integers and fractions alike; a number written as a string, such as "5", is
    // refused.
    if (!value.isDouble())
        return std::nullopt;
    const QVariant number = value.toVariant();
    qint64 whole = 0;
    // The integer is taken without passing through a double, which would round 9007199254740993 to
    // 9007199254740992.
    if (number.typeId() == QMetaType::LongLong) {
        whole = number.toLongLong();
    } else {
        const double inexact = value.toDouble();
        // Must come before the cast, which is undefined for a double outside qint64. The upper
        // bound is exclusive because 2^63 is one more than the largest qint64. So 1e3 passes as
        // 1000 and 2.5 is refused.
        if (inexact != std::trunc(inexact) || inexact < -0x1p63 || inexact >= 0x1p63)
            return std::nullopt;
        whole = qint64(inexact);
    }
    if (whole < lowest || whole > highest)
        return std::nullopt;
    return whole;
}

// A missing key reads as undefined; an explicit null counts the same, so both leave the field's
// default in place.
bool absent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

std::optional<ReaderRequest> decodeRequest(const QByteArray &line)
{
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parsing);
    if (parsing.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    ReaderRequest request;

    const auto id = wholeNumber(object.value(QLatin1String("id")), std::numeric_limits<qint64>::min(),
                                std::numeric_limits<qint64>::max());
    const QJsonValue image = object.value(QLatin1String("image"));
    // A missing key needs no test of its own: undefined is neither a number nor a string.
    if (!id || !image.isString())
        return std::nullopt;
    request.id = *id;
    request.image = image.toString();

    const QJsonValue orientation = object.value(QLatin1String("orientation"));
    if (!absent(orientation)) {
        // Two ranges apply: 0 or 9 is accepted and becomes 1 below, while -1 or 4294967296 refuses
        // the whole request.
        const auto code = wholeNumber(orientation, 0, std::numeric_limits<quint32>::max());
        if (!code)
            return std::nullopt;
        request.orientation = *code >= 1 && *code <= 8 ? int(*code) : 1;
    }

    const QJsonValue quick = object.value(QLatin1String("quick"));
    if (!absent(quick)) {
        if (!quick.isBool())
            return std::nullopt;
        request.quick = quick.toBool();
    }

    const QJsonValue languages = object.value(QLatin1String("languages"));
    if (!absent(languages)) {
        if (!languages.isArray())
            return std::nullopt;
        // Order is kept, and one entry that is not a string refuses the whole request. An empty
        // array ends the same as a missing key.
        for (const QJsonValue &language : languages.toArray()) {
            if (!language.isString())
                return std::nullopt;
            request.languages.append(language.toString());
        }
    }

    const QJsonValue reader = object.value(QLatin1String("reader"));
    if (!absent(reader)) {
        // Only the type is checked; an unknown name still decodes, and readPicture() picks the
        // lane.
        if (!reader.isString())
            return std::nullopt;
        request.reader = reader.toString();
    }
    return request;
}

} // namespace pellam::reader
