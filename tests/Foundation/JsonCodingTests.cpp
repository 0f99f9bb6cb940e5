// The engine's JSON value coding: required and optional keys, UUIDs, reference dates, file URLs and case names.
#include "Foundation/JsonCoding.h"
#include "Records/FileCategory.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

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
    EXPECT_FALSE(json::maybe<QString>(object, "none"_L1).has_value());
    EXPECT_THROW(json::require<QString>(object, "none"_L1), DecodingError);
}

TEST(JsonCoding, WrongTypesFail)
{
    const QJsonObject object = parse(R"({"text":5,"number":"5","fraction":2.5,"list":["a",1],"kind":"Invoice"})");
    EXPECT_THROW(json::require<QString>(object, "text"_L1), DecodingError);
    EXPECT_THROW(json::maybe<double>(object, "number"_L1), DecodingError);
    EXPECT_THROW(json::require<qint64>(object, "fraction"_L1), DecodingError);
    EXPECT_THROW(json::require<QStringList>(object, "list"_L1), DecodingError);
    EXPECT_THROW(json::require<FileCategory>(object, "kind"_L1), DecodingError);
}

TEST(JsonCoding, ValuesRoundTripInTheStoredForm)
{
    QJsonObject object;
    const QUuid id = QUuid::createUuid();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(978'307'200'000 + 1'500, Qt::UTC);
    const FileUrl file = FileUrl::fromPath(u"/home/ann/Scans/bill 50% #1.pdf"_s);
    json::put(object, "id"_L1, id);
    json::put(object, "date"_L1, when);
    json::put(object, "to"_L1, file);
    json::put(object, "category"_L1, FileCategory(FileCategory::bankStatement));
    json::put(object, "tag"_L1, std::optional<QString>());
    json::put(object, "fileID"_L1, std::optional<quint64>(1234567890123ULL));

    EXPECT_EQ(object.value("id"_L1).toString(), id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_DOUBLE_EQ(object.value("date"_L1).toDouble(), 1.5);
    EXPECT_TRUE(object.value("to"_L1).toString().startsWith(u"file:///home/ann/Scans/bill%2050%25%20%231.pdf"));
    EXPECT_EQ(object.value("category"_L1).toString(), u"bankStatement"_s);
    EXPECT_FALSE(object.contains("tag"_L1));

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
    json::put(object, "big"_L1, quint64(1) << 63);
    json::put(object, "small"_L1, quint64(42));
    const QJsonObject back = QJsonDocument::fromJson(json::compactText(object)).object();
    EXPECT_EQ(json::require<quint64>(back, "big"_L1), quint64(1) << 63);
    EXPECT_EQ(json::require<quint64>(back, "small"_L1), 42u);
    EXPECT_THROW(json::require<quint64>(QJsonObject{{"negative", -1}}, "negative"_L1), DecodingError);
}

TEST(JsonCoding, RejectsNonFileUrlsAndShortUuids)
{
    const QJsonObject object = parse(R"({"web":"https://example.org/a","id":"1234"})");
    EXPECT_THROW(json::require<FileUrl>(object, "web"_L1), DecodingError);
    EXPECT_THROW(json::require<QUuid>(object, "id"_L1), DecodingError);
}
