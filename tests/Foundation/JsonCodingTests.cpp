// The engine's JSON value coding: required and optional keys, UUIDs, reference dates, file URLs and case names.
#include "Records/FileCategory.h"
#include "Foundation/JsonCoding.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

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
    EXPECT_EQ(json::require<QString>(object, QLatin1StringView("name")), QStringLiteral("a"));
    EXPECT_EQ(json::require<int>(object, QLatin1StringView("count")), 3);
    EXPECT_THROW(json::require<QString>(object, QLatin1StringView("missing")), DecodingError);
    EXPECT_FALSE(json::maybe<QString>(object, QLatin1StringView("missing")).has_value());
    EXPECT_FALSE(json::maybe<QString>(object, QLatin1StringView("none")).has_value());
    EXPECT_THROW(json::require<QString>(object, QLatin1StringView("none")), DecodingError);
}

TEST(JsonCoding, WrongTypesFail)
{
    const QJsonObject object = parse(R"({"text":5,"number":"5","fraction":2.5,"list":["a",1],"kind":"Invoice"})");
    EXPECT_THROW(json::require<QString>(object, QLatin1StringView("text")), DecodingError);
    EXPECT_THROW(json::maybe<double>(object, QLatin1StringView("number")), DecodingError);
    EXPECT_THROW(json::require<qint64>(object, QLatin1StringView("fraction")), DecodingError);
    EXPECT_THROW(json::require<QStringList>(object, QLatin1StringView("list")), DecodingError);
    EXPECT_THROW(json::require<FileCategory>(object, QLatin1StringView("kind")), DecodingError);
}

TEST(JsonCoding, ValuesRoundTripInTheStoredForm)
{
    QJsonObject object;
    const QUuid id = QUuid::createUuid();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(978'307'200'000 + 1'500, Qt::UTC);
    const FileUrl file = FileUrl::fromPath(QStringLiteral("/home/ann/Scans/bill 50% #1.pdf"));
    json::put(object, QLatin1StringView("id"), id);
    json::put(object, QLatin1StringView("date"), when);
    json::put(object, QLatin1StringView("to"), file);
    json::put(object, QLatin1StringView("category"), FileCategory(FileCategory::bankStatement));
    json::put(object, QLatin1StringView("tag"), std::optional<QString>());
    json::put(object, QLatin1StringView("fileID"), std::optional<quint64>(1234567890123ULL));

    EXPECT_EQ(object.value(QLatin1StringView("id")).toString(), id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_DOUBLE_EQ(object.value(QLatin1StringView("date")).toDouble(), 1.5);
    EXPECT_TRUE(object.value(QLatin1StringView("to")).toString().startsWith(u"file:///home/ann/Scans/bill%2050%25%20%231.pdf"));
    EXPECT_EQ(object.value(QLatin1StringView("category")).toString(), QStringLiteral("bankStatement"));
    EXPECT_FALSE(object.contains(QLatin1StringView("tag")));

    const QJsonObject back = QJsonDocument::fromJson(json::compactText(object)).object();
    EXPECT_EQ(json::require<QUuid>(back, QLatin1StringView("id")), id);
    EXPECT_EQ(json::require<QDateTime>(back, QLatin1StringView("date")), when);
    EXPECT_EQ(json::require<FileUrl>(back, QLatin1StringView("to")), file);
    EXPECT_EQ(json::require<FileCategory>(back, QLatin1StringView("category")), FileCategory::bankStatement);
    EXPECT_EQ(json::maybe<quint64>(back, QLatin1StringView("fileID")), 1234567890123ULL);
}

TEST(JsonCoding, UnsignedNumbersPastTheSignedRangeReadBack)
{
    QJsonObject object;
    json::put(object, QLatin1StringView("big"), quint64(1) << 63);
    json::put(object, QLatin1StringView("small"), quint64(42));
    const QJsonObject back = QJsonDocument::fromJson(json::compactText(object)).object();
    EXPECT_EQ(json::require<quint64>(back, QLatin1StringView("big")), quint64(1) << 63);
    EXPECT_EQ(json::require<quint64>(back, QLatin1StringView("small")), 42u);
    EXPECT_THROW(json::require<quint64>(QJsonObject{{"negative", -1}}, QLatin1StringView("negative")), DecodingError);
}

TEST(JsonCoding, RejectsNonFileUrlsAndShortUuids)
{
    const QJsonObject object = parse(R"({"web":"https://example.org/a","id":"1234"})");
    EXPECT_THROW(json::require<FileUrl>(object, QLatin1StringView("web")), DecodingError);
    EXPECT_THROW(json::require<QUuid>(object, QLatin1StringView("id")), DecodingError);
}
