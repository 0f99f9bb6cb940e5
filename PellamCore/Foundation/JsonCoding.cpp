// Value coders of the engine's JSON form.
#include "Foundation/JsonCoding.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace pellam::json {

QDateTime dateFromReference(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((seconds + referenceDateOffset) * 1000.0)), Qt::UTC);
}

double referenceSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0 - double(referenceDateOffset);
}

void wrongType(const char *expected)
{
    throw DecodingError(std::string("expected ") + expected);
}

QString Coder<QString>::decode(const QJsonValue &value)
{
    if (!value.isString())
        wrongType("a string");
    return value.toString();
}

bool Coder<bool>::decode(const QJsonValue &value)
{
    if (!value.isBool())
        wrongType("a boolean");
    return value.toBool();
}

double Coder<double>::decode(const QJsonValue &value)
{
    if (!value.isDouble())
        wrongType("a number");
    return value.toDouble();
}

qint64 Coder<qint64>::decode(const QJsonValue &value)
{
    if (!value.isDouble())
        wrongType("an integer");
    const qint64 integer = value.toInteger(std::numeric_limits<qint64>::min());
    if (integer == std::numeric_limits<qint64>::min() && value.toDouble() != double(integer))
        wrongType("an integer");
    return integer;
}

int Coder<int>::decode(const QJsonValue &value)
{
    const qint64 integer = Coder<qint64>::decode(value);
    if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max())
        wrongType("a 32-bit integer");
    return int(integer);
}

quint64 Coder<quint64>::decode(const QJsonValue &value)
{
    constexpr double signedLimit = 9223372036854775808.0; // 2^63
    if (value.isDouble() && value.toDouble() >= signedLimit && value.toDouble() < 2 * signedLimit)
        return quint64(value.toDouble());
    const qint64 integer = Coder<qint64>::decode(value);
    if (integer < 0)
        wrongType("an unsigned integer");
    return quint64(integer);
}

QJsonValue Coder<quint64>::encode(quint64 value)
{
    if (value > quint64(std::numeric_limits<qint64>::max()))
        return double(value);
    return qint64(value);
}

QUuid Coder<QUuid>::decode(const QJsonValue &value)
{
    const QString text = Coder<QString>::decode(value);
    const QUuid uuid = QUuid::fromString(text);
    if (text.size() != 36 || uuid.isNull())
        wrongType("a UUID");
    return uuid;
}

QJsonValue Coder<QUuid>::encode(const QUuid &value)
{
    return value.toString(QUuid::WithoutBraces).toUpper();
}

QDateTime Coder<QDateTime>::decode(const QJsonValue &value)
{
    const double seconds = Coder<double>::decode(value);
    if (!std::isfinite(seconds))
        wrongType("a date");
    return dateFromReference(seconds);
}

FileUrl Coder<FileUrl>::decode(const QJsonValue &value)
{
    if (const auto url = FileUrl::fromUrlText(Coder<QString>::decode(value)))
        return *url;
    wrongType("a file URL");
}

QJsonObject Coder<QJsonObject>::decode(const QJsonValue &value)
{
    if (!value.isObject())
        wrongType("an object");
    return value.toObject();
}

QByteArray compactText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray compactText(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace pellam::json
