// The description of a file made by rules alone: its category, a short title from its own text, its date and amount.
#pragma once

#include "Foundation/DurationText.h"
#include "Naming/FileDescription.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Pure functions over constant word tables, made once on first use (safe under concurrent first use) and never
// changed: any thread may call them at once. Nothing fails: what cannot be made is an absent result.
namespace pellam::BasicNamer {

// The noun a kind's title ends with and the words that already say that kind ("bill" for an invoice).
struct KindWord
{
    QString noun;
    QStringList synonyms;
};

// The kind words of invoices, receipts, bank statements, contracts and tickets; nothing for other kinds.
[[nodiscard]] std::optional<KindWord> kindWord(FileCategory category);
// The title with its kind's noun at the end unless a word of it (or that word with "s") already says the kind:
// "Acme Corp" becomes "Acme Corp invoice", "Acme Corp bills" stays.
[[nodiscard]] QString withKindWord(const QString &title, FileCategory category);
// The words of an application's menu bar ("file", "edit", "view").
[[nodiscard]] const QSet<QString> &menuBarWords();
// The words at which a long title may be cut ("for", "from", "regarding").
[[nodiscard]] const QSet<QString> &breakWords();
// The words a cut title must not end with: the break words and "and", "of", "the" and the like.
[[nodiscard]] const QSet<QString> &joiningWords();

// The latest day a paper's own date can be: the file's own time (the earlier of when it was made and last changed)
// when that is valid and before `now`, else `now`.
[[nodiscard]] QDateTime latestPaperDate(const FileFacts &facts, const QDateTime &now);

// The rules' description of a file, or nothing when no title can be made. `now` is the reference time of dates read
// from the text, the paper's date being no later than latestPaperDate(); `note`, when given, takes a trace line for
// each picture title made.
[[nodiscard]] std::optional<FileDescription> describe(const FileFacts &facts, const FileContent &content,
                                                      const QDateTime &now = QDateTime::currentDateTime(),
                                                      const std::function<void(const QString &)> &note = {});

// The title of a form from the first ten lines of a text ("Formular Elterngeld"), or nothing.
[[nodiscard]] std::optional<QString> formTitle(const QString &text);

// A picture's title from its subject: "Photo of dog", "Image of sunset", or the download site's name in front.
[[nodiscard]] QString pictureTitle(const QString &subject, FileCategory category, const FileFacts &facts);

// A length as people say it (Foundation/DurationText.h).
using pellam::durationText;

// The title cut to at most eight words: before a "to" after "from", at a break word, or after eight words, with
// joining words dropped from its end. Titles under eight words are only rejoined by single spaces.
[[nodiscard]] QString shorten(const QString &title);

} // namespace pellam::BasicNamer
