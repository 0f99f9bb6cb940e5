// The language model's phrase for what a picture is, sharpened with the picture's labels and the model's own
// summary, and tested for agreement with them.
#pragma once

#include "Records/FileContent.h"

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions without state: any thread may call them; none fails. Word lists and patterns are made on first use
// (safe under concurrent first use) and never changed afterwards.
namespace pellam::PictureTitle {

// The kind nouns a text may name, two-word nouns before the words they hold ("sticky note" before "note").
const QStringList &kinds();

// The first kind noun (of kinds(), in order) that the text names as whole words, alone or with a plural "s".
[[nodiscard]] std::optional<QString> kindNamed(const QString &text);

// The model's phrase, or a bare kind noun in its place: "whiteboard" or "note" when the picture's labels show one
// and the phrase misses it, or the kind that the head of the summary names when the phrase names none or another
// ("message", "diagram" and "order" are never put in). Reads `content.imageLabels` and `content.imageHints`.
[[nodiscard]] QString sharpened(const QString &whatItIs, const QString &summary, const FileContent &content);

// Whether every key word of the phrase (letter words of three or more characters, not generic, not small words, in
// singular form) is a key word of the summary; false for a phrase without key words.
[[nodiscard]] bool agrees(const QString &whatItIs, const QString &summary);

// Whether a word of the phrase (three or more characters, not generic) is a word of the picture's first three labels
// or of its hint words.
[[nodiscard]] bool seen(const QString &whatItIs, const FileContent &content);

} // namespace pellam::PictureTitle
