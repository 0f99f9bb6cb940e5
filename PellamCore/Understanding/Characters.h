// What kind of character a user-perceived character is, and the trimming and splitting of short lines by kind: the
// character tests that reading a paper's top lines and title blocks share.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// Pure functions without state: any thread may call them; none fails. A character is a grapheme cluster; its kind
// is the kind of its first code point, except for case, which a cluster of several code points has when it equals
// its own case mapping and holds a cased code point.
namespace pellam::Characters {

using Test = std::function<bool(QStringView)>;

// Alphabetic first code point.
bool isLetter(QStringView character);
// A first code point with a numeric type: digits, fractions and numerals of any script.
bool isNumeric(QStringView character);
// Letters and marks (general categories L and M).
bool isLetterOrMark(QStringView character);
bool isUppercase(QStringView character);
bool isLowercase(QStringView character);
// Space separators (Zs) and the tab.
bool isWhitespace(QStringView character);
// Connector, dash, open, close, initial, final and other punctuation.
bool isPunctuation(QStringView character);

// Upper case with the full Unicode mappings and no locale, in normal form C.
QString uppercased(const QString &text);

bool hasNumeric(const QString &text);
qsizetype letterCount(const QString &text);

// The text without the characters that pass `test` at either end.
QString trimmed(const QString &text, const Test &test);
// trimmed() of whitespace.
QString trimmedOfWhitespace(const QString &text);
// The pieces between single spaces (U+0020), empty pieces left out.
QStringList words(const QString &text);
// The longest runs of characters that pass `test`, in order.
QStringList runs(const QString &text, const Test &test);

} // namespace pellam::Characters
