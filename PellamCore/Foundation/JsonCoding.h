// The engine's JSON coding: field names as keys, optional fields left out when absent, required keys enforced.
// UUIDs are 36-character upper-case text, dates seconds since 2001-01-01 00:00:00 UTC, files "file://" URL text.
#pragma once

#include "Foundation/FileUrl.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QUuid>

#include <concepts>
#include <optional>
#include <stdexcept>

namespace pellam {

// A stored record that can't be read: a required key is missing or a value has the wrong type.
class DecodingError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace json {

// Seconds between 1970-01-01 and 2001-01-01, the reference date of stored times.
inline constexpr qint64 referenceDateOffset = 978'307'200;

QDateTime dateFromReference(double seconds);
double referenceSeconds(const QDateTime &date);

[[noreturn]] void wrongType(const char *expected);

// Converts one value type to and from JSON; records add their own specialisations.
template <typename T> struct Coder;

template <> struct Coder<QString>
{
    static QString decode(const QJsonValue &value);
    static QJsonValue encode(const QString &value) { return value; }
};
template <> struct Coder<bool>
{
    static bool decode(const QJsonValue &value);
    static QJsonValue encode(bool value) { return value; }
};
template <> struct Coder<double>
{
    static double decode(const QJsonValue &value);
    static QJsonValue encode(double value) { return value; }
};
template <> struct Coder<qint64>
{
    static qint64 decode(const QJsonValue &value);
    static QJsonValue encode(qint64 value) { return value; }
};
template <> struct Coder<int>
{
    static int decode(const QJsonValue &value);
    static QJsonValue encode(int value) { return value; }
};
// Every value exactly, as a JSON number. A QJsonValue can't hold one past the signed 64-bit range, so inside a tree
// such a value travels as a string tagged for this process alone, which compactText() writes as the bare number and
// parse() makes of it. Reads the doubles that stood for such values in files written before.
template <> struct Coder<quint64>
{
    static quint64 decode(const QJsonValue &value);
    static QJsonValue encode(quint64 value);
};
template <> struct Coder<QUuid>
{
    static QUuid decode(const QJsonValue &value);
    static QJsonValue encode(const QUuid &value);
};
template <> struct Coder<QDateTime>
{
    static QDateTime decode(const QJsonValue &value);
    static QJsonValue encode(const QDateTime &value) { return referenceSeconds(value); }
};
template <> struct Coder<FileUrl>
{
    static FileUrl decode(const QJsonValue &value);
    static QJsonValue encode(const FileUrl &value) { return value.toUrlText(); }
};
template <> struct Coder<QJsonObject>
{
    static QJsonObject decode(const QJsonValue &value);
    static QJsonValue encode(const QJsonObject &value) { return value; }
};

// Enumerations stored by their case names.
template <typename E>
requires requires(E e, QStringView raw)
{
    {
        E::fromRawValue(raw)
        } -> std::same_as<std::optional<E>>;
    {
        e.rawValue()
        } -> std::same_as<QString>;
}
struct Coder<E>
{
    static E decode(const QJsonValue &value)
    {
        if (const auto decoded = E::fromRawValue(Coder<QString>::decode(value)))
            return *decoded;
        wrongType("a known case name");
    }
    static QJsonValue encode(E value) { return value.rawValue(); }
};

template <typename T> struct Coder<QList<T>>
{
    static QList<T> decode(const QJsonValue &value)
    {
        if (!value.isArray())
            wrongType("an array");
        QList<T> list;
        for (const QJsonValue &element : value.toArray())
            list.append(Coder<T>::decode(element));
        return list;
    }
    static QJsonValue encode(const QList<T> &list)
    {
        QJsonArray array;
        for (const T &element : list)
            array.append(Coder<T>::encode(element));
        return array;
    }
};

// The value under `key`; throws DecodingError when it is missing or of the wrong type.
template <typename T> T require(const QJsonObject &object, QLatin1StringView key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        throw DecodingError("missing key \"" + std::string(key.data(), key.size()) + '"');
    try {
        return Coder<T>::decode(*found);
    } catch (const DecodingError &error) {
        throw DecodingError(std::string(key.data(), key.size()) + ": " + error.what());
    }
}

// The value under `key`, or nothing when the key is missing or null; throws DecodingError on a wrong type.
template <typename T> std::optional<T> maybe(const QJsonObject &object, QLatin1StringView key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd() || found->isNull())
        return std::nullopt;
    return require<T>(object, key);
}

template <typename T> void put(QJsonObject &object, QLatin1StringView key, const T &value)
{
    object.insert(key, Coder<T>::encode(value));
}

// An absent value leaves its key out; null is never written.
template <typename T> void put(QJsonObject &object, QLatin1StringView key, const std::optional<T> &value)
{
    if (value)
        object.insert(key, Coder<T>::encode(*value));
}

// Compact JSON text of an object or array, as stored files hold it; unsigned values past the signed 64-bit range
// come out as their exact numbers.
QByteArray compactText(const QJsonObject &object);
QByteArray compactText(const QJsonArray &array);

// Parses stored JSON text as QJsonDocument::fromJson() does, except that integers past the signed 64-bit range, up
// to 2^64 - 1, keep their exact value for Coder<quint64> instead of turning into doubles. An error's offset counts
// such integers as quoted.
QJsonDocument parse(const QByteArray &text, QJsonParseError *error = nullptr);

} // namespace json
} // namespace pellam
