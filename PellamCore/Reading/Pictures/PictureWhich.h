// Which one a picture of a known kind shows: the place of a weather screen, the shop of an order, the song that
// plays, the file in an editor. Each kind has one small rule that knows where such screens put the name.
#pragma once

#include "Records/FileContent.h"

#include <QString>

#include <optional>

// Pure functions without state: any thread may call them; none fails. Patterns are made on first use (safe under
// concurrent first use). Terms (lines, screen lines, words) are those of PictureTitleWords.h.
namespace pellam::PictureTitle {

// The specific part of the title of a picture of `kind` (a kind noun of PictureTitle::kind, compared exactly) from
// `content.text`: a short line or phrase, or none when the rule finds nothing or the kind has no rule ("business
// card", "menu" and any other text).
[[nodiscard]] std::optional<QString> which(const QString &kind, const FileContent &content);

// Shouted text in sentence case: words of more than three letters and small words lower-cased (day, month and
// holiday names and "I" capitalised), shorter words such as ‘TV’ kept, the first character upper-cased.
[[nodiscard]] QString readable(const QString &text);

} // namespace pellam::PictureTitle
