// Filling the bars' texts: placeholders replaced in order, counts in the locale's digits.
#pragma once

#include <QString>

namespace pellam::TopBarText {

// Pure; any thread. `text` with its first `placeholder` ("%lld", "%@") replaced by `value`.
QString fill(QString text, const QString &placeholder, const QString &value);
// The count in the current locale's digits, with its grouping ("1,234").
QString number(qint64 value);
// The count sentence `many` worded for the count (CountWording), the count in the locale's digits.
QString counted(qint64 count, const QString &many);

} // namespace pellam::TopBarText
