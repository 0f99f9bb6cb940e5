// Reading and writing "lessons.json", one entry at a time so that a bad entry costs only itself.
#include "Naming/LessonsFile.h"

#include "Foundation/JsonCoding.h"
#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QFile>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace pellam::LessonsFile {

namespace {

// Turns the lessons into JSON text and back. Writing runs from save through encode and encodeList
// to the encodeEntry overload for the entry's type; reading runs from load through decode to
// decodeList, which is handed the matching decoder for each list. The key strings must agree
// between each encoder and its decoder, and the list names between encode and decode, or stored
// lessons drop out on the next load. No state is kept between calls, and a failure ends as a log
// line with an empty, shorter or false result.
QJsonObject encodeEntry(const Lessons::Renamed &entry)
{
    QJsonObject object;
    json::put(object, "category"_L1, entry.category);
    json::put(object, "suggested"_L1, entry.suggested);
    json::put(object, "chosen"_L1, entry.chosen);
    return object;
}

QJsonObject encodeEntry(const Lessons::Taught &entry)
{
    QJsonObject object;
    json::put(object, "word"_L1, entry.word);
    json::put(object, "category"_L1, entry.category);
    json::put(object, "times"_L1, entry.times);
    return object;
}

QJsonObject encodeEntry(const Lessons::Placed &entry)
{
    QJsonObject object;
    json::put(object, "word"_L1, entry.word);
    json::put(object, "category"_L1, entry.category);
    json::put(object, "folder"_L1, entry.folder);
    return object;
}

Lessons::Renamed decodeRenamed(const QJsonObject &object)
{
    return {json::require<FileCategory>(object, "category"_L1), json::require<QString>(object, "suggested"_L1),
            json::require<QString>(object, "chosen"_L1)};
}

Lessons::Taught decodeTaught(const QJsonObject &object)
{
    // Only "times" is read with maybe, so a taught entry without it still loads, while a missing
    // word or category costs the entry.
    return {json::require<QString>(object, "word"_L1), json::require<FileCategory>(object, "category"_L1),
            json::maybe<int>(object, "times"_L1)};
}

Lessons::Placed decodePlaced(const QJsonObject &object)
{
    return {json::require<QString>(object, "word"_L1), json::require<FileCategory>(object, "category"_L1),
            json::require<QString>(object, "folder"_L1)};
}

// The overload of encodeEntry is chosen by T, so a new entry type needs its own overload declared
// above this template.
template <typename T> QJsonArray encodeList(const QList<T> &entries)
{
    QJsonArray array;
    for (const T &entry : entries)
        array.append(encodeEntry(entry));
    return array;
}

// The readable entries under `key`, in order; each unreadable one is skipped and logged.
template <typename T, typename Decode>
QList<T> decodeList(const QJsonObject &root, QLatin1StringView key, Decode decodeEntry)
{
    QList<T> entries;
    const QJsonValue value = root.value(key);
    // An absent or null list is an ordinary case and gives an empty list without a log line,
    // unlike a value of the wrong type.
    if (value.isUndefined() || value.isNull())
        return entries;
    if (!value.isArray()) {
        qCWarning(logNaming) << "Lessons: the list" << key << "is not an array; it is left out";
        return entries;
    }
    const QJsonArray array = value.toArray();
    for (qsizetype index = 0; index < array.size(); ++index) {
        // The try stands inside the loop so that an error ends one entry only; index is the
        // position in the stored array, bad entries counted.
        try {
            if (!array[index].isObject())
                json::wrongType("an object");
            entries.append(decodeEntry(array[index].toObject()));
        } catch (const DecodingError &error) {
            qCWarning(logNaming) << "Lessons: entry" << index << "of" << key << "skipped:" << error.what();
        }
    }
    // The cap counts readable entries only and drops from the front, so the last ones stay: with a
    // cap of 3 and 5 readable entries, the first 2 go.
    if (entries.size() > Lessons::most)
        entries.remove(0, entries.size() - Lessons::most);
    return entries;
}

} // namespace

FileUrl location(const FileUrl &supportFolder)
{
    return supportFolder.appending(u"lessons.json"_s);
}

QByteArray encode(const Lessons &lessons)
{
    // The lists are written at their full length; the cap is applied on reading, in decodeList.
    QJsonObject root;
    root.insert("renamed"_L1, encodeList(lessons.renamed));
    root.insert("taught"_L1, encodeList(lessons.taught));
    root.insert("placed"_L1, encodeList(lessons.placed));
    return json::compactText(root);
}

Lessons decode(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = json::parse(text, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(logNaming) << "Lessons: the stored lessons are no JSON:" << error.errorString();
        return {};
    }
    // Text such as "[]" parses without an error, so the top level needs its own check.
    if (!document.isObject()) {
        qCWarning(logNaming) << "Lessons: the stored lessons are no JSON object";
        return {};
    }
    const QJsonObject root = document.object();
    Lessons lessons;
    lessons.renamed = decodeList<Lessons::Renamed>(root, "renamed"_L1, decodeRenamed);
    lessons.taught = decodeList<Lessons::Taught>(root, "taught"_L1, decodeTaught);
    lessons.placed = decodeList<Lessons::Placed>(root, "placed"_L1, decodePlaced);
    return lessons;
}

Lessons load(const FileUrl &file)
{
    QFile stored(file.path());
    // A file that does not exist yet gives empty lessons without a log line; only one that exists
    // but can't be opened is logged.
    if (!stored.exists())
        return {};
    if (!stored.open(QIODevice::ReadOnly)) {
        qCWarning(logNaming) << "Lessons:" << file.path() << "can't be read:" << stored.errorString();
        return {};
    }
    return decode(stored.readAll());
}

bool save(const Lessons &lessons, const FileUrl &file)
{
    // Encoding happens inside the try as well, so an exception from either step becomes false
    // instead of reaching the caller.
    try {
        FileWriting::writeAtomically(file, encode(lessons));
        return true;
    } catch (const std::exception &error) {
        qCWarning(logNaming) << "Lessons:" << file.path() << "not written:" << error.what();
        return false;
    }
}

} // namespace pellam::LessonsFile
