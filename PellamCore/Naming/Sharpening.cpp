// The engine's second stage: a first answer read again more deeply, the language model asked, the proposal rebuilt.
#include "Naming/Pellamer.h"

#include "Files/FileInspector.h"
#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/JudgeQuestions.h"
#include "Platform/FileSystem.h"
#include "Reading/ContentReader.h"
#include "Understanding/TypeCategories.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

const QString couldNotAnswer =
    u"The local language model couldn’t answer this time, so this file waits for you to check."_s;

QString rawOrDash(const std::optional<FileCategory> &category)
{
    return category ? category->rawValue() : u"-"_s;
}

// What the model said of one file, as the rebuild takes it.
struct Heard
{
    std::optional<Judgement> judged;
    std::optional<FileCategory> said; // before any second opinion
    bool sure = true;                 // the model's category stood
    bool troubleGrew = false;         // no answer, and the model's trouble count rose meanwhile
};

void noteAnswer(const EngineContext &context, const Heard &heard)
{
    if (!context.traced())
        return;
    const std::optional<FileCategory> now = heard.judged ? heard.judged->category : std::nullopt;
    context.note(u"model said: "_s + rawOrDash(heard.said) + u" | title: "_s +
                 (heard.judged && heard.judged->title ? *heard.judged->title : u"-"_s) + u" | summary: "_s +
                 (heard.judged ? heard.judged->summary : u"-"_s));
    if (heard.said != now || !heard.sure)
        context.note(u"model, asked again: "_s + rawOrDash(now) + u", agrees: "_s +
                     (heard.sure ? u"true"_s : u"false"_s));
    context.trace->setModel(ModelAnswer{heard.judged, heard.said, heard.sure});
}

// The model's answer through the answer book; none, and one more trouble, while the model rests. A title the user's
// own examples for the kind hold is dropped: it names the kind, not the file.
QCoro::Task<Heard> askModel(const Pellamer &engine, const FileFacts &facts, const FileContent &content)
{
    ModelHealth &health = AppleIntelligence::health();
    const qint64 troubleBefore = health.trouble();
    Heard heard;
    if (!health.answering()) {
        health.skipped();
    } else {
        const FileCategory ruled = Classifier::judge(facts, content).category;
        heard.judged =
            co_await ModelJudge::judge(facts, content, engine.wantsName(facts), engine.lessons.styleExamples(ruled));
        if (heard.judged && heard.judged->title &&
            engine.lessons.exampleTitles(ruled).contains(heard.judged->title->toLower()))
            heard.judged->title.reset();
    }
    heard.troubleGrew = !heard.judged && troubleBefore < health.trouble();
    co_return heard;
}

// A model category the rules are certain against is asked about again; the rules' category then stands, sure only
// when the second opinion names it too.
QCoro::Task<> secondOpinion(Heard &heard, const FileFacts &facts, const FileContent &content)
{
    heard.said = heard.judged ? heard.judged->category : std::nullopt;
    if (!heard.said || Classifier::fixedCategory(facts))
        co_return;
    const auto [category, confirmed] = co_await ModelJudge::settled(*heard.said, facts, content);
    heard.judged->category = category;
    heard.sure = confirmed;
}

// What the model says of the file, or of a meeting its transcript titles, or nothing when it isn't asked.
QCoro::Task<Heard> hear(const Pellamer &engine, const FileFacts &facts, const FileContent &content,
                        const EngineContext &context)
{
    if (std::optional<Judgement> spoken = Pellamer::spokenTitle(facts, content))
        co_return Heard{std::move(spoken), std::nullopt};
    if (Pellamer::known(facts, content))
        co_return Heard{};
    if (!engine.modelReady(context) || (content.isEmpty() && !Pellamer::canLook(facts, context)))
        co_return Heard{};
    if (context.replay) {
        const ModelAnswer &recorded = *context.replay->answer();
        Heard heard{recorded.judged, recorded.said, recorded.sure};
        noteAnswer(context, heard);
        co_return heard;
    }
    Heard heard = co_await askModel(engine, facts, content);
    co_await secondOpinion(heard, facts, content);
    noteAnswer(context, heard);
    co_return heard;
}

} // namespace

QCoro::Task<Proposal> Pellamer::sharpened(Proposal first, FileUrl folder, Context context) const
{
    if (!FileSystem::real().status(first.original(), Links::dontFollow))
        co_return first;
    const FileFacts facts = FileInspector::facts(first.original());
    FileContent content = co_await ContentReader::read(facts, context.operation);
    content = co_await ContentReader::deepen(std::move(content), facts, context.operation);

    const Heard heard = co_await hear(*this, facts, content, context);
    const bool disagree = wordsDisagree(
        heard.judged, facts, content, [](const FileFacts &f, const FileContent &c) { return known(f, c).has_value(); });
    Proposal proposal = build(facts, content, heard.judged, folder, context);
    proposal.sure = proposal.sure && heard.sure && !disagree;
    if (heard.troubleGrew && proposal.sure) {
        proposal.sure = false;
        proposal.doubts.prepend(couldNotAnswer);
        context.note(u"model had trouble: waits"_s);
    }
    if (!proposal.sure && proposal.doubts.isEmpty()) {
        const std::optional<FileCategory> judged =
            heard.said ? heard.said : (heard.judged ? heard.judged->category : std::nullopt);
        proposal.doubts = doubts(facts, content, Classifier::judge(facts, content), judged, std::nullopt);
    }
    proposal.occasion = first.occasion;
    co_return following(proposal, folder);
}

} // namespace pellam
