// The plain form of a text, whole-word search in it and the lines of a text: the one normal form every word test of
// the engine searches.
#pragma once

#include <QString>
#include <QStringList>

// Pure functions without state: any thread may call them; none fails. Word tables are stored in plain form so that a
// phrase can be found as whole words by looking for it with a space on each side.
namespace pellam::Classifier {

// The plain form: lower case (full Unicode mappings, no locale); each letter or number kept whole with its marks (a
// character, that is a grapheme cluster, counts as one when its first code point is Alphabetic or numeric); "#" as
// the word "number"; every other run of characters one space; one space at both ends. " " for a text without
// letters, numbers or "#". The result is in Unicode normal form C, so canonically equivalent texts give the same
// plain form. With `mostCharacters` at 0 or more, the plain form of the text's first that many characters.
QString plain(const QString &text, qsizetype mostCharacters = -1);

// The text in Unicode normal form C, the form plain texts are in; the text itself when it already is.
QString composed(const QString &text);

// Lower case with the full Unicode mappings and no locale, in normal form C: how raw texts are searched for phrases
// whose punctuation counts.
QString lowered(const QString &text);

// True when the phrase begins with a code point of a script that writes words without spaces between them (kana,
// CJK ideographs, Hangul, Thai); false for any other start and for an empty phrase.
bool joinsWords(const QString &phrase);

// Whether `text` holds `phrase` as whole words; both already in plain form. A phrase of a script that joins words
// counts anywhere; any other only with a space on each side; an Arabic phrase without the article "ال" also with the
// article in front. Canonically equivalent spellings match.
bool has(const QString &phrase, const QString &text);

// The lines of a text in order, without their breaks: cut at LF, VT, FF, CR, CR LF, NEL, LS and PS; empty lines are
// dropped, lines of spaces kept. With `mostLines` at 0 or more, only the first that many.
QStringList lines(const QString &text, qsizetype mostLines = -1);

// The plain forms of the text's lines (the first `mostLines` when 0 or more), in order: plain() of each of lines().
QStringList plainLines(const QString &text, qsizetype mostLines = -1);

// plain(text, mostCharacters) and plainLines(text, mostLines) of one text, in one pass over it.
struct PlainStart
{
    QString text;
    QStringList lines;
};
PlainStart plainStart(const QString &text, qsizetype mostCharacters, qsizetype mostLines);

} // namespace pellam::Classifier
