// The engine's second stage: a first answer read again more deeply, the language model asked, the proposal rebuilt;
// and a reading that ran out, tried again.
#include "Naming/Pellamer.h"

#include "Files/FileInspector.h"
#include "Foundation/Logging.h"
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

// The model heard on a complete reading and the proposal built again from it; the user's rules decide last.
QCoro::Task<Proposal> rebuilt(const Pellamer &engine, FileFacts facts, FileContent content,
                              std::optional<QString> occasion, FileUrl folder, EngineContext context)
{
    const Heard heard = co_await hear(engine, facts, content, context);
    const bool disagree =
        Pellamer::wordsDisagree(heard.judged, facts, content, [](const FileFacts &f, const FileContent &c) {
            return Pellamer::known(f, c).has_value();
        });
    Proposal proposal = engine.build(facts, content, heard.judged, folder, context);
    proposal.sure = proposal.sure && heard.sure && !disagree;
    if (heard.troubleGrew && proposal.sure) {
        proposal.sure = false;
        proposal.doubts.prepend(couldNotAnswer);
        context.note(u"model had trouble: waits"_s);
    }
    if (!proposal.sure && proposal.doubts.isEmpty()) {
        const std::optional<FileCategory> judged =
            heard.said ? heard.said : (heard.judged ? heard.judged->category : std::nullopt);
        proposal.doubts = Pellamer::doubts(facts, content, Classifier::judge(facts, content), judged, std::nullopt);
    }
    proposal.occasion = std::move(occasion);
    co_return engine.following(proposal, folder);
}

} // namespace

QCoro::Task<Proposal> Pellamer::sharpened(Proposal first, FileUrl folder, Context context) const
{
    if (!FileSystem::real().status(first.original(), Links::dontFollow))
        co_return first;
    const FileFacts facts = FileInspector::facts(first.original());
    FileContent content = co_await ContentReader::read(facts, context.operation);
    content = co_await ContentReader::deepen(std::move(content), facts, context.operation);
    if (content.wordsMissed) {
        context.note(u"reading ran out: waits to be read again"_s);
        co_return awaitingReading(first.original(), folder);
    }
    co_return co_await rebuilt(*this, facts, std::move(content), first.occasion, std::move(folder), context);
}

QCoro::Task<Proposal> Pellamer::readAgain(Proposal waiting, FileUrl folder, bool last, Context context) const
{
    if (!FileSystem::real().status(waiting.original(), Links::dontFollow))
        co_return waiting;
    const FileFacts facts = FileInspector::facts(waiting.original());
    FileContent content = co_await ContentReader::read(facts, context.operation);
    if (!content.wordsMissed)
        content = co_await ContentReader::deepen(std::move(content), facts, context.operation);
    else if (!last)
        co_return awaitingReading(waiting.original(), folder);
    const bool ranOut = content.wordsMissed;
    if (ranOut)
        qCWarning(logNaming) << "Reading" << facts.url.path()
                             << "ran out of time on its last try: named with what was read";
    Proposal proposal =
        co_await rebuilt(*this, facts, std::move(content), waiting.occasion, std::move(folder), context);
    if (ranOut)
        proposal.reading = Proposal::Reading::ranOut;
    co_return proposal;
}

} // namespace pellam
