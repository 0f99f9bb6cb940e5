// Reading and writing "history.json".
#include "History/HistoryFile.h"

#include "Foundation/Logging.h"
#include "History/EntryDecoding.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Turns the JSON file into entries and a history into its JSON text. Reading tells a missing file,
// which is an ordinary empty history, from one that gave less than it holds, which is marked
// damaged along with whatever entries decoded.
HistoryFileReading readHistoryFile(const FileUrl &file)
{
    QFile stored(file.path());
    if (!stored.exists())
        return {};
    if (!stored.open(QIODevice::ReadOnly)) {
        qCWarning(logHistory) << "History file" << file.path() << "not read:" << stored.errorString();
        return {.entries = {}, .damaged = true};
    }
    QJsonParseError error;
    const QJsonDocument document = json::parse(stored.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        qCWarning(logHistory) << "History file" << file.path()
                              << "not read:" << (document.isNull() ? error.errorString() : u"not a JSON array"_s);
        return {.entries = {}, .damaged = true};
    }
    const QJsonArray elements = document.array();
    // A long array is decoded on several threads, so the lambda only reads `elements`. A
    // DecodingError costs its one element.
    const QList<EntryDecoding> decoded = decodedEntries(
        elements.size(), [&elements](qsizetype index) { return json::Coder<HistoryEntry>::decode(elements[index]); });
    HistoryFileReading reading;
    reading.entries.reserve(decoded.size());
    qsizetype skipped = 0;
    QString firstReason;
    for (const EntryDecoding &one : decoded) {
        // Only the first failure finds `skipped` at 0, so many bad elements make one log line.
        if (one.entry)
            reading.entries.append(*one.entry);
        else if (skipped++ == 0)
            firstReason = one.failure;
    }
    if (skipped > 0) {
        reading.damaged = true;
        qCWarning(logHistory) << "History file" << file.path() << skipped
                              << "entries skipped, the first:" << firstReason;
    }
    return reading;
}

QByteArray historyFileText(const QList<HistoryEntry> &history, qsizetype newest)
{
    // With 5200 entries and `newest` 5000, `first` is 200; with 3 entries the difference is
    // negative and the clamp keeps all 3.
    const qsizetype first = std::max<qsizetype>(0, history.size() - newest);
    return json::compactText(json::Coder<QList<HistoryEntry>>::encode(history.mid(first)).toArray());
}

} // namespace pellam
