// The words by which a page's text tells that its picture is worth searching for printed codes.
#pragma once

#include <QString>
#include <QStringList>

// Constant data and a pure test; any thread may call.
namespace pellam::Codes {

// Lower-case words of several languages for boarding passes, flights, transfers, payment, invoices and tickets.
const QStringList &hints();

// Whether the first 6000 characters of `text`, in lower case, contain one of the hints anywhere (plain substring
// search, so "scan" also matches "scanned").
bool mentionsCodes(const QString &text);

} // namespace pellam::Codes
