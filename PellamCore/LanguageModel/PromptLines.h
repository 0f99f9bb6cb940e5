// The text side of every file question: what was read from a file as prompt lines, and the answer held to the file.
#pragma once

#include "LanguageModel/Judgement.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Pure functions; any thread may call them at once; none fails. The word sets are made once, on first use. Lengths
// and cuts count characters as the user sees them (grapheme clusters).
namespace pellam::ModelJudge {

// Words that name a thing only by its broad class ("ball", "bird", "flower"…).
const QSet<QString> &vagueWords();
// Answers that only echo the question or the file's format ("unclear", "untitled", "video", "photo"…).
const QSet<QString> &echoes();

// A time in a recording as the prompts show it: whole seconds (a negative time as 0), "m:ss" below an hour and
// "h:mm:ss" from an hour on.
[[nodiscard]] QString clockTime(double seconds);

// The prompt body: labelled lines of what was read from the file, in a fixed order, lines with nothing to say left
// out, joined by line breaks. The transcript, the subtitles and the file's text (labelled `words`; an empty label
// leaves it out) share `room` characters, in that order; `style` holds the owner's naming examples (the first 3 are
// shown).
[[nodiscard]] QString lines(const FileFacts &facts, const FileContent &content, const QStringList &style, int room,
                            const QString &words);

// The model's answer strings held to what the file bears out: the summary trimmed; a date only when it is a
// yyyy-MM-dd day between 1990 and 400 days from `now` whose year the file holds; an amount only when its digits
// appear in the file; a title tidied of format words and "a video of", and dropped when it echoes the question,
// lists words or holds numbers the file doesn't. Every other field stays at its default.
[[nodiscard]] Judgement judgement(const QString &summary, const QString &title, const QString &date,
                                  const QString &amount, const FileFacts &facts, const FileContent &content,
                                  const QDateTime &now = QDateTime::currentDateTimeUtc());

// Whether the answer holds a run of 2 or more numeric characters that the source's numeric characters, run
// together, do not hold.
[[nodiscard]] bool madeUpDigits(const QString &answer, const QString &source);
// Whether a title of at most 4 words ends in one of vagueWords().
[[nodiscard]] bool isVague(const QString &title);
// The good frames of a video worth showing: all of them, the first and last, or the middle one alone, by how still
// the video is and how much is said.
[[nodiscard]] QList<double> framesWorthShowing(const FileContent &content);

} // namespace pellam::ModelJudge
