// Comma-separated text for spreadsheets: fields quoted where needed and kept from being read as formulas.
#pragma once

#include <QString>
#include <QStringList>

// Pure functions; any thread. Nothing fails.
namespace pellam::CsvText {

// One field as written. A field whose first character other than a space is "=", "+", "-", "@", a tab or a carriage
// return, or the full-width "＝", "＋", "－" or "＠", gets a "'" before it and goes between double quotes: a
// spreadsheet would run it as a formula, and names come from downloaded files. A plain decimal number ("-5.00",
// "1299.00") holds no formula and is written as it is, so that a refund's amount still reads as a number. A field
// holding a comma, a semicolon (the separator where the comma is the decimal mark), a double quote, a line feed or
// a carriage return goes between double quotes too; inside them every double quote is doubled.
QString field(const QString &text);
// One field always between double quotes, with field()'s guard against formulas, for formats that quote every field.
QString quoted(const QString &text);
// The fields joined by "," and ended by a line feed.
QString line(const QStringList &fields);
// line(fields) added to the end of `text`, without a line of its own in between.
void appendLine(QString &text, const QStringList &fields);

} // namespace pellam::CsvText
