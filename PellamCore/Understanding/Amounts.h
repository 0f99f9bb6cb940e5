// The total of a bill or receipt with its currency, read from free text, the number in an amount text, and whether
// a value's digits appear in a text.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over constant tables and patterns built once on first use (safe under concurrent first use): any
// thread may call them. Nothing fails: what cannot be found or read is an absent result. Each reads its text in time
// linear in its length.
namespace pellam::TextClues {

// The total of a bill: the currency followed by the amount, as the English labels ("grand total", "amount due",
// "total" and the like) print it, with "$", "€", "£", "₹", "¥", "USD", "EUR", "GBP" or "INR" before a number written
// the English way; the matched text with its spaces removed ("USD1,250.00"). The last such total in the text wins.
// A label that ends a longer word ("Subtotal") does not count. receiptTotal() is asked first; when neither it nor the
// English way finds anything, worldTotal(). On a paper that writes more decimal commas than points, worldTotal() is
// asked first. A receipt's total printed bare is written as CountryMoney::written() gives it ("RM7.00" on a paper of
// a Malaysian shop).
[[nodiscard]] std::optional<QString> totalAmount(const QString &text);

// The total by the labels of totalLabels(), with the currency before or after the number, or none before a number
// with two decimals that is no share (the total then takes the one currency the paper prints elsewhere, else the
// form of the country the paper tells it is from (CountryMoney::ofPaper()), and is none when the paper prints several
// or none and tells no country), and any of the usual decimal and grouping marks, in one normal form: the
// currency ("AED ", "CHF " and "zł " with a space after them, "US$" as "$", "Rp." as "Rp", "￥" as "¥"; the codes
// "EUR", "GBP", "USD" and "PLN" as their signs, other codes such as "SEK" with a space after them) and the number
// grouped by "," with "." before exactly two decimals, or none for "¥", "₩" and "Rp" ("€1,234.56", "¥1,200"). The last
// total in the text wins; a later amount in the same currency on its line, the currency written first, wins over it.
[[nodiscard]] std::optional<QString> worldTotal(const QString &text);

// The number in an amount text written in any of the usual ways: only its numeric characters, "." and "," count;
// the last "." or "," is the decimal mark unless exactly three digits follow it ("1.234,56", "1,234.56" and
// "1 234,56" give 1234.56; "2.500" gives 2500). None without ASCII digits to read, or for a number out of range.
[[nodiscard]] std::optional<double> amount(const QString &text);

// Whether the value's digits (a date, an amount, a number the language model gave) occur in the source text as one
// unbroken run of its digits, all other characters of both passed over: "2024-03-15" appears in "Date: 20240315".
// False for a value without digits.
[[nodiscard]] bool appears(const QString &value, const QString &source);

// The total labels of worldTotal() in lower case, matched ignoring case, in the order they are tried.
const QStringList &totalLabels();

} // namespace pellam::TextClues
