// The engine's JSON value coding: required and optional keys, UUIDs, reference dates, file URLs and case names.
#include "Foundation/JsonCoding.h"
#include "Records/FileCategory.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// Checks how C++ values are written to JSON and read back, and which JSON values are refused with
// DecodingError. Tests build an object from literal text or with json::put, pass it through
// json::compactText where the written form matters, and read it with json::require or json::maybe.
// Large unsigned numbers get the closest look, because a JSON number held as a double loses digits
// past 2^53. This helper turns text that does not parse into an empty object, so a mistyped
// literal shows up as missing keys.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(JsonCoding, RequiredAndOptionalKeys)
{
    const QJsonObject object = parse(R"({"name":"a","count":3,"none":null,"flag":true})");
    EXPECT_EQ(json::require<QString>(object, "name"_L1), u"a"_s);
    EXPECT_EQ(json::require<int>(object, "count"_L1), 3);
    EXPECT_THROW(json::require<QString>(object, "missing"_L1), DecodingError);
    EXPECT_FALSE(json::maybe<QString>(object, "missing"_L1).has_value());
    // A null counts as a missing key: maybe answers nothing and require throws.
    EXPECT_FALSE(json::maybe<QString>(object, "none"_L1).has_value());
    EXPECT_THROW(json::require<QString>(object, "none"_L1), DecodingError);
}

TEST(JsonCoding, WrongTypesFail)
{
    const QJsonObject object = parse(R"({"text":5,"number":"5","fraction":2.5,"list":["a",1],"kind":"Invoice"})");
    EXPECT_THROW(json::require<QString>(object, "text"_L1), DecodingError);
    // Being optional covers a missing or null value, not one of the wrong type, so the text "5"
    // throws even through maybe.
    EXPECT_THROW(json::maybe<double>(object, "number"_L1), DecodingError);
    // A fraction is refused and not cut down to 2.
    EXPECT_THROW(json::require<qint64>(object, "fraction"_L1), DecodingError);
    // One element of the wrong type fails the whole list.
    EXPECT_THROW(json::require<QStringList>(object, "list"_L1), DecodingError);
    EXPECT_THROW(json::require<FileCategory>(object, "kind"_L1), DecodingError);
}

