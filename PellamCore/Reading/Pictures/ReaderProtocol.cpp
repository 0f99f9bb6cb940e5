// The JSON-lines protocol between the application and the reader tool.
#include "Reading/Pictures/ReaderProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ReaderProtocol {

namespace {

// A field that failed to decode: the whole line is dropped.
struct Malformed
{
};

// Tells a missing key, which gives nothing, from a value of the wrong type, which throws
// Malformed. Call it only where that is caught, as in decodeAnswer().
std::optional<QList<double>> numbers(const QJsonObject &object, const QString &key)
{
    if (!object.contains(key))
        return std::nullopt;
    if (!object.value(key).isArray())
        throw Malformed{};
    QList<double> values;
    // One wrong element spoils the whole list: [1, "2"] throws instead of giving [1], so positions
    // in the list never shift.
    for (const QJsonValue &value : object.value(key).toArray()) {
        if (!value.isDouble())
            throw Malformed{};
        values.append(value.toDouble());
    }
    return values;
}

// Works as numbers() does, for strings; an empty array gives an empty list, which stays distinct
// from a missing key.
std::optional<QStringList> texts(const QJsonObject &object, const QString &key)
{
    if (!object.contains(key))
        return std::nullopt;
    if (!object.value(key).isArray())
        throw Malformed{};
    QStringList values;
    for (const QJsonValue &value : object.value(key).toArray()) {
        if (!value.isString())
            throw Malformed{};
        values.append(value.toString());
    }
    return values;
}

// A missing key reaches this as an undefined value, which is not a number, so it gives nothing
// just as a string would.
std::optional<qint64> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 3.0 passes and 3.5 does not. Up to 2^53 a double holds every integer exactly, and the bound
    // also keeps the cast below within the range of qint64.
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9007199254740992.0)
        return std::nullopt;
    return qint64(number);
}

} // namespace

QByteArray requestLine(const Request &request)
{
    QJsonObject object{
        {u"id"_s, request.id},
        {u"image"_s, request.image},
        {u"orientation"_s, request.orientation},
        {u"quick"_s, request.quick},
    };
    if (request.languages)
        object.insert(u"languages"_s, QJsonArray::fromStringList(*request.languages));
    // The text reader is the default and is left unwritten, so its requests carry no "reader" key.
    if (request.reader == Reader::paper)
        object.insert(u"reader"_s, u"paper"_s);
    // Compact output has no line breaks, and one inside a string is escaped, so the only raw "\n"
    // is the one that ends the request.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<Answer> decodeAnswer(QByteArrayView line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray());
    // Text that doesn't parse gives a null document, so this test turns away broken JSON as well
    // as arrays.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<qint64> id = integer(object.value(u"id"_s));
    if (!id)
        return std::nullopt;
    // The list helpers throw from inside this initialiser, so one malformed list drops the whole
    // answer and no half-filled one gets out.
    try {
        Answer answer{*id,
                      texts(object, u"lines"_s),
                      numbers(object, u"heights"_s),
                      numbers(object, u"tops"_s),
                      numbers(object, u"lefts"_s),
                      numbers(object, u"rights"_s),
                      {},
                      {}};
        if (object.contains(u"confidence"_s)) {
            if (!object.value(u"confidence"_s).isDouble())
                return std::nullopt;
            answer.confidence = object.value(u"confidence"_s).toDouble();
        }
        // A key that is present must hold a string: "error": null is not taken as no error but
        // drops the line.
        if (object.contains(u"error"_s)) {
            if (!object.value(u"error"_s).isString())
                return std::nullopt;
            answer.error = object.value(u"error"_s).toString();
        }
        return answer;
    } catch (const Malformed &) {
        return std::nullopt;
    }
}

std::optional<Eyes::Reading> readingOf(const Answer &answer)
{
    // An error wins over any lines sent along with it.
    if (answer.error)
        return std::nullopt;
    return Eyes::Reading{answer.lines.value_or(QStringList()),    answer.heights.value_or(QList<double>()),
                         answer.tops.value_or(QList<double>()),   answer.lefts.value_or(QList<double>()),
                         answer.rights.value_or(QList<double>()), answer.confidence.value_or(0)};
}

QList<QByteArray> LineBuffer::take(QByteArrayView bytes)
{
    m_buffer.append(bytes);
    QList<QByteArray> lines;
    qsizetype start = 0;
    // With "ab" held over, the bytes "c\nd\ne" give "abc" and "d", and "e" stays for the next
    // call.
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n', start)) {
        lines.append(m_buffer.mid(start, end - start));
        start = end + 1;
    }
    // Cut once after the loop, since removing earlier would shift the positions it works with;
    // without a "\n", start is 0 and nothing goes.
    m_buffer.remove(0, start);
    return lines;
}

} // namespace pellam::ReaderProtocol
