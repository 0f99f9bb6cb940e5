// The naming pipeline's last stages: the name and folder, how sure the engine is, and the doubts of an unsure file.
#include "Naming/NamingPass.h"

#include "Foundation/FolderPath.h"
#include "Naming/Confidence.h"
#include "Naming/NameBuilder.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Turns a finished naming pass into the proposal shown for a file: its new name, its folder, the
// reasons, and whether the engine is sure. The name is settled first, because the source, the
// weak-name check and the confidence signals all compare it with or judge it against the old one.
// Sureness starts from the rules, and the later steps, a name doubt and then the weighed signals,
// can only take it away. A file that stays sure returns early, so doubts are gathered only for
// unsure ones.
const QString checkedByYou = u"Files like this one are often named or filed wrongly, so it waits for you to check."_s;

// Where the file goes: the folder the user keeps such files in, else the category's folder.
struct Place
{
    std::optional<FileUrl> folder;
    std::optional<QString> learned; // the learned folder's name, when a lesson placed the file
};

Place placeOf(const Pellamer &engine, const NamingPass &pass, const FileFacts &facts, const FileContent &content,
              const FileUrl &folder)
{
    if (engine.settings.sortIntoFolders) {
        const std::optional<Lessons::Placed> placed = engine.lessons.place(facts, content, pass.category);
        // A learned folder is only ever a folder inside the watched one.
        if (placed) {
            // A learned folder that can't be placed under the watched one is dropped here: the
            // category's folder is used, `learned` stays empty, and the file gets neither the "you
            // keep these in" reason nor the skipped weighing.
            if (std::optional<FileUrl> under = FolderPath::under(folder, placed->folder))
                return {std::move(under), placed->folder};
        }
    }
    return {engine.destination(pass.category, folder, pass.theme, pass.videoKind), std::nullopt};
}

Proposal::Source sourceOf(const NamingPass &pass, const FileFacts &facts, const std::optional<Judgement> &judged,
                          const QString &newName)
{
    // A judgement that gave no title although a name was wanted isn't credited, even if its
    // category was used; the name comparison below then decides.
    if (judged && judged->heard != true && !(!judged->title && pass.wantsName))
        return Proposal::Source::appleIntelligence;
    return newName == facts.name ? Proposal::Source::unchanged : Proposal::Source::basicRules;
}

// Sure unless the rules were weak and nothing else spoke, a taught kind was dropped, the votes were close or the file
// is locked.
bool sureByRules(const NamingPass &pass, const FileContent &content, const std::optional<Judgement> &judged)
{
    bool base = true;
    // With only a weak reading to go on, a settled description is what keeps the file sure; having
    // no description at all counts as unsure.
    if (pass.noLesson() && !pass.fixed && !pass.known && !judged &&
        pass.reading.certainty == Classifier::Certainty::weak)
        base = pass.description && pass.description->settled;
    const bool sure = base && pass.lessonKept && !pass.evidenceDoubt;
    // A lesson outweighs the lock, so a taught file can stay sure while locked.
    return sure && !(pass.noLesson() && content.locked == true);
}

// Why a changed name is weak, for a file nothing else settled.
std::optional<QString> weakNameDoubt(const NamingPass &pass, const FileFacts &facts, const FileContent &content,
                                     const QString &newName)
{
    if (!pass.noLesson() || pass.fixed || pass.known || newName == facts.name || !pass.description ||
        qEnvironmentVariable("QUILLORY_NO_LADDER") == "1"_L1)
        return std::nullopt;
    return Pellamer::weakName(*pass.description, pass.category, facts, content);
}

