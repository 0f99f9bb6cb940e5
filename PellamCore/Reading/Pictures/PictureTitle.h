// Titles for screenshots and photos of screens and papers made by rules, without the language model: the kind of
// thing the picture shows (a recipe, a weather screen, a terminal), which one it is, and the title of the two.
#pragma once

#include "Records/FileContent.h"
#include "Records/Theme.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Pure functions without state: any thread may call them at once; none fails. What cannot be found is none. The word
// sets and patterns are made on first use (safe under concurrent first use) and never changed afterwards. The shared
// words and text terms are in PictureTitleWords.h; which one of a kind the picture shows is in PictureWhich.h.
namespace pellam::PictureTitle {

// The kinds whose title comes only from the picture's own line, never from a heading the caller picked.
const QSet<QString> &ownLineKinds();

// The kind noun of a picture from its read text (only `content.text` is read): one of "business card", "recipe",
// "menu", "invitation", "nutrition label", "notice", "quote", "book cover", "wireframe", "slide", "ad", "meme",
// "weather", "song", "map", "email", "balance", "otp", "steps", "order", "article", "alert", "terminal", "code",
// "video call". `screenshot`: the file's screenshot mark; `screenLike`: the caller judges the picture a screen. The
// kinds from "weather" on are found on screens only.
[[nodiscard]] std::optional<QString> kind(const FileContent &content, bool screenshot, bool screenLike);

// Whether the text says something the kind does not: it has a letter word that is neither a word of the kind (or
// its plural) nor a generic picture word.
[[nodiscard]] bool tells(const QString &text, const QString &kind);

// The title of a kind phrase and its specific part: the part, then the words of the kind it does not name yet
// ("Chocolate Cake" and "recipe" give ‘Chocolate Cake recipe’, "City Bank" and "bank statement" ‘City Bank
// statement’); the part alone when it names every word of the kind.
[[nodiscard]] QString compose(const QString &what, const QString &which);

// The rules' title of a picture, or none: its kind, which one it is (else the caller's `heading`, for the kinds that
// may take it) and the title of the two ("Terminal git status", ‘City Bank OTP’, "Daily steps"); none for a misread
// text (`content.misread`). `note` takes one
// trace line for each title made, when given.
[[nodiscard]] std::optional<QString> forRules(const std::optional<QString> &heading, const FileContent &content,
                                              bool screenshot, bool screenLike,
                                              const std::function<void(const QString &)> &note = {});

// The picture theme that goes with a kind noun (exact comparison), or none.
[[nodiscard]] std::optional<Theme> theme(const QString &kind);

} // namespace pellam::PictureTitle
