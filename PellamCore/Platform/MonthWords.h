// Month names and their abbreviations in English and thirteen other languages, for reading dates written in words.
#pragma once

#include <QHash>
#include <QString>

// Constant tables from a lower-case month word to its month (1 to 12), made once on first use (safe under concurrent
// first use) and never changed afterwards: any thread may read them.
namespace pellam::MonthWords {

// German, French, Spanish, Italian, Portuguese, Dutch, Russian and Polish (genitive forms), Turkish, Indonesian,
// Swedish, Hindi and Arabic month names, with common spellings without accents and abbreviations. Words that are also
// English month words are left out, so that English dates stay with the English reader.
const QHash<QString, int> &world();

// The English month names and their abbreviations ("sept" too).
const QHash<QString, int> &english();

// Whether a lower-case text holds a word of the table as a whole run of letters and marks: a cheap look before
// running the patterns that read month words. One pass over the text.
bool anyIn(const QHash<QString, int> &table, QStringView lowerText);

} // namespace pellam::MonthWords
