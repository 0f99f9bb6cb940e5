// Payloads of real-looking printed codes and the records they give, and the named case of a table of code tests.
#pragma once

#include "Records/PrintedCode.h"

#include <QString>

#include <optional>
#include <ostream>
#include <string>

namespace pellam::test {

inline PrintedCode printedCode(PrintedCode::Kind kind, std::optional<QString> payee, std::optional<double> amount,
                               std::optional<QString> currency, std::optional<QString> reference,
                               std::optional<QString> date = std::nullopt)
{
    PrintedCode code(kind);
    code.payee = std::move(payee);
    code.amount = amount;
    code.currency = std::move(currency);
    code.reference = std::move(reference);
    code.date = std::move(date);
    return code;
}

inline const QString sepaPayload = QStringLiteral(
    "BCD\n002\n1\nSCT\nBHBLDEHHXXX\nFranz Mustermann\nDE71110220330123456789\nEUR12.3\n\nRF18539007547034");

inline PrintedCode sepaCode()
{
    return printedCode(PrintedCode::Kind::sepaTransfer, QStringLiteral("Franz Mustermann"), 12.3, QStringLiteral("EUR"),
                       QStringLiteral("RF18539007547034"));
}

inline const QString boardingPayload = QStringLiteral("M1DESMARAIS/LUC       EABC123 YULFRAAC 0834 326J001A0025 100");

inline PrintedCode boardingCode()
{
    PrintedCode code(PrintedCode::Kind::boardingPass);
    code.reference = QStringLiteral("ABC123");
    code.from = QStringLiteral("YUL");
    code.to = QStringLiteral("FRA");
    code.flight = QStringLiteral("AC 834");
    code.dayOfYear = 326;
    return code;
}

// One case of a table: what goes in and the code expected, under a name gtest shows.
template <typename Input> struct CodeCase
{
    const char *name;
    Input input;
    std::optional<PrintedCode> expected;
};

template <typename Input> void PrintTo(const CodeCase<Input> &c, std::ostream *out)
{
    *out << c.name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases with a `name`.
inline constexpr auto caseName = [](const auto &info) { return std::string(info.param.name); };

} // namespace pellam::test
