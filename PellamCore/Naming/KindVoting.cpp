// Kind voting: the rules' reading, the paper-kind readers and the model weighed when nothing settles a file's kind.
#include "Naming/Pellamer.h"

#include "Records/ContentType.h"
#include "Understanding/PaperKinds.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Weighs up to three opinions on a file's kind: the rules' reading, a paper kind taken from the
// text or the page picture, and the language model's category. weigh() is the entry point; it
// returns an empty result unless the question is open, finds the paper kind and checks it against
// the text. It then either compares that kind with the reading alone or, when the model has
// answered, holds a weighted vote. The result pairs an optional replacement category with a flag
// for doubt. certainKind() stands apart and asks only known documents and the rules.
constexpr double pagePaperKind = 0.85;
constexpr double surePaperKind = 0.95;
constexpr double strongPaperKind = 0.9;
constexpr double fairPaperKind = 0.7;

// The paper kind of the words, else of the page's picture when that reader is sure enough.
struct PaperKind
{
    std::optional<FileCategory> category;
    double probability = 0;
};

PaperKind paperKind(const FileContent &content, const PaperKinds::Models &paperKinds)
{
    // A kind found in the words is taken at any probability, and the picture is then not
    // consulted. The callers' thresholds deal with a weak text result.
    if (const std::optional<PaperKinds::Kind> text = PaperKinds::kind(content.text, paperKinds))
        return {text->category, text->probability};
    const std::optional<FileCategory> page =
        content.pageKind ? FileCategory::fromRawValue(*content.pageKind) : std::nullopt;
    // A missing probability counts as 0 and so fails the page threshold.
    const double probability = content.pageKindProbability.value_or(0);
    if (page && probability >= pagePaperKind)
        return {page, probability};
    return {};
}

// Without the model, the paper kind alone against the rules' reading.
Pellamer::Weighed withoutModel(const PaperKind &paper, const Classifier::Judgement &reading)
{
    // The category must be set; weigh() calls this only for a paper kind that was borne out.
    const FileCategory kind = *paper.category;
    const double probability = paper.probability;
    // The surer the rules are, the less the paper kind may do. Against a weak reading it wins from
    // 0.85, free of doubt from 0.95. Against a likely reading that differs it wins from 0.9 and
    // raises doubt at any probability. Against a certain reading it never wins, and from 0.95 it
    // only raises doubt.
    switch (reading.certainty) {
    case Classifier::Certainty::weak:
        if (probability >= surePaperKind)
            return {kind, false};
        if (probability >= pagePaperKind)
            return {kind, true};
        return {};
    case Classifier::Certainty::likely:
        if (kind == reading.category)
            return {};
        return {probability >= strongPaperKind ? std::optional(kind) : std::nullopt, true};
    case Classifier::Certainty::certain:
        if (kind == reading.category)
            return {};
        return {std::nullopt, probability >= surePaperKind};
    }
    return {};
}

double readingWeight(Classifier::Certainty certainty, const KindWeights &weights)
{
    switch (certainty) {
    case Classifier::Certainty::certain:
        return weights.certain;
    case Classifier::Certainty::likely:
        return weights.likely;
    case Classifier::Certainty::weak:
        return weights.weak;
    }
    return 0;
}

