// Unicode helpers on ICU: canonical equivalence and user-perceived characters.
#pragma once

#include <QString>

namespace pellam {

// True when the two texts are canonically equivalent (precomposed and decomposed accents compare equal).
// Letter case counts.
bool canonicallyEqual(const QString &a, const QString &b);

// The text in canonical decomposition, for keys that must compare the way canonicallyEqual() does.
QString canonicalForm(const QString &text);

// The number of grapheme clusters (what a reader counts as characters).
qsizetype graphemeCount(const QString &text);

} // namespace pellam
