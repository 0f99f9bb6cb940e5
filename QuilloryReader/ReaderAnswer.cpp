// The result of reading one picture, as the reader tool writes it on one output line.
#include "ReaderAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pellam::reader {

namespace {

QJsonArray numbers(const QList<double> &values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

} // namespace

// A default ReaderAnswer gives id 0, empty lists and no "error" key; run() sends that as its ready
// line. The list keys stay present when empty, so a failed reading has the same shape plus its
// error.
QByteArray encodeAnswer(const ReaderAnswer &answer)
{
    QJsonObject object{
        {QStringLiteral("id"), answer.id},
        {QStringLiteral("lines"), QJsonArray::fromStringList(answer.lines)},
        {QStringLiteral("heights"), numbers(answer.heights)},
        {QStringLiteral("tops"), numbers(answer.tops)},
        {QStringLiteral("lefts"), numbers(answer.lefts)},
        {QStringLiteral("rights"), numbers(answer.rights)},
        {QStringLiteral("confidence"), answer.confidence},
    };
    if (!answer.error.isEmpty())
        object.insert(QStringLiteral("error"), answer.error);
    // Compact output has no line breaks and JSON escapes those inside strings, so the appended one
    // alone ends the line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace pellam::reader
