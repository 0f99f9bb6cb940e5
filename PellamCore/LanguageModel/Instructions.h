// The instruction texts of the questions about one file: what the owner wants, the kinds an answer may choose, and
// what the model must never invent.
#pragma once

#include <QString>

// Each text is built once, on first use, and never changes: any thread may read them at once. The answers depend on
// their exact wording, and the kind names in them are the case names of the answer schemas.
namespace pellam::ModelJudge {

// Documents: their purpose and the ten document kinds. Also the second opinion's and the prewarmed session's.
[[nodiscard]] const QString &documents();
// One picture: name exactly what is seen.
[[nodiscard]] const QString &pictures();
// A picture with writing: the picture text, then what the written words tell.
[[nodiscard]] const QString &writtenPictures();
// Video frames with what is known of the video, and the nine video kinds.
[[nodiscard]] const QString &videos();
// Voice recordings, named by what is talked about.
[[nodiscard]] const QString &recordings();

} // namespace pellam::ModelJudge
