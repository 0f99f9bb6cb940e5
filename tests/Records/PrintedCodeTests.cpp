// Printed code records: the category a code settles, the written amount and the stored form.
#include "Records/PrintedCode.h"

#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

PrintedCode payment(std::optional<double> amount, std::optional<QString> currency)
{
    PrintedCode code(PrintedCode::Kind::sepaTransfer);
    code.amount = amount;
    code.currency = std::move(currency);
    return code;
}

} // namespace

TEST(PrintedCode, KindsAreStoredByCaseName)
{
    // The order matters as well as the spelling, since the loop compares by position. The size is
    // asserted first so that no index runs past this list.
    const QStringList names{"boardingPass", "sepaTransfer", "swissBill", "upi", "pix", "gstInvoice", "eInvoice"};
    const auto &all = PrintedCode::Kind::allCases();
    ASSERT_EQ(all.size(), std::size_t(names.size()));
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(all[index].rawValue(), names[qsizetype(index)]);
        EXPECT_EQ(PrintedCode::Kind::fromRawValue(names[qsizetype(index)]), all[index]);
    }
    EXPECT_FALSE(PrintedCode::Kind::fromRawValue(u"BoardingPass").has_value());
}

TEST(PrintedCode, SettlesTicketsAndInvoicesOnly)
{
    using Kind = PrintedCode::Kind;
    const std::pair<Kind, std::optional<FileCategory>> rows[] = {
        {Kind::boardingPass, FileCategory::ticket},
        {Kind::sepaTransfer, FileCategory::invoice},
        {Kind::swissBill, FileCategory::invoice},
        {Kind::gstInvoice, FileCategory::invoice},
        {Kind::eInvoice, FileCategory::invoice},
        {Kind::upi, std::nullopt},
        {Kind::pix, std::nullopt},
    };
    for (const auto &[kind, category] : rows)
        EXPECT_EQ(PrintedCode(kind).settles(), category) << kind.rawValue().toStdString();
}

TEST(PrintedCode, WrittenAmountTakesPrefixAndLocaleFromCurrency)
{
    // Grouping follows the currency: rupees take three digits and then pairs, so 1234567.5 becomes
    // 12,34,567.50, while dollars group by threes. JPY and CHF are written as the code and a
    // space, and without a currency the bare number remains. The amount is tested before it is
    // rounded: 0.004 is above zero and is written as 0.00, whereas exactly 0, a negative or a
    // missing amount gives nothing.
    const struct
    {
        std::optional<double> amount;
        std::optional<QString> currency;
        std::optional<QString> written;
    } rows[] = {
        {1234.5, u"EUR"_s, u"€1,234.50"_s},
        {1234567.5, u"INR"_s, u"₹12,34,567.50"_s},
        {1234567.5, u"USD"_s, u"$1,234,567.50"_s},
        {1500, u"JPY"_s, u"JPY 1,500.00"_s},
        {12, std::nullopt, u"12.00"_s},
        {9.99, u"GBP"_s, u"£9.99"_s},
        {80, u"BRL"_s, u"R$80.00"_s},
        {5, u"CHF"_s, u"CHF 5.00"_s},
        {0.004, u"EUR"_s, u"€0.00"_s},
        {0, u"EUR"_s, std::nullopt},
        {-3, u"EUR"_s, std::nullopt},
        {std::nullopt, u"EUR"_s, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(payment(row.amount, row.currency).writtenAmount(), row.written)
            << row.written.value_or(u"nothing"_s).toStdString();
}

TEST(PrintedCode, DecodesWithOnlyItsKindAndFailsWithoutOne)
{
    const PrintedCode bare = json::Coder<PrintedCode>::decode(parse(R"({"kind":"pix","unknown":1})"));
    EXPECT_EQ(bare, PrintedCode(PrintedCode::Kind::pix));
    // Unset fields are left out of the stored form, not written as null, and the unknown key isn't
    // carried along.
    EXPECT_EQ(json::Coder<PrintedCode>::encode(bare).toObject(), parse(R"({"kind":"pix"})"));

    // The rows fail for a missing kind, a kind in the wrong case, an amount given as text and a
    // day with a fraction. Only a row that is valid JSON tests its own fault, because unreadable
    // text becomes an empty object and throws for the missing kind.
    for (const char *bad : {R"({"payee":"ACME"})", R"({"kind":"Pix"})", R"({"kind":"pix","amount":"12"})",
                            R"({"kind":"boardingPass","dayOfYear":12.5})"})
        EXPECT_THROW(json::Coder<PrintedCode>::decode(parse(bad)), DecodingError) << bad;
}

TEST(PrintedCode, EveryFieldRoundTripsAndCountsForEquality)
{
    PrintedCode code(PrintedCode::Kind::boardingPass);
    code.payee = u"Lufthansa"_s;
    code.amount = 120.5;
    code.currency = u"EUR"_s;
    code.reference = u"ABC123"_s;
    code.from = u"FRA"_s;
    code.to = u"JFK"_s;
    code.flight = u"LH 400"_s;
    // Day 45 agrees with the date below: 31 days of January plus 14 of February.
    code.dayOfYear = 45;
    code.date = u"2024-02-14"_s;

    const QJsonObject stored = json::Coder<PrintedCode>::encode(code).toObject();
    // The kind and the nine fields set above make ten keys.
    EXPECT_EQ(stored.size(), 10);
    EXPECT_EQ(stored.value(u"dayOfYear").toInt(), 45);
    EXPECT_EQ(json::Coder<PrintedCode>::decode(stored), code);

    PrintedCode other = code;
    other.flight.reset();
    EXPECT_NE(other, code);
    // The repeated code collapses and the one without a flight stays apart, which needs hash and
    // equality to agree.
    const QSet<PrintedCode> codes{code, code, other};
    EXPECT_EQ(codes.size(), 2);
}
