// Amounts as shop tills print them, misreadings of text recognition included.
#pragma once

#include "Foundation/Regex.h"

#include <QString>

#include <optional>

// Pure functions over patterns built once on first use (safe under concurrent first use): any thread may call them.
// Nothing fails: what cannot be read is an absent result.
namespace pellam::TillMoney {

// An amount written the English way with one or two decimals, with its currency when printed before (group 1) or
// after it (group 3), the number in group 2; with `commaPoint`, a comma before exactly two decimals stands for the
// point. A space after the point is a misreading and is dropped; so is a point read as a space between the units and
// two decimals, but only right after a printed currency ("RM 28 60"), where a count cannot stand before the amount.
// A figure that goes on past its decimals or is a percentage is none.
const Regex &pattern(bool commaPoint);

// Whether the paper writes its amounts with a decimal point: then a decimal comma is a misreading. Papers whose
// amounts use decimal commas keep them out of the receipt total.
bool writesPoints(const QString &text);
// Whether more of the paper's amounts are written with a decimal comma than with a point.
bool writesCommas(const QString &text);

// A currency printed between a label and its amount ("Total (RM)").
const Regex &currency();

// The amount `money` matched in `row`, as printed with its currency in front, wherever that was printed (`words`:
// the text between its label and it); a misread decimal comma or space as a point, and one decimal written as two
// ("174.9" gives "174.90").
QString written(const Regex::Match &money, const QString &row, const QString &words);

// The value of an amount as written() gives it ("RM1,212.50" gives 1212.5).
std::optional<double> value(const QString &written);

} // namespace pellam::TillMoney
