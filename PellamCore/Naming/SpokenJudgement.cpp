// A recorded meeting or talk judged without the language model, titled from its own transcript.
#include "Naming/Pellamer.h"

#include "Naming/SpokenTitle.h"
#include "Naming/VideoKindRules.h"

#include "Records/VideoKind.h"
#include "Understanding/TypeCategories.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Turns a recording's transcript into a finished judgement with no model call. Three checks run in
// turn, for a video with speech, for a meeting and for an announced topic; the first to fail
// returns nothing, and hear() then goes on to its other sources.
std::optional<Judgement> Pellamer::spokenTitle(const FileFacts &facts, const FileContent &content)
{
    // A file without a fixed category also compares unequal to video and leaves here.
    if (Classifier::fixedCategory(facts) != FileCategory::video || content.spoken.isEmpty())
        return std::nullopt;
    if (VideoKindRules::kind(facts.name, facts.origins, content, facts.isScreenshot).kind != VideoKind::meeting)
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
