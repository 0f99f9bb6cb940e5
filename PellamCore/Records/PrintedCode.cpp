// Printed code records: kinds, the category a code settles, the written amount and the stored form.
#include "Records/PrintedCode.h"

#include <unicode/numberformatter.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Stores and hashes the record of one printed code, and derives two things from it: the file
// category and the amount as text. writtenAmount() puts currencyPrefix() before groupedNumber(),
// and the currency decides both the symbol and the digit grouping. The name table is indexed by
// the kind's enum value and gives the stored names, so its order must follow the enum.
constexpr std::array<const char *, PrintedCode::Kind::count> codeKindNames{
    "boardingPass", "sepaTransfer", "swissBill", "upi", "pix", "gstInvoice", "eInvoice",
};

QString currencyPrefix(const std::optional<QString> &currency)
{
    if (!currency)
        return {};
    static const QHash<QString, QString> symbols{
        {u"EUR"_s, u"€"_s}, {u"INR"_s, u"₹"_s},  {u"USD"_s, u"$"_s},
        {u"GBP"_s, u"£"_s}, {u"BRL"_s, u"R$"_s}, {u"CHF"_s, u"CHF "_s},
    };
    // An unlisted currency is written as its code and a space, so SEK gives "SEK 12.00". The
    // look-up is exact, including letter case.
    return symbols.value(*currency, *currency + u' ');
}

// Grouped decimal with exactly two fraction digits; the formatters are immutable and so shared between threads.
QString groupedNumber(double number, bool indian)
{
    using namespace icu::number;
    static const LocalizedNumberFormatter us =
        NumberFormatter::withLocale(icu::Locale("en_US")).precision(Precision::fixedFraction(2));
    // Indian grouping takes three digits, then pairs: 1234567.5 becomes 12,34,567.50 here and
    // 1,234,567.50 in the US form.
    static const LocalizedNumberFormatter india =
        NumberFormatter::withLocale(icu::Locale("en_IN")).precision(Precision::fixedFraction(2));
    // ICU calls do nothing once the status holds a failure, so one check after both calls is
    // enough.
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = (indian ? india : us).formatDouble(number, status).toString(status);
    // The fallback keeps two decimals but has no grouping: 1234.5 becomes 1234.50.
    if (U_FAILURE(status) || text.isEmpty())
        return QString::asprintf("%.2f", number);
    // Both types hold UTF-16 units, and this constructor copies them, so the result outlives
    // `text`.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

const char *PrintedCode::Kind::rawName(Value value)
{
    return codeKindNames[value];
}

std::optional<FileCategory> PrintedCode::settles() const
{
    switch (kind) {
    case Kind::boardingPass:
        return FileCategory::ticket;
    case Kind::sepaTransfer:
    case Kind::swissBill:
    case Kind::gstInvoice:
    case Kind::eInvoice:
        return FileCategory::invoice;
    // These two payment codes leave the category open, so the caller gets nothing.
    case Kind::upi:
    case Kind::pix:
        break;
    }
    return std::nullopt;
}

std::optional<QString> PrintedCode::writtenAmount() const
{
    // The negated comparison also rejects NaN, for which `<= 0` would be false.
    if (!amount || !(*amount > 0))
        return std::nullopt;
    // An absent currency is unequal to INR, so 1234.5 without one is written as "1,234.50" with no
    // prefix.
    return currencyPrefix(currency) + groupedNumber(*amount, currency == u"INR"_s);
}

size_t qHash(const PrintedCode &code, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, int(PrintedCode::Kind::Value(code.kind)));
    // An absent text and an empty one hash alike, although equality tells them apart. That costs a
    // collision at most; equal codes still get equal hashes.
    for (const auto *text : {&code.payee, &code.currency, &code.reference, &code.from, &code.to, &code.flight})
        seed = combine(seed, text->value_or(QString()));
    seed = combine(seed, code.amount.has_value());
    seed = combine(seed, code.amount.value_or(0.0));
    seed = combine(seed, code.dayOfYear.has_value());
    seed = combine(seed, code.dayOfYear.value_or(0));
    return combine(seed, code.date.value_or(QString()));
}

namespace json {

PrintedCode Coder<PrintedCode>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    // The kind is read first because the constructor needs it; the other fields start absent.
    PrintedCode code(require<PrintedCode::Kind>(object, "kind"_L1));
    code.payee = maybe<QString>(object, "payee"_L1);
    code.amount = maybe<double>(object, "amount"_L1);
    code.currency = maybe<QString>(object, "currency"_L1);
    code.reference = maybe<QString>(object, "reference"_L1);
    code.from = maybe<QString>(object, "from"_L1);
    code.to = maybe<QString>(object, "to"_L1);
    code.flight = maybe<QString>(object, "flight"_L1);
    code.dayOfYear = maybe<int>(object, "dayOfYear"_L1);
    code.date = maybe<QString>(object, "date"_L1);
    return code;
}

QJsonValue Coder<PrintedCode>::encode(const PrintedCode &code)
{
    QJsonObject object;
    put(object, "kind"_L1, code.kind);
    put(object, "payee"_L1, code.payee);
    put(object, "amount"_L1, code.amount);
    put(object, "currency"_L1, code.currency);
    put(object, "reference"_L1, code.reference);
    put(object, "from"_L1, code.from);
    put(object, "to"_L1, code.to);
    put(object, "flight"_L1, code.flight);
    put(object, "dayOfYear"_L1, code.dayOfYear);
    put(object, "date"_L1, code.date);
    return object;
}

} // namespace json
} // namespace pellam
