// What the document classifier knows about a text; so far the test on scripts written without spaces.
#pragma once

#include <QString>

// Pure functions, safe from any thread.
namespace pellam::Classifier {

// True when the text begins with a character of a script that writes words without spaces between them (kana, CJK
// ideographs, Hangul, Thai); false for any other start and for an empty text.
bool joinsWords(const QString &text);

} // namespace pellam::Classifier
