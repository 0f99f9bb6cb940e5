// Reading and writing "history.json"; atomic replacement of files others read.
#include "History/HistoryFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace pellam {

HistoryFileReading readHistoryFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {.entries = {}, .damaged = true};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {.entries = {}, .damaged = true};
    HistoryFileReading reading;
    for (const QJsonValue &element : document.array()) {
        try {
            reading.entries.append(json::Coder<HistoryEntry>::decode(element));
        } catch (const DecodingError &) {
            reading.damaged = true;
        }
    }
    return reading;
}

QByteArray historyFileText(const QList<HistoryEntry> &history, qsizetype newest)
{
    const qsizetype first = std::max<qsizetype>(0, history.size() - newest);
    return json::compactText(json::Coder<QList<HistoryEntry>>::encode(history.mid(first)).toArray());
}

} // namespace pellam
