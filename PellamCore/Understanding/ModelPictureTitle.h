// Titles that the language model made for a picture with writing, checked against the picture's own text: rebuilt
// from the parts the text bears out, or refused.
#pragma once

#include "Records/FileContent.h"

#include <QSet>
#include <QString>

#include <optional>

// Pure functions without state: any thread may call them at once; none fails. Word sets and patterns are made on
// first use (safe under concurrent first use) and never changed afterwards. Terms (words, letter words) are those of
// Reading/Pictures/PictureTitleWords.h; titles are composed as the rule titles are (PictureTitle::compose).
namespace pellam::PictureTitle {

// Kind phrases of an alert ("error", "dialog").
const QSet<QString> &alertKinds();
// Kind phrases titled by their headline ("article", "blog post").
const QSet<QString> &headlined();
// Kind phrases of papers named after who issued them ("receipt", "bank statement").
const QSet<QString> &fromSomeone();
// Words that, with a long number, make a text a reference rather than a name ("order", "txn", "pnr").
const QSet<QString> &referenceWords();

// The model's title as the picture's text (`content.text`) bears it out, or none; none for a misread text. `whatItIs`:
// what the model says the picture is; `whichOne`: which one, empty when the model gave none; `summary`: its one
// sentence. An alert is titled by the gist of its message; a headlined kind by its printed headline; otherwise the
// which-one as printed (for a paper from someone, only when it is the paper's sender), else the title when it is one of
// the picture's first title-like lines. A title that carries only a fragment of the kind phrase gives none.
[[nodiscard]] std::optional<QString> forModel(const QString &title, const QString &whatItIs, const QString &whichOne,
                                              const QString &summary, const FileContent &content);

// The model's kind phrase without a leading article, at most four words, lower-cased unless a word has capitals
// inside ("PDF"); none when nothing or only generic picture words are left.
[[nodiscard]] std::optional<QString> what(const QString &whatItIs);

// Whether the text is one lone web address (no space in it).
[[nodiscard]] bool isAddress(const QString &text);

// The gist of an alert's message: its first sentence cut before a clause ("because", "when") from the fourth word
// on, without trailing small words; 2 to 6 words, else the empty text.
[[nodiscard]] QString message(const QString &text);

// A summary of 2 to 5 words without its leading article, first character upper-cased, as a title; none otherwise.
[[nodiscard]] std::optional<QString> described(const QString &summary);

// Whether the title is, in plain form, one of the first three title-like lines of the picture's text.
[[nodiscard]] bool isHeading(const QString &title, const FileContent &content);

// Whether the title, not printed whole in the picture, uses a key word of the kind phrase `kind` on its own that
// the which-one phrase `naming` does not explain (‘Bank’ for "bank statement" with no which-one).
[[nodiscard]] bool ownWords(const QString &title, const QString &naming, const QString &kind,
                            const FileContent &content);

// The title's first six words as the picture prints them (its letters and capitals), when a line of the picture or
// two lines together hold them; none for a credit, a handle, a reference number or junk.
[[nodiscard]] std::optional<QString> printed(const QString &title, const FileContent &content);

// Whether the text is a reference number: four or more digits with only reference words ("Order #123456").
[[nodiscard]] bool isReference(const QString &text);

// Whether the text is no name: empty, fewer letters than 0.6 of its visible characters, or a character that is not
// a letter, a digit, white space or one of "&'’.,:!?-+#/()".
[[nodiscard]] bool isJunk(const QString &text);

} // namespace pellam::PictureTitle
