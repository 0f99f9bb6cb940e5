// The total a till receipt's customer pays, told by its label and checked against the payment.
#pragma once

#include <QString>

#include <optional>

// A pure function over patterns built once on first use (safe under concurrent first use): any thread may call it.
// Nothing fails: a paper without a total gives none. Reads its text in time linear in its length.
namespace pellam::TextClues {

// The total the customer pays on a receipt or bill whose amounts are written the English way with two decimals: of
// the rows labelled "total" (also as text recognition misreads it, and "TTL" or "TL" when no spelled-out total counts),
// "jumlah", "amount due" ("Amt Due") or "balance due", those that count, tax or hold back part of the bill
// ("Sub-total", "Total Qty", "Total GST", "Total Excl. GST") lose, a "Total includes GST" row counts only when no other
// total does, a "Grand", "Nett", "Rounded", "Final" or "Payable" total wins over the others, and among equals the last
// one wins. The amount is the first on the label's row, or alone at the start of the row below; on a paper that writes
// more of its amounts with a decimal point than with a decimal comma, a comma before two decimals is read as a misread
// point ("39,90" gives "39.90"). An amount printed with one decimal gets its second ("174.9" gives "174.90"), and right
// after a printed currency a space between the units and two decimals is read as a misread point ("RM 28 60" gives
// "RM28.60"). It is written with its currency in front, printed before or after it ("RM", "MYR", "Rs.", "₹", "$" and
// the like, also from the label: "Total (RM)"), without spaces ("RM12.50"), or bare when none is printed.
//
// Recognition misreads digits, and a rounded total is often printed without a total's label ("Rounding RM 45.35"),
// so the label's total is checked against the payment (TillPayment): when they differ by more than the five cents
// a till rounds cash to, a total of another label,
// else an amount printed on a row that is not the payment's own, that equals what was paid exactly wins; with cash
// but no change printed, the cash amount printed elsewhere is the total only when no label gives one. A total's label
// whose amount recognition lost, with no total of another label, takes the cash less the change or the card's payment.
[[nodiscard]] std::optional<QString> receiptTotal(const QString &text);

} // namespace pellam::TextClues
