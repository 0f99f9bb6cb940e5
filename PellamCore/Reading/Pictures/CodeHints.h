// The words by which a page's text tells that its picture is worth searching for printed codes.
#pragma once

#include <QString>
#include <QStringList>

// Constant data and a pure test; any thread may call.
namespace pellam::Codes {

// Lower-case words of several languages for boarding passes, flights, transfers, payment, invoices and tickets.
const QStringList &hints();

// Whether the first 6000 characters of `text`, in lower case, hold one of the hints as a word: not inside another
// word, followed by at most two more letters ("invoices" but not "billing"; "scan" but not "scanned"). The stem
// "посадоч" takes any ending; hints in Chinese, Japanese, Korean and Arabic script match anywhere.
bool mentionsCodes(const QString &text);

} // namespace pellam::Codes
