// What one machine-readable code printed on a paper says: boarding passes, payment codes and e-invoices.
#pragma once

#include "Foundation/EnumCases.h"
#include "Foundation/JsonCoding.h"
#include "Records/FileCategory.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace pellam {

// A plain value made by the code readers and kept in FileContent::codes; pure and safe from any thread.
struct PrintedCode
{
    struct KindCases
    {
        // The stored form is the case name.
        enum Value : quint8 { boardingPass, sepaTransfer, swissBill, upi, pix, gstInvoice, eInvoice };
    };

    class Kind : public EnumCases<Kind, KindCases, 7>
    {
    public:
        using EnumCases::EnumCases;
        static const char *rawName(Value value);
    };

    Kind kind;
    std::optional<QString> payee;
    std::optional<double> amount;
    std::optional<QString> currency; // ISO 4217 letters
    std::optional<QString> reference;
    std::optional<QString> from; // boarding pass: departure airport
    std::optional<QString> to;   // boarding pass: arrival airport
    std::optional<QString> flight;
    std::optional<int> dayOfYear; // boarding pass: 1 is 1 January, as printed
    std::optional<QString> date;  // issue date of an invoice, "yyyy-MM-dd"

    explicit PrintedCode(Kind kind) : kind(kind) {}

    // The kind of paper that carries this code, when the code alone settles it.
    std::optional<FileCategory> settles() const;
    // The amount as names and explanations write it ("€1,234.50", "₹12,34,567.50"); nothing without a positive amount.
    std::optional<QString> writtenAmount() const;

    friend bool operator==(const PrintedCode &, const PrintedCode &) = default;
};

size_t qHash(const PrintedCode &code, size_t seed = 0) noexcept;

namespace json {
// "kind" is required; every other key is written only when present. Throws DecodingError.
template <> struct Coder<PrintedCode>
{
    static PrintedCode decode(const QJsonValue &value);
    static QJsonValue encode(const PrintedCode &code);
};
} // namespace json

} // namespace pellam
