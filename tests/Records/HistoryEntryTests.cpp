// The history entry: its JSON form (required and optional keys), equality, and the database's row form.
#include "Records/HistoryEntry.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sets all thirteen fields, the optional ones included. The two identifiers are new at each call,
// so two results are not equal to each other; a test that compares must keep the entry it started
// from.
HistoryEntry fullEntry()
{
    // The fileID is 2^53 + 1, the first whole number a double cannot hold, so a detour through
    // floating point would change it to 9,007,199,254,740,992. The device is negative to show that
    // its sign is kept, and the target path has a space, a dash, % and # to try the URL escaping.
    return HistoryEntry{
        .id = QUuid::createUuid(),
        .batch = QUuid::createUuid(),
        .date = QDateTime::fromMSecsSinceEpoch(1'717'000'000'123, Qt::UTC),
        .from = FileUrl::fromPath(u"/home/ann/Downloads/scan 1.pdf"_s),
        .to = FileUrl::fromPath(u"/home/ann/Documents/Finance/Invoice – Acme 50% #2.pdf"_s),
        .undone = false,
        .tag = u"Finance"_s,
        .noted = true,
        .summary = u"Invoice from Acme"_s,
        .category = FileCategory::invoice,
        .amount = u"€ 42,50"_s,
        .fileID = 9'007'199'254'740'993ULL,
        .device = -66'305,
    };
}

// Clears the seven optional fields of a full entry and so leaves the six required ones. A new
// optional field must be cleared here too.
HistoryEntry requiredOnly()
{
    HistoryEntry entry = fullEntry();
    entry.tag = entry.summary = entry.amount = std::nullopt;
    entry.noted = std::nullopt;
    entry.category = std::nullopt;
    entry.fileID = std::nullopt;
    entry.device = std::nullopt;
    return entry;
}

// Prints the entry as compact text and parses it again, so the tests see what survives in the text
// and not just the object in memory.
QJsonObject encoded(const HistoryEntry &entry)
{
    return QJsonDocument::fromJson(json::compactText(json::Coder<HistoryEntry>::encode(entry).toObject())).object();
}

HistoryEntry decoded(const QJsonObject &object)
{
    return json::Coder<HistoryEntry>::decode(object);
}

} // namespace

