// A recorded meeting or talk judged without the language model, titled from its own transcript.
#include "Naming/Pellamer.h"

#include "Records/VideoKind.h"
#include "Understanding/TypeCategories.h"

using namespace Qt::Literals::StringLiterals;

// The video kind and the transcript title are read by the speech and video parts of the engine; these are the two
// entry points this check calls, declared as they give them.
namespace pellam::VideoReader {
// What sort of video a file is from its name, origins, content and screen-capture mark; true when certain.
std::pair<VideoKind, bool> kind(const QString &name, const QStringList &origins, const FileContent &content,
                                bool screenCapture);
} // namespace pellam::VideoReader
namespace pellam::SpokenTitle {
// A title found in a transcript, or nothing.
std::optional<QString> title(const QString &transcript);
} // namespace pellam::SpokenTitle

namespace pellam {

std::optional<Judgement> Pellamer::spokenTitle(const FileFacts &facts, const FileContent &content)
{
    if (Classifier::fixedCategory(facts) != FileCategory::video || content.spoken.isEmpty())
        return std::nullopt;
    if (VideoReader::kind(facts.name, facts.origins, content, facts.isScreenshot).first != VideoKind::meeting)
        return std::nullopt;
    const std::optional<QString> title = SpokenTitle::title(content.said());
    if (!title)
        return std::nullopt;

    Judgement judgement;
    judgement.title = *title;
    judgement.summary = u"A meeting or talk: "_s + *title + u"."_s;
    judgement.videoKind = VideoKind::meeting;
    judgement.saw = false;
    judgement.heard = true;
    return judgement;
}

} // namespace pellam