QString shortest(double value)
{
    // Gives the fewest digits that read back as the same number, so a margin of 1.25 is noted as
    // 1.25.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

struct Vote
{
    FileCategory category;
    double sum = 0;
};

// Design note: the votes are summed per category and ordered highest first; on equal sums the model's category
// leads, then the rules', then the others by stored name, so a tie with the model keeps the starting category.
Pellamer::Weighed vote(FileCategory paper, double probability, const Classifier::Judgement &reading,
                       FileCategory judged, const KindWeights &weights, const EngineContext &context)
{
    QList<Vote> votes;
    // Opinions that agree share one entry, so their weights add up instead of competing.
    const auto add = [&](FileCategory category, double weight) {
        auto found = std::find_if(votes.begin(), votes.end(), [&](const Vote &v) { return v.category == category; });
        if (found == votes.end())
            votes.append({category, weight});
        else
            found->sum += weight;
    };
    // With the default weights, a likely invoice reading (0.5), a receipt paper kind at 0.92 (2.0)
    // and a model that says invoice (1.0) give receipt 2.0 against invoice 1.5. Receipt wins, but
    // its lead of 0.5 is below the margin of 1.25, so the result is in doubt.
    add(reading.category, readingWeight(reading.certainty, weights));
    add(paper, probability >= strongPaperKind ? weights.s9 : probability >= fairPaperKind ? weights.s7 : 0);
    add(judged, weights.model);

    const auto rank = [&](FileCategory category) {
        return category == judged ? 0 : category == reading.category ? 1 : 2;
    };
    std::stable_sort(votes.begin(), votes.end(), [&](const Vote &a, const Vote &b) {
        if (a.sum != b.sum)
            return a.sum > b.sum;
        if (rank(a.category) != rank(b.category))
            return rank(a.category) < rank(b.category);
        return a.category.rawValue() < b.category.rawValue();
    });
    // When all opinions agree there is one entry, and its whole sum is the lead.
    const double lead = votes[0].sum - (votes.size() > 1 ? votes[1].sum : 0);

    context.note([&] {
        QStringList entries;
        for (const Vote &v : votes)
            entries.append(v.category.rawValue() + u' ' + shortest(v.sum));
        return u"paper model: %1 %2 | votes: %3 | margin %4"_s.arg(
            paper.rawValue(), QString::asprintf("%.3f", probability), entries.join(u", "_s), shortest(lead));
    });
    const FileCategory winner = votes[0].category;
    // No category is returned when the model's own wins, since nothing needs replacing; the doubt
    // flag is still set if the lead is short.
    return {winner == judged ? std::nullopt : std::optional(winner), lead < weights.margin};
}

} // namespace

Pellamer::Weighed Pellamer::weigh(const FileFacts &facts, const FileContent &content,
                                  const Classifier::Judgement &reading, const std::optional<FileCategory> &judged,
                                  bool open, const Context &context, const std::optional<Weights> &weights,
                                  const PaperKinds::Models &paperKinds)
{
    if (!open)
        return {};
    // A picture takes part only when it is marked as showing paper; an unset mark excludes it just
    // as false does.
    if (facts.type && facts.type->conforms(ContentType::image()) && content.paper != true)
        return {};

    const PaperKind paper = paperKind(content, paperKinds);
    // The check uses the file's text even when the kind came from the page picture.
    const bool borneOut = paper.category && plausible(*paper.category, content.text);
    context.note([&] {
        if (!paper.category)
            return u"second opinion: none"_s;
        return u"second opinion: %1 %2%3"_s.arg(paper.category->rawValue(),
                                                QString::asprintf("%.3f", paper.probability),
                                                borneOut ? QString() : u" (not borne out)"_s);
    });

    const KindWeights &used = weights ? *weights : Weights::current();
    if (borneOut) {
        if (!judged)
            return withoutModel(paper, reading);
        return vote(*paper.category, paper.probability, reading, *judged, used, context);
    }
    // Reached when the paper kind is absent or not borne out. A zero or negative weight here
    // switches off the vote between rules and model.
    if (used.always <= 0 || !judged)
        return {};
    // The reading's own category fills the paper slot at probability 0, which adds no weight. By
    // default a weak reading that agrees with the model sums to exactly 1.25, which is not below
    // the margin and so not in doubt.
    return vote(reading.category, 0, reading, *judged, used, context);
}

std::optional<FileCategory> Pellamer::certainKind(const FileFacts &facts, const FileContent &content)
{
    // A recognised document settles the kind at once, before the classifier is run.
    if (const std::optional<KnownDocuments::Known> document = known(facts, content))
        return document->category;
    const Classifier::Judgement reading = Classifier::judge(facts, content);
    if (reading.certainty == Classifier::Certainty::certain)
        return reading.category;
    return std::nullopt;
}

} // namespace pellam
