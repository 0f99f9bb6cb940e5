// The naming pipeline as a whole, and its first stage: what kind of file it is.
#include "Naming/NamingPass.h"

#include "Naming/VideoKindRules.h"
#include "Understanding/Letterhead.h"
#include "Understanding/LettersAndForms.h"
#include "Understanding/PaperKinds.h"
#include "Understanding/TypeCategories.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

QString certaintyName(Classifier::Certainty certainty)
{
    switch (certainty) {
    case Classifier::Certainty::weak:
        return u"weak"_s;
    case Classifier::Certainty::likely:
        return u"likely"_s;
    case Classifier::Certainty::certain:
        break;
    }
    return u"certain"_s;
}

// The category that speaks against a taught kind: a known document's, else a certain reading that the paper-kind
// reader bears out strongly.
std::optional<FileCategory> contradiction(const NamingPass &pass, const FileContent &content)
{
    if (pass.known)
        return pass.known->category;
    if (pass.reading.certainty != Classifier::Certainty::certain)
        return std::nullopt;
    const std::optional<PaperKinds::Kind> paper = PaperKinds::kind(content.text);
    if (paper && paper->category == pass.reading.category && paper->probability >= 0.9)
        return paper->category;
    return std::nullopt;
}

// The format's kind, unless a certain reading says otherwise: a spreadsheet stays one when its text only looks like
// a bill without heading itself so, and a report-like paper keeps its format's kind.
std::optional<FileCategory> formatKind(const FileFacts &facts, const FileContent &content,
                                       const Classifier::Judgement &reading)
{
    const std::optional<FileCategory> format = Classifier::formatKind(facts);
    if (!format || reading.certainty != Classifier::Certainty::certain)
        return format;
    const bool subject = reading.category == FileCategory::document && Classifier::formatSubject(facts, content);
    if (subject)
        return format;
    const bool bill = reading.category == FileCategory::invoice || reading.category == FileCategory::receipt;
    if (*format == FileCategory::spreadsheet && bill && !Letterhead::kindHeading(content))
        return FileCategory::spreadsheet;
    return reading.category;
}

struct Start
{
    FileCategory category;
    bool open; // still open to the votes
};

Start startingCategory(const NamingPass &pass, const std::optional<Judgement> &judged)
{
    if (pass.lesson)
        return {pass.lesson->category, false};
    if (pass.fixed)
        return {*pass.fixed, false};
    if (pass.known)
        return {pass.known->category, false};
    if (pass.headed)
        return {FileCategory::document, false};
    if (pass.formatKind)
        return {*pass.formatKind, false};
    if (judged && judged->category)
        return {*judged->category, true};
    return {pass.reading.category, true};
}

// A bill the model saw where the rules, unsure, saw something else and the text shows neither money nor bill words.
bool unbackedModelBill(const NamingPass &pass, const FileContent &content, const std::optional<Judgement> &judged)
{
    const bool settledElsewhere = pass.lesson || pass.fixed || pass.known || pass.headed;
    const bool bill = pass.category == FileCategory::invoice || pass.category == FileCategory::receipt;
    return judged && judged->category == pass.category && !settledElsewhere && bill &&
           pass.reading.certainty != Classifier::Certainty::certain && pass.reading.category != pass.category &&
           !Pellamer::billLike(content);
}

// A video's kind from its own rules; the model's kind (never its "other") where the rules are not certain.
std::optional<VideoKind> videoKindOf(const FileFacts &facts, const FileContent &content, const NamingPass &pass,
                                     const std::optional<Judgement> &judged)
{
    if (pass.fixed != FileCategory::video)
        return std::nullopt;
    const VideoKindRules::Answer rules = VideoKindRules::kind(facts.name, facts.origins, content, facts.isScreenshot);
    if (!rules.certain && judged && judged->videoKind && *judged->videoKind != VideoKind::other)
        return judged->videoKind;
    return rules.kind;
}

} // namespace

Proposal Pellamer::build(const FileFacts &facts, const FileContent &content, const std::optional<Judgement> &judged,
                         const FileUrl &folder, const EngineContext &context) const
{
    NamingPass pass = NamingStages::kind(*this, facts, content, judged, context);
    if (pass.wantsName)
        NamingStages::title(pass, facts, content, judged, context);
    return NamingStages::proposal(*this, std::move(pass), facts, content, judged, folder, context);
}

const NamingNeeds &Pellamer::namingNeeds()
{
    // The picture services bind here as they come; a slot left empty finds nothing.
    static const NamingNeeds needs;
    return needs;
}

NamingPass NamingStages::kind(const Pellamer &engine, const FileFacts &facts, const FileContent &content,
                              const std::optional<Judgement> &judged, const EngineContext &context)
{
    NamingPass pass;
    pass.fixed = Classifier::fixedCategory(facts);
    pass.reading = Classifier::judge(facts, content);
    context.note(
        [&] { return u"rules: "_s + pass.reading.category.rawValue() + u' ' + certaintyName(pass.reading.certainty); });

    pass.wantsName = engine.wantsName(facts);
    if (!pass.fixed)
        pass.known = Pellamer::known(facts, content);
    pass.lesson = engine.lessons.kind(facts, content);
    if (pass.lesson && !pass.fixed) {
        const std::optional<FileCategory> other = contradiction(pass, content);
        if (other && *other != pass.lesson->category) {
            pass.lesson.reset();
            pass.lessonKept = false;
        }
    }
    pass.formatKind = formatKind(facts, content, pass.reading);
    pass.headed = !pass.fixed && !pass.known && Classifier::plainlyHeaded(facts, content);

    const Start start = startingCategory(pass, judged);
    const std::optional<FileCategory> said = judged ? judged->category : std::nullopt;
    const auto [picked, doubt] = Pellamer::weigh(facts, content, pass.reading, said, start.open, context);
    pass.category = picked.value_or(start.category);
    pass.evidenceDoubt = doubt;
    if (unbackedModelBill(pass, content, judged))
        pass.category = pass.reading.category;

    pass.theme = judged && judged->theme ? judged->theme : content.theme();
    pass.videoKind = videoKindOf(facts, content, pass, judged);
    return pass;
}

} // namespace pellam
