// The parsers that turn the text payload of a printed code into what the code says.
#pragma once

#include "Records/PrintedCode.h"

#include <QString>

#include <optional>

// Pure functions without state: any thread may call them at once. None fails: a payload that breaks its standard gives
// nothing, and a field that does not read is left absent. No checksum, signature or CRC is verified.
namespace pellam::Codes {

// The one parser chain a payload goes through: trimmed, tried as a boarding pass, else chosen by its start ("BCD"
// SEPA, "SPC" Swiss, "upi://pay" in any case UPI, "000201" PIX, anything else GST). A rejected payload gives nothing;
// no other parser is tried.
std::optional<PrintedCode> code(const QString &payload);

// IATA bar-coded boarding pass (format "M"), the mandatory items of the first leg.
std::optional<PrintedCode> boardingPass(const QString &payload);
// EPC QR code of a SEPA credit transfer.
std::optional<PrintedCode> sepa(const QString &payload);
// Swiss QR-bill.
std::optional<PrintedCode> swiss(const QString &payload);
// UPI payment link ("upi://pay?pn=…&am=…").
std::optional<PrintedCode> upi(const QString &payload);
// EMV merchant-presented QR code as PIX uses it; top-level data objects only.
std::optional<PrintedCode> pix(const QString &payload);
// Signed QR code of an Indian GST e-invoice (a JSON web token).
std::optional<PrintedCode> gstInvoice(const QString &payload);

// A whole text read as a decimal number with a point ("-12.5", "1e3"); nothing for anything else, spaces and
// grouping separators included, and for numbers too large to hold.
std::optional<double> number(const QString &text);

} // namespace pellam::Codes