QHash<QString, double> signalsOf(const NamingPass &pass, const FileFacts &facts, const FileContent &content,
                                 const std::optional<Judgement> &judged, const QString &newName)
{
    std::optional<Confidence::ModelAnswer> answer;
    if (judged)
        answer = Confidence::ModelAnswer{judged->category, judged->title.has_value()};
    // These are filled by position and several neighbours are plain flags, so a swapped pair would
    // still compile and silently skew the signals.
    const Confidence::Inputs inputs{facts,
                                    content,
                                    pass.category,
                                    pass.reading,
                                    answer,
                                    pass.known.has_value(),
                                    pass.headed,
                                    pass.formatKind.has_value(),
                                    pass.pickedRules,
                                    pass.description,
                                    newName,
                                    pass.evidenceDoubt,
                                    pass.nameDoubt.has_value()};
    return Confidence::signalValues(inputs);
}

} // namespace

Proposal NamingStages::proposal(const Pellamer &engine, NamingPass pass, const FileFacts &facts,
                                const FileContent &content, const std::optional<Judgement> &judged,
                                const FileUrl &folder, const EngineContext &context)
{
    // The name and the folder.
    QString newName = facts.name;
    // Without a description, or when no file name can be made from it, the file keeps its present
    // name.
    if (pass.description) {
        if (std::optional<QString> made = NameBuilder::fileName(*pass.description, facts, engine.settings))
            newName = std::move(*made);
    }
    const Place place = placeOf(engine, pass, facts, content, folder);
    const QString summary = judged && !judged->summary.isEmpty() ? judged->summary : pass.category.label();
    Proposal proposal(facts.url, newName, place.folder, pass.category, summary, sourceOf(pass, facts, judged, newName),
                      pass.description ? pass.description->amount : std::nullopt);
    proposal.videoKind = pass.videoKind;
    proposal.moment = Pellamer::moment(facts, content);
    proposal.why = engine.reasons(facts, content, judged,
                                  pass.lesson ? std::optional<QString>(pass.lesson->because) : std::nullopt,
                                  Pellamer::namingNeeds());
    if (place.learned)
        proposal.why.prepend(Reason(Reason::Kind::learned, u"you keep these in "_s + *place.learned));

    // How sure.
    proposal.sure = sureByRules(pass, content, judged);
    // A doubt the title stage already raised is kept, and was noted there; only a new one is noted
    // here.
    if (!pass.nameDoubt) {
        pass.nameDoubt = weakNameDoubt(pass, facts, content, newName);
        if (pass.nameDoubt)
            context.note([&] { return u"name not sure: "_s + *pass.nameDoubt; });
    }
    // A doubt about a name that ends up unchanged, or about a taught file, doesn't make the file
    // unsure, though the signals still see it.
    const bool nameDoubtLeads = pass.nameDoubt && newName != facts.name && pass.noLesson();
    if (nameDoubtLeads)
        proposal.sure = false;

    // Computed before any early return, so the trace holds signals for sure files too.
    const QHash<QString, double> signalMap = signalsOf(pass, facts, content, judged, newName);
    if (context.trace)
        context.trace->keepSignals(signalMap);
    const bool modelOn = engine.modelOn(context);

    bool weighedUnsure = false;
    if (proposal.sure) {
        if (!pass.noLesson() || pass.fixed || place.learned)
            return proposal;
        const std::optional<Confidence::Verdict> verdict = Confidence::weigh(signalMap, !modelOn);
        // No verdict leaves the file sure.
        if (!verdict || verdict->sure)
            return proposal;
        proposal.sure = false;
        weighedUnsure = true;
        context.note(verdict->trace);
    }

    // The doubts of an unsure file.
    const std::optional<Lessons::Kind> lessonDoubt =
        pass.lessonKept ? std::nullopt : engine.lessons.kind(facts, content);
    // A contradicted lesson was cleared from the pass in the first stage, so it is looked up again
    // above to be named among the doubts.
    proposal.doubts =
        Pellamer::doubts(facts, content, pass.reading, judged ? judged->category : std::nullopt, lessonDoubt);
    if (nameDoubtLeads)
        proposal.doubts.prepend(*pass.nameDoubt);
    // At most one of these two doubts is prepended, since a leading name doubt already made the
    // file unsure and so skipped the weighing.
    if (weighedUnsure)
        proposal.doubts.prepend(checkedByYou);
    return proposal;
}

} // namespace pellam
