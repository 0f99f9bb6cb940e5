// Unicode helpers on ICU: canonical equivalence and user-perceived characters.
#pragma once

#include <QString>
#include <QStringList>

namespace pellam {

// True when the two texts are canonically equivalent (precomposed and decomposed accents compare equal).
// Letter case counts.
bool canonicallyEqual(const QString &a, const QString &b);

// The text in canonical decomposition, for keys that must compare the way canonicallyEqual() does.
QString canonicalForm(const QString &text);

// The one grapheme engine of the system (ICU's): what a reader counts as characters. Safe from any thread.
// The number of grapheme clusters.
qsizetype graphemeCount(const QString &text);
// Whether the text has more than `count` grapheme clusters; counts no further than that.
bool hasMoreGraphemesThan(const QString &text, qsizetype count);
// The grapheme clusters of the text, in order.
QStringList graphemes(const QString &text);
// The first, or last, `count` grapheme clusters of the text; the whole text when it has no more.
QString leadingGraphemes(const QString &text, qsizetype count);
QString trailingGraphemes(const QString &text, qsizetype count);

} // namespace pellam
