// A printed total checked against the card terminal's slip and the item rows above it.
#pragma once

#include <QString>

// A pure function over patterns built once on first use (safe under concurrent first use): any thread may call it.
// Nothing fails: without a slip, or when the slip and the items do not agree, the total stands.
namespace pellam::TextClues {

// The total `total` read on the line that holds `labelAt` in `text`, unless it differs from the amount of the card
// slip ("Betrag EUR 16,49", "MONTANT 38,62 EUR", "AMOUNT £23.45"; the last one printed) while the item rows directly
// above the total's line (rows ending in an amount with two decimals, rules of dashes passed over) add up to that
// amount: then text recognition misread the total, and the slip's amount is the one two sources agree on.
[[nodiscard]] double agreedTotal(const QString &text, qsizetype labelAt, double total);

} // namespace pellam::TextClues
