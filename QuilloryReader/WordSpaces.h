// The spaces a line recogniser drops between words, put back from where it saw each character.
#pragma once

#include <QList>
#include <QString>

#include <vector>

namespace pellam::reader {

// One recognised character and the column of the line picture where the recogniser saw it.
struct PlacedCharacter
{
    QString text;
    int x = 0;

    friend bool operator==(const PlacedCharacter &, const PlacedCharacter &) = default;
};

// The characters joined into text, with one space wherever the line picture is blank, between two neighbours, for at
// least 0.4 of the ink's height and 1.6 times the line's median gap between neighbours: letters of one word stand
// closer, a word space of any printed font is wider, and a heading with its letters spread stays one word. Between
// digits (and "/", ".", ":", "-", ",") the gap must be half as wide again: a till's narrow "1" stands far from its
// neighbours. `inkColumns` tells, column by column of the line picture, whether it holds ink; `inkHeight` is the
// height of the ink in pixels. No space goes before closing punctuation (",", ".", ":", ";", ")", "%"), inside a
// single-letter abbreviation ("D.I.Y."), or next to a space the recogniser read itself. Pure; any thread.
QString withSpaces(const QList<PlacedCharacter> &characters, const std::vector<bool> &inkColumns, int inkHeight);

} // namespace pellam::reader
