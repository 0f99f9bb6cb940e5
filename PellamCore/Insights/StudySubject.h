// The subject a study paper is about, read from its title: "CS101 Data Structures notes" is "Data structures".
#pragma once

#include <QSet>
#include <QString>

#include <optional>

// Pure functions over constant word lists; any thread; nothing fails.
namespace pellam::Insights {

// The lower-case words that name a kind of study paper ("notes", "lecture", "week") rather than a subject.
const QSet<QString> &studyWords();

// At most four words of `title` that name its subject, or nothing when no such word is left: the title is cut before
// " - ", ": ", " – ", "(" and ",", paper words, Roman numerals up to six, numbers and course codes are dropped, and so
// are connecting words at the end. Abbreviations ("GCSE", "AI") keep their case; the rest reads as a sentence.
std::optional<QString> subject(const QString &title);

} // namespace pellam::Insights
