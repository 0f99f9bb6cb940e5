// Comma-separated text for spreadsheets: fields quoted where needed and kept from being read as formulas.
#pragma once

#include <QString>
#include <QStringList>

// Pure functions; any thread. Nothing fails.
namespace pellam::CsvText {

// One field as written: a field that starts with "=", "+", "-", "@", a tab or a carriage return gets a leading "'"
// (a spreadsheet would run it as a formula, and names come from downloaded files); then a field holding a comma, a
// double quote, a line feed or a carriage return goes between double quotes with every inner double quote doubled.
QString field(const QString &text);
// The fields joined by "," and ended by a line feed.
QString line(const QStringList &fields);
// line(fields) added to the end of `text`, without a line of its own in between.
void appendLine(QString &text, const QStringList &fields);

} // namespace pellam::CsvText
