// Filling the sheets' texts: the localised text with its placeholders replaced in order.
#pragma once

#include <QString>
#include <QStringList>

namespace pellam::SheetText {

// `text` localised, each placeholder ("%lld" for a count, "%@" for a piece of text) replaced in order by the next of
// `values`; placeholders beyond the values stay. Pure; any thread (through the interface-text cache).
QString filled(const QString &text, const QStringList &values);
// A count in the current locale's digits, with its grouping ("1,234").
QString number(qint64 value);

} // namespace pellam::SheetText
