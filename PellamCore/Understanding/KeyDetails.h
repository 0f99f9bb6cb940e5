// The facts a person wants from a bill, receipt, policy or renewal notice: who issued it, its reference, the amount
// with its currency, and when it was issued, is due and expires.
#pragma once

#include "Foundation/JsonCoding.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace pellam {

// A plain value made by DetailReader; the application keeps one per file in memory and writes none to disk.
struct KeyDetails
{
    std::optional<QString> vendor;    // seller, landlord, company
    std::optional<QString> number;    // invoice, order, booking, policy, account, ticket or PNR number, as printed
    std::optional<QString> amount;    // as printed with its symbol or code, trimmed (‘Rs. 1,499.00’, ‘250 EUR’)
    std::optional<double> value;      // the number of `amount`
    std::optional<QString> currency;  // ISO 4217 code of `amount`: INR, USD, EUR, GBP or JPY
    std::optional<QDateTime> date;    // issued or made
    std::optional<QDateTime> due;     // to be paid or returned by
    std::optional<QDateTime> expires; // stops being valid or must be renewed

    // Nothing worth showing: `value`, `currency` and `date` alone do not count.
    bool isEmpty() const { return !vendor && !number && !amount && !due && !expires; }

    friend bool operator==(const KeyDetails &, const KeyDetails &) = default;
};

namespace json {
// Every key may be missing or null; absent fields are left out, unknown keys ignored. Throws DecodingError on a value
// of the wrong type.
template <> struct Coder<KeyDetails>
{
    static KeyDetails decode(const QJsonValue &value);
    static QJsonValue encode(const KeyDetails &details);
};
} // namespace json

} // namespace pellam