TEST(JsonCoding, ValuesRoundTripInTheStoredForm)
{
    QJsonObject object;
    const QUuid id = QUuid::createUuid();
    // Dates are stored as seconds counted from 978'307'200 seconds after the Unix epoch, so the
    // 1'500 ms added here must come out as 1.5.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(978'307'200'000 + 1'500, Qt::UTC);
    // The space, "%" and "#" need escaping in a URL. A bare "#" would start a fragment and cut the
    // path short when read back.
    const FileUrl file = FileUrl::fromPath(u"/home/ann/Scans/bill 50% #1.pdf"_s);
    json::put(object, "id"_L1, id);
    json::put(object, "date"_L1, when);
    json::put(object, "to"_L1, file);
    json::put(object, "category"_L1, FileCategory(FileCategory::bankStatement));
    // An empty optional writes no key at all, not a null.
    json::put(object, "tag"_L1, std::optional<QString>());
    json::put(object, "fileID"_L1, std::optional<quint64>(1234567890123ULL));

    EXPECT_EQ(object.value("id"_L1).toString(), id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_DOUBLE_EQ(object.value("date"_L1).toDouble(), 1.5);
    EXPECT_TRUE(object.value("to"_L1).toString().startsWith(u"file:///home/ann/Scans/bill%2050%25%20%231.pdf"));
    EXPECT_EQ(object.value("category"_L1).toString(), u"bankStatement"_s);
    EXPECT_FALSE(object.contains("tag"_L1));

    // Reading back from text, not from the object in memory, covers what is lost or changed when
    // the numbers are printed and parsed.
    const QJsonObject back = QJsonDocument::fromJson(json::compactText(object)).object();
    EXPECT_EQ(json::require<QUuid>(back, "id"_L1), id);
    EXPECT_EQ(json::require<QDateTime>(back, "date"_L1), when);
    EXPECT_EQ(json::require<FileUrl>(back, "to"_L1), file);
    EXPECT_EQ(json::require<FileCategory>(back, "category"_L1), FileCategory::bankStatement);
    EXPECT_EQ(json::maybe<quint64>(back, "fileID"_L1), 1234567890123ULL);
}

TEST(JsonCoding, UnsignedNumbersPastTheSignedRangeReadBack)
{
    QJsonObject object;
    // 1 << 63 is 9223372036854775808, one more than the largest qint64, so it cannot pass through
    // a signed integer.
    json::put(object, "big"_L1, quint64(1) << 63);
    json::put(object, "small"_L1, quint64(42));
    const QJsonObject back = QJsonDocument::fromJson(json::compactText(object)).object();
    EXPECT_EQ(json::require<quint64>(back, "big"_L1), quint64(1) << 63);
    EXPECT_EQ(json::require<quint64>(back, "small"_L1), 42u);
    // A plain cast would turn -1 into the largest quint64, so a negative number has to throw.
    EXPECT_THROW(json::require<quint64>(QJsonObject{{"negative", -1}}, "negative"_L1), DecodingError);
}

TEST(JsonCoding, EveryUnsignedValueKeepsItsExactNumber)
{
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    // The values sit where a detour through double would go wrong. (1 << 53) + 1 is the first
    // whole number a double cannot hold. Just below 1 << 63 doubles lie 1024 apart, so minus 513
    // rounds down and minus 512 rounds up to 1 << 63. Below 1 << 64 they lie 2048 apart, so
    // largest - 1024 rounds down and largest - 1023 rounds up out of range.
    const quint64 values[] = {0,
                              42,
                              (1ULL << 53) + 1,
                              (1ULL << 63) - 513,
                              (1ULL << 63) - 512,
                              (1ULL << 63) - 1,
                              1ULL << 63,
                              (1ULL << 63) + 1,
                              largest - 1024,
                              largest - 1023,
                              largest};
    for (const quint64 value : values) {
        SCOPED_TRACE(value);
        QJsonObject object;
        json::put(object, "n"_L1, value);
        const QByteArray text = json::compactText(QJsonArray{object, u"text"_s});
        // The number must stand in the text as bare digits, without quotes or an exponent, and the
        // text element beside it must stay as it was.
        EXPECT_EQ(text, "[{\"n\":" + QByteArray::number(value) + "},\"text\"]");
        EXPECT_EQ(json::require<quint64>(json::parse(text).array().first().toObject(), "n"_L1), value);
    }
}

TEST(JsonCoding, NumbersEarlierBuildsWroteStillRead)
{
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    // Plain digits that fit are taken exactly, while the exponent form gives the double's own
    // value, 1 << 63. 18446744073709552000 is 385 past the largest quint64 and is read as the
    // largest, as that is how its double was printed. 18446744073709555712 is the next double
    // after 1 << 64 and is refused. Digits in quotes stay text.
    const struct
    {
        const char *text;
        std::optional<quint64> value; // nothing: fails to decode
    } cases[] = {
        // Values past the signed range as earlier builds wrote them: doubles, in Qt's digits or with an exponent.
        {"9223372036854776000", 9'223'372'036'854'776'000ULL},
        {"9.223372036854776e18", 1ULL << 63},
        {"18446744073709552000", largest},
        {"1.8446744073709552e+19", largest},
        {"18446744073709555712", std::nullopt},
        {"-1", std::nullopt},
        {"2.5", std::nullopt},
        {"\"18446744073709551615\"", std::nullopt},
        {"\"quint64:00000000-0000-0000-0000-000000000000:18446744073709551615\"", std::nullopt},
    };
    for (const auto &[text, value] : cases) {
        SCOPED_TRACE(text);
        const QJsonObject object = json::parse(QByteArray(R"({"n":)") + text + '}').object();
        // A missing key would throw as well, so the key must be there for the failing rows to
        // prove anything about the value.
        ASSERT_TRUE(object.contains("n"_L1));
        if (value)
            EXPECT_EQ(json::require<quint64>(object, "n"_L1), *value);
        else
            EXPECT_THROW(json::require<quint64>(object, "n"_L1), DecodingError);
    }

    // Other values pass as Qt reads them: text, and large numbers stored as doubles.
    const QJsonObject other =
        json::parse(R"({"s":"18446744073709551615 \" 18446744073709551615","d":18446744073709551615,"e":-9})").object();
    // The escaped quote between the two numbers does not end the string, so the digits on both
    // sides of it must come through unchanged.
    EXPECT_EQ(other.value("s"_L1).toString(), uR"(18446744073709551615 " 18446744073709551615)"_s);
    EXPECT_EQ(json::require<double>(other, "d"_L1), 18446744073709551615.0);
    EXPECT_EQ(json::require<int>(other, "e"_L1), -9);
}

TEST(JsonCoding, RejectsNonFileUrlsAndShortUuids)
{
    const QJsonObject object = parse(R"({"web":"https://example.org/a","id":"1234","bare":"file:","empty":"file://"})");
    EXPECT_THROW(json::require<FileUrl>(object, "web"_L1), DecodingError);
    EXPECT_THROW(json::require<FileUrl>(object, "bare"_L1), DecodingError);
    EXPECT_THROW(json::require<FileUrl>(object, "empty"_L1), DecodingError);
    EXPECT_THROW(json::require<QUuid>(object, "id"_L1), DecodingError);
}
