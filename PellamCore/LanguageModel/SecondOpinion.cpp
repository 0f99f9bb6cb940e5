// The second opinion: the narrow question about a document's kind, and whether the rules' category stands.
#include "LanguageModel/JudgeQuestions.h"

#include "Async/Stopwatch.h"
#include "Foundation/Logging.h"
#include "LanguageModel/Instructions.h"
#include "LanguageModel/PromptLines.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/TypeCategories.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::ModelJudge {
namespace {

constexpr int verdictTokens = 90;

// Begins with a line break because it is put straight after the last prompt line. Without a hint
// it is empty and leaves the prompt unchanged.
QString hintText(const std::optional<FileCategory> &hint)
{
    if (!hint)
        return {};
    return u"\nAnother reader thought this is "_s + AIKind(*hint).rawValue() +
           u". Look again, carefully, at what it is for."_s;
}

} // namespace

QCoro::Task<std::optional<Judgement>> verdict(FileFacts facts, FileContent content, std::optional<FileCategory> hint,
                                              Asking asking)
{
    // The builder keeps its own copies and can make the prompt for whatever room it is given. The
    // hint is added after `lines`, so it is never cut for lack of room.
    PromptBuilder prompt = [facts, content, hint = hintText(hint)](int room) {
        return lines(facts, content, {}, room, u"Text in the file"_s) + hint;
    };
    const AIVerdict answer = co_await ask<AIVerdict>(documents(), std::move(prompt), {}, verdictTokens, asking);
    Judgement judged;
    judged.category = category(answer.kind);
    judged.summary = answer.purpose.trimmed();
    co_return judged;
}

// Gives the category to use and whether it stands unopposed. The model is asked again only when
// the rules are certain and disagree with `said`; otherwise `said` is kept as it is.
QCoro::Task<std::pair<FileCategory, bool>> settled(FileCategory said, FileFacts facts, FileContent content,
                                                   Asking asking)
{
    const Classifier::Judgement reading = Classifier::judge(facts, content);
    if (reading.certainty != Classifier::Certainty::certain || said == reading.category)
        co_return std::pair{said, true};
    // A picture the model calls a photo stays one when the rules are certain only because of its format.
    if (said == FileCategory::photo && Classifier::fallbackCategory(facts) == reading.category)
        co_return std::pair{FileCategory(FileCategory::photo), true};
    try {
        const std::optional<Judgement> again = co_await Stopwatch::time(
            u"model: second opinion"_s, [&] { return verdict(facts, content, reading.category, asking); });
        // The rules' category is used whatever the second answer is; the answer decides only the
        // flag. If the rules say invoice and the model now agrees, the flag is true; another kind
        // or no answer makes it false, as a thrown error does below.
        co_return std::pair{reading.category, again && again->category == reading.category};
    } catch (const std::exception &error) {
        qCInfo(logLanguageModel) << "Second opinion on" << facts.url.path() << "not given:" << error.what();
    }
    co_return std::pair{reading.category, false};
}

} // namespace pellam::ModelJudge