TEST(HistoryEntry, FullEntryKeepsEveryFieldThroughItsStoredForm)
{
    const HistoryEntry entry = fullEntry();
    const QJsonObject object = encoded(entry);
    EXPECT_EQ(object.size(), 13);
    // Identifiers are stored in upper case and without braces, whereas QUuid prints lower case by
    // itself.
    EXPECT_EQ(object.value("id"_L1).toString(), entry.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_TRUE(object.value("date"_L1).isDouble());
    EXPECT_TRUE(object.value("to"_L1).toString().startsWith("file:///home/ann/Documents/Finance/"_L1));
    EXPECT_EQ(object.value("category"_L1).toString(), u"invoice"_s);
    EXPECT_EQ(object.value("fileID"_L1).toInteger(), 9'007'199'254'740'993LL);
    EXPECT_EQ(object.value("device"_L1).toInteger(), -66'305);
    EXPECT_EQ(decoded(object), entry);
}

TEST(HistoryEntry, AbsentFieldsAreLeftOutNeverNull)
{
    const QJsonObject object = encoded(requiredOnly());
    const QStringList keys = object.keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{u"id"_s, u"batch"_s, u"date"_s, u"from"_s, u"to"_s, u"undone"_s}));
    // Searching the whole text also finds nulls in nested values. Nothing in this entry contains
    // the word itself, so a match can only be a null.
    EXPECT_FALSE(json::compactText(object).contains("null"));
}

TEST(HistoryEntry, OnlyTheSixRequiredKeysAreNeeded)
{
    const HistoryEntry minimal = requiredOnly();
    const HistoryEntry entry = decoded(encoded(minimal));
    EXPECT_EQ(entry, minimal);
    EXPECT_FALSE(entry.tag || entry.noted || entry.summary || entry.category || entry.amount || entry.fileID ||
                 entry.device);

    // An unknown key is skipped and a null under an optional key reads as absent, so the result
    // still equals the minimal entry.
    QJsonObject withExtras = encoded(minimal);
    withExtras.insert("future"_L1, u"ignored"_s);
    withExtras.insert("tag"_L1, QJsonValue::Null);
    EXPECT_EQ(decoded(withExtras), minimal);
}

TEST(HistoryEntry, BadStoredFormsFailToDecode)
{
    struct Case
    {
        const char *key;
        QJsonValue value; // Undefined: the key is removed
    };
    // Each row spoils one key of a full entry. Beyond missing keys and wrong types, it covers URLs
    // that are not local or have no path, a category in the wrong case, a negative fileID and a
    // device of 5,000,000,000, which is more than 32 bits can hold.
    const Case cases[] = {
        {"id", QJsonValue::Undefined},
        {"batch", QJsonValue::Undefined},
        {"date", QJsonValue::Undefined},
        {"from", QJsonValue::Undefined},
        {"to", QJsonValue::Undefined},
        {"undone", QJsonValue::Undefined},
        {"undone", u"false"_s},
        {"id", u"not-a-uuid"_s},
        {"to", u"https://example.org/a"_s},
        {"to", u"file:"_s},
        {"from", u"file://"_s},
        {"date", u"2024-01-01"_s},
        {"category", u"Invoice"_s},
        {"noted", 1},
        {"fileID", -1},
        {"device", 5'000'000'000LL},
        {"tag", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Built anew for each row, so that only one key is wrong at a time.
        QJsonObject object = encoded(fullEntry());
        if (c.value.isUndefined())
            object.remove(QLatin1StringView(c.key));
        else
            object.insert(QLatin1StringView(c.key), c.value);
        EXPECT_THROW(decoded(object), DecodingError);
    }
}

TEST(HistoryEntry, EqualityAndHashCoverEveryField)
{
    const HistoryEntry entry = fullEntry();
    HistoryEntry other = entry;
    EXPECT_EQ(other, entry);
    EXPECT_EQ(qHash(other), qHash(entry));
    // The full entry has noted set to true. Both false and unset must differ from it, so an unset
    // optional is not treated as false.
    other.noted = false;
    EXPECT_NE(other, entry);
    other.noted = std::nullopt;
    EXPECT_NE(other, entry);
    // Back to an equal entry first, so that the device alone makes the difference.
    other = entry;
    other.device = std::nullopt;
    EXPECT_NE(other, entry);
}

TEST(HistoryEntry, RowFormKeepsEveryEntryExactly)
{
    struct Case
    {
        const char *name;
        HistoryEntry entry;
        // Whether the row is expected as a binary property list, which begins with "bplist00".
        // Entries that do not fit that form are stored in another one and must come back just as
        // exactly.
        bool propertyList;
    };
    HistoryEntry early = fullEntry(), late = fullEntry(), midnight = requiredOnly(), nul = fullEntry();
    const auto withFileID = [](quint64 fileID) {
        HistoryEntry entry = fullEntry();
        entry.fileID = fileID;
        return entry;
    };
    // Property lists count dates from the start of 2001 UTC. This date lies 366 days and half a
    // second before it, giving a negative and fractional number, while midnight falls on zero.
    early.date = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 500), Qt::UTC);
    late.date = QDateTime(QDate(2090, 1, 1), QTime(0, 0), Qt::UTC);
    midnight.date = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // A NUL in the middle of the text would end it early wherever it is handled as a C string,
    // leaving only "before".
    nul.summary = u"before"_s + QChar(0) + u"after"_s;
    // The form changes at 2^63, the first fileID that a signed 64-bit integer cannot hold. 2^63 -
    // 512 and 2^64 - 1024 lie halfway between two doubles and would round up to the power of two,
    // so they reveal a conversion through floating point.
    const Case cases[] = {
        {"full", fullEntry(), true},
        {"required only", requiredOnly(), true},
        {"start of 2001", midnight, true},
        {"before 2001", early, true},
        {"after 2068", late, true},
        {"text holding a NUL", nul, false},
        {"fileID 2^63 - 512", withFileID((1ULL << 63) - 512), true},
        {"largest signed fileID", withFileID((1ULL << 63) - 1), true},
        {"fileID 2^63", withFileID(1ULL << 63), false},
        {"fileID 2^64 - 1024", withFileID(std::numeric_limits<quint64>::max() - 1023), false},
        {"largest fileID", withFileID(std::numeric_limits<quint64>::max()), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray row = historyRow(c.entry);
        EXPECT_EQ(row.startsWith("bplist00"), c.propertyList);
        // The reader is given only the bytes and has to tell the two forms apart by itself.
        EXPECT_EQ(historyEntryFromRow(row), c.entry);
    }
}

TEST(HistoryEntry, RowThatIsNotAnEntryFailsToDecode)
{
    // A property list header with a broken body, bytes of neither form, and valid JSON whose id is
    // a number. All three must end in the same DecodingError, whichever step of the reading fails.
    for (const QByteArray &row : {QByteArray("bplist00 torn"), QByteArray("garbage"), QByteArray("{\"id\":1}")}) {
        SCOPED_TRACE(row.constData());
        EXPECT_THROW(historyEntryFromRow(row), DecodingError);
    }
}
