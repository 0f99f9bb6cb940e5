// A text cut into its runs of letters and numbers: the words the search and the sentence embedding read.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace pellam {

// The runs of letters and numbers (and of `alsoInside`, characters of the Basic Multilingual Plane that may stand in
// a word) in order; every other character cuts, and empty runs are dropped. Letters are Qt's (Unicode's general
// categories), counted by code point, so a letter outside the Basic Multilingual Plane stays whole. Pure; any thread.
QStringList wordPieces(const QString &text, QStringView alsoInside = {});

} // namespace pellam
