// Lines near the top of a text that read like a title, and the topic of a spoken transcript.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over constant tables and patterns built once on first use (safe under concurrent first use): any
// thread may call them. Nothing fails: what cannot be found is an empty or absent result.
namespace pellam::TextClues {

// Among the first `limit` lines of the text, in order, those that look like a title: trimmed of white space and
// punctuation, 2 to 10 words (cut at spaces) and 6 to 70 characters, more than 0.7 of them letters, no web or mail
// address, not opening with "page " or "dear ". A dated tail after a dash or bar is cut off first ("Quarterly Report
// – March 2024" gives "Quarterly Report"). Lines written without spaces are never titles.
[[nodiscard]] QStringList titleLikeLines(const QString &text, qsizetype limit);

// The first sentence of a transcript that says what it is about: sentences of three words or fewer and greetings
// ("hi guys", "good morning everyone") are passed over, unless a greeting mentions "today" or runs past eight words.
// An opening "today", "now" or "so" is dropped and the first character put in upper case. None when every sentence
// is passed over.
[[nodiscard]] std::optional<QString> topic(const QString &text);

} // namespace pellam::TextClues
