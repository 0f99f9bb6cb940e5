// How the insight cards word numbers, money, percentages, dates, months and sizes, in the user's locale.
#pragma once

#include <QDateTime>
#include <QString>

// Pure functions; any thread. The locale is QLocale()'s default at the time of the call (the user's, or what a test
// sets), the time zone the host's at the time of the call (TZ, else the system's). Nothing fails: a currency code ICU
// cannot take is written after the plain number, an invalid date gives empty text.
namespace pellam::Insights {

// "1 file", "0 files", "12 files": the count in plain digits and its noun.
QString plural(qint64 count, const QString &one, const QString &many);
// "$12", "$12.50", "₹1,499.00": the local currency format for an ISO 4217 code, with no decimals for a whole
// amount and exactly two otherwise.
QString money(double amount, const QString &currency);
// "42%": a share from 0 to 1 as a whole percentage.
QString percent(double share);
// "Mar 5, 2025", "5 Mar 2025": day, abbreviated month and year.
QString day(const QDateTime &date);
// "March" and "Mar": the month the instant falls in, as a name standing alone.
QString monthName(const QDateTime &date);
QString shortMonthName(const QDateTime &date);
// "12.3 GB": a size in bytes as file listings write it.
QString byteText(qint64 bytes);

} // namespace pellam::Insights
