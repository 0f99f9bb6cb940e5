// What every picture-title rule shares: the generic picture words, the word sets and patterns of the kind tests and
// the which-one rules, the terms for a picture's lines and words, and the lines that belong to the screen itself.
#pragma once

#include "Foundation/Regex.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Pure functions without state: any thread may call them; none fails. Word sets are lower case and compared
// exactly; they and the patterns are made on first use (safe under concurrent first use) and never changed
// afterwards. Characters here are code points.
namespace pellam::PictureTitle {

// Words that never make a picture title specific ("picture", "screenshot", "file").
const QSet<QString> &generic();
// Headings of a notice ("notice", "public notice").
const QSet<QString> &noticeHeads();
// The genre lines printed on a book cover ("a novel", "poems").
const QSet<QString> &bookLines();
// The boxes of a wireframe sketch ("header", "button", "search bar").
const QSet<QString> &placeholders();

// A shell prompt with a command; group 1 is the command. Case-sensitive.
const Regex &promptPattern();
// An editor window title that opens with a source file name; group 1 is the name. Case-sensitive.
const Regex &codeTitlePattern();
// The title of a browser, mail or Finder window ("Inbox — Mail"). Case-insensitive.
const Regex &windowTitlePattern();

// The lines of a picture's text: cut at every line break (LF, VT, FF, CR, NEL, LS, PS), each trimmed of spaces and
// tabs, empty ones dropped, in order.
[[nodiscard]] QStringList lines(const QString &text);
// The lines that are not screen furniture, in order.
[[nodiscard]] QStringList screenLines(const QStringList &lines);
// The pieces between single spaces (U+0020), empty pieces dropped.
[[nodiscard]] QStringList words(const QString &text);
// The runs of letters (with the marks that follow them): digits, punctuation and spaces separate them.
[[nodiscard]] QStringList letterWords(const QString &text);
// The text without spaces (space separators) and tabs at either end.
[[nodiscard]] QString trimmed(const QString &text);
[[nodiscard]] bool hasLetter(const QString &text);
// Whether the text holds a number character of any script.
[[nodiscard]] bool hasDigit(const QString &text);
// Upper case with the full Unicode mappings and no locale.
[[nodiscard]] QString uppercased(const QString &text);
// Whether the text equals its upper-cased form.
[[nodiscard]] bool isShouted(const QString &text);

// Whether a line of a screenshot belongs to the screen and not to what it shows: a clock, network signs, masked
// digits, an address bar, a window title, an app's button ("Done", "Back") or a line of fewer than two letters.
[[nodiscard]] bool isScreenFurniture(const QString &line);

} // namespace pellam::PictureTitle
