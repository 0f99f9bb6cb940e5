// Value coders of the engine's JSON form.
#include "Foundation/JsonCoding.h"

#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pellam::json {
namespace {

// Converts values to and from QJsonValue and carries unsigned integers past the signed 64-bit
// range through Qt's JSON tree without rounding. On reading, parse() turns such integers into
// tagged strings before Qt sees them, and the quint64 and double decoders recognise the tag. On
// writing, the quint64 encoder makes the same kind of string and compactText() takes the quotes
// and the tag off again. A tree holding such values therefore has to be written by compactText(),
// in the process that built it. Decoders refuse a value by throwing through wrongType().
constexpr quint64 largestSigned = quint64(std::numeric_limits<qint64>::max());

// Random for each process and never written out, so no stored string can pass for a tagged number.
const QByteArray &numberTag()
{
    // Only letters, digits, hyphens and colons: JSON writes these without escapes, so
    // withBareNumbers() can find the tag byte for byte.
    static const QByteArray tag = "quint64:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + ':';
    return tag;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberPart(char c)
{
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The value of plain decimal digits without a leading zero, when it lies past the signed range and fits.
std::optional<quint64> unsignedPastSigned(QByteArrayView digits)
{
    if (digits.isEmpty() || digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    quint64 value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
    // from_chars() reports an error above 2^64 - 1, so 18446744073709551616 stays untagged and Qt
    // reads it as a double.
    if (error != std::errc() || end != digits.end() || value <= largestSigned)
        return std::nullopt;
    return value;
}

std::optional<quint64> taggedNumber(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QByteArray text = value.toString().toLatin1();
    if (!text.startsWith(numberTag()))
        return std::nullopt;
    return unsignedPastSigned(QByteArrayView(text).sliced(numberTag().size()));
}

// Quotes, with the tag, the integers of JSON text that Qt would read as doubles. Strings are stepped over whole.
QByteArray withTaggedNumbers(const QByteArray &text)
{
    QByteArray tagged;
    qsizetype copied = 0;
    bool inString = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            // Skips the escaped character too; otherwise the quote in \" would seem to end the
            // string and digits after it could be tagged.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && !isDigit(c))
            continue;
        qsizetype end = at + 1;
        while (end < text.size() && isNumberPart(text[end]))
            ++end;
        const QByteArrayView number = QByteArrayView(text).sliced(at, end - at);
        if (unsignedPastSigned(number)) {
            // [9223372036854775808] becomes ["<tag>9223372036854775808"]; the text since the last
            // tagged number is copied unchanged.
            tagged.append(QByteArrayView(text).sliced(copied, at - copied)).append('"').append(numberTag());
            tagged.append(number).append('"');
            copied = end;
        }
        // The loop's own increment then lands on the first character after the number.
        at = end - 1;
    }
    if (copied == 0)
        return text;
    return tagged.append(QByteArrayView(text).sliced(copied));
}

// Writes the tagged strings of Coder<quint64> as the bare numbers they stand for.
QByteArray withBareNumbers(const QByteArray &text)
{
    const QByteArray quotedTag = '"' + numberTag();
    qsizetype at = text.indexOf(quotedTag);
    if (at < 0)
        return text;
    QByteArray bare;
    bare.reserve(text.size());
    qsizetype copied = 0;
    for (; at >= 0; at = text.indexOf(quotedTag, copied)) {
        const qsizetype digits = at + quotedTag.size();
        // Only digits follow the tag, so the next quote is the closing one.
        const qsizetype end = text.indexOf('"', digits);
        bare.append(QByteArrayView(text).sliced(copied, at - copied))
            .append(QByteArrayView(text).sliced(digits, end - digits));
        copied = end + 1;
    }
    return bare.append(QByteArrayView(text).sliced(copied));
}

} // namespace

QDateTime dateFromReference(double seconds)
{
    // Rounds to the nearest millisecond, since the sum in doubles can fall just short of a whole
    // one; 1.5 gives 978307201500.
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
    // parse() tags by size without knowing the field's type, so a large whole number meant for a
    // double also arrives as a tagged string.
    if (const std::optional<quint64> number = taggedNumber(value))
        return double(*number);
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
    if (const std::optional<quint64> number = taggedNumber(value))
        return *number;
    if (!value.isDouble())
        wrongType("an unsigned integer");
    // Negative numbers and fractions go on to the range test below, which refuses them because
    // they lie under 2^63.
    if (const qint64 integer = value.toInteger(-1); integer >= 0)
        return quint64(integer);
    // A double that an earlier build wrote for a value past the signed range; the largest ones had rounded to 2^64.
    constexpr double signedLimit = 9223372036854775808.0; // 2^63
    const double number = value.toDouble();
    if (number < signedLimit || number > 2 * signedLimit)
        wrongType("an unsigned integer");
    // 2^64 doesn't fit a quint64 and converting it would be undefined, so it becomes the largest
    // value. Doubles from 2^63 up are whole, so no fraction can be lost.
    return number == 2 * signedLimit ? std::numeric_limits<quint64>::max() : quint64(number);
}

QJsonValue Coder<quint64>::encode(quint64 value)
{
    if (value > largestSigned)
        return QString::fromLatin1(numberTag() + QByteArray::number(value));
    return qint64(value);
}

QUuid Coder<QUuid>::decode(const QJsonValue &value)
{
    const QString text = Coder<QString>::decode(value);
    const QUuid uuid = QUuid::fromString(text);
    // fromString() also reads the form in braces, which has 38 characters; the length test keeps
    // to the bare form. Unreadable text gives a null UUID.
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
    // llround() in dateFromReference() has no defined result for infinity or NaN.
    if (!std::isfinite(seconds))
        wrongType("a date");
    return dateFromReference(seconds);
}

FileUrl Coder<FileUrl>::decode(const QJsonValue &value)
{
    // "file:" alone names no file, and would be written back as text that no longer reads.
    if (const auto url = FileUrl::fromUrlText(Coder<QString>::decode(value)); url && !url->isEmpty())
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
    return withBareNumbers(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QByteArray compactText(const QJsonArray &array)
{
    return withBareNumbers(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QJsonDocument parse(const QByteArray &text, QJsonParseError *error)
{
    // Tagging has to come first: once Qt has made a double of the digits, their exact value is
    // gone.
    return QJsonDocument::fromJson(withTaggedNumbers(text), error);
}

} // namespace pellam::json
