// The topic a speaker announces near the start of a recording, turned into a short title.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over strings; any thread may call them at once.
namespace pellam::SpokenTitle {

// Words that cannot end a title (16), lower case.
const QSet<QString> &looseEnds();
// Words dropped from the front of a title (6), lower case.
const QSet<QString> &leadingWords();
// Phrases that name the occasion rather than a topic and are never titles, lower case.
const QSet<QString> &notTopics();
// The four announcement patterns, in the order they are tried; capture group 1 is the candidate phrase.
const QStringList &patterns();

// The title announced in the first 700 characters (as the user sees them) of a transcript, or nothing. A later
// pattern is tried only when every match of the earlier ones was rejected.
std::optional<QString> title(const QString &transcript);
// A candidate phrase cleaned into a title: loose ends dropped from its end and leading words from its front, kept
// when it has 1 to 7 words, more than 3 letters and is no occasion word; its first character upper-cased.
std::optional<QString> cleaned(const QString &phrase);

} // namespace pellam::SpokenTitle
