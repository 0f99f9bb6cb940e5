// Kind voting: the rules' reading, the paper-kind readers and the model's category weighed, the weights read from
// their override text, and the category that is certain without the model.
#include "Naming/Pellamer.h"
#include "NamingFacts.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace pellam {
// GoogleTest finds this through the namespace of the type it prints, so it has to stay in pellam
// and not move into the unnamed namespace below.
void PrintTo(const Pellamer::Weighed &weighed, std::ostream *out)
{
    *out << (weighed.category ? weighed.category->rawValue().toStdString() : "none")
         << (weighed.doubt ? ", doubt" : ", sure");
}
} // namespace pellam

namespace {

using Certainty = Classifier::Certainty;
using Weighed = Pellamer::Weighed;

// Contains an amount on purpose: a receipt page counts only if its words bear it out. Tests that
// want the opposite pass a text without money.
const QString moneyText = u"Coffee House, Main Street\nLatte and a croissant for two\nTotal 12.50\nThank you"_s;
// With no folder to look in there is no text reader, so the page picture's kind is the only paper
// kind in play.
const PaperKinds::Models noPaperKinds{QStringList()};

// A paper whose page picture the page reader took for `kind` with `probability`; no text reader installed.
FileContent page(const QString &kind, double probability, const QString &text = moneyText)
{
    // Words and page kind are set apart from each other, so a test can make them disagree.
    FileContent content = withText(text);
    content.pageKind = kind;
    content.pageKindProbability = probability;
    return content;
}

// The rules' reading with its certainty, and the model's category, which is empty when the model
// gave none.
struct Vote
{
    Certainty certainty;
    FileCategory reading;
    std::optional<FileCategory> judged;
};

Weighed weighed(const Vote &vote, const FileContent &content, const EngineContext &context = {},
                const std::optional<KindWeights> &weights = KindWeights(), const QString &name = u"scan.pdf"_s)
{
    // The order of kind and certainty is the reverse of the one in Vote. The fixed `true` says
    // that the kind is still open; a test of the other case has to call the engine directly.
    return Pellamer::weigh(factsFor(name), content, {vote.reading, vote.certainty}, vote.judged, true, context, weights,
                           noPaperKinds);
}

EngineContext traced()
{
    EngineContext context;
    // A context has no trace unless one is set. Copies of the context share this one, so its lines
    // can be read after the call.
    context.trace = std::make_shared<EngineTrace>();
    return context;
}

} // namespace

TEST(KindVoting, TheVoteOfRulesPaperKindAndModel)
{
    const auto invoice = FileCategory::invoice;
    const auto receipt = FileCategory::receipt;
    const auto contract = FileCategory::contract;
    // An empty category in the result means that the vote leaves the start alone. The start is the
    // model's category if there is one, else the rules' reading. That is why agreement gives an
    // empty category and not invoice, and why the second value alone tells whether doubt remains.
    const struct
    {
        const char *why;
        Vote vote;
        FileContent content;
        Weighed result;
    } cases[] = {
        // invoice 0.5 + 1.0 against receipt 2.0: the paper kind wins by 0.5, less than the margin.
        {"a strong paper kind against rules and model",
         {Certainty::likely, invoice, invoice},
         page(u"receipt"_s, 0.92),
         {receipt, true}},
        // receipt 1.0 (s7) ties the model's contract 1.0: the model's category leads, so the start stays.
        {"a tie with the model",
         {Certainty::likely, invoice, contract},
         page(u"receipt"_s, 0.75),
         {std::nullopt, true}},
        // Certain rules 2.5 against the model 1.0 with no plausible paper kind: the rules' category, sure.
        {"certain rules outvote the model", {Certainty::certain, invoice, contract}, FileContent(), {invoice, false}},
        {"rules and model agree", {Certainty::certain, invoice, invoice}, FileContent(), {std::nullopt, false}},
        // A likely reading 0.5 against the model's 1.0: the model's category, by too little.
        {"the model outvotes unsure rules",
         {Certainty::likely, invoice, contract},
         FileContent(),
         {std::nullopt, true}},
        // A receipt page without money in its words is not borne out: the rules and the model vote alone.
        {"a paper kind the words don't bear out",
         {Certainty::certain, invoice, contract},
         page(u"receipt"_s, 0.99, u"Thank you for coming"_s),
         {invoice, false}},
        {"a page kind below 0.85 counts for nothing",
         {Certainty::weak, invoice, std::nullopt},
         page(u"receipt"_s, 0.84),
         {std::nullopt, false}},
        {"no page kind of a category",
         {Certainty::weak, invoice, std::nullopt},
         page(u"menu"_s, 0.99),
         {std::nullopt, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(weighed(c.vote, c.content), c.result) << c.why;
}

TEST(KindVoting, WithoutTheModelThePaperKindMeetsTheRules)
{
    const auto invoice = FileCategory::invoice;
    const auto receipt = FileCategory::receipt;
    // The surer the rules, the more the paper kind has to bring. A weak reading gives way from
    // 0.85, and without doubt from 0.95. A likely one gives way from 0.9, always with doubt. A
    // certain one keeps its category, and 0.95 for another kind only raises doubt. A paper kind
    // that agrees changes nothing.
    const struct
    {
        Certainty certainty;
        FileCategory reading;
        double probability;
        Weighed result;
    } cases[] = {
        {Certainty::weak, invoice, 0.95, {receipt, false}},
        {Certainty::weak, invoice, 0.9, {receipt, true}},
        {Certainty::weak, invoice, 0.85, {receipt, true}},
        {Certainty::likely, invoice, 0.9, {receipt, true}},
        {Certainty::likely, invoice, 0.89, {std::nullopt, true}},
        {Certainty::likely, receipt, 0.99, {std::nullopt, false}},
        {Certainty::certain, invoice, 0.95, {std::nullopt, true}},
        {Certainty::certain, invoice, 0.94, {std::nullopt, false}},
        {Certainty::certain, receipt, 0.99, {std::nullopt, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(weighed({c.certainty, c.reading, std::nullopt}, page(u"receipt"_s, c.probability)), c.result)
            << int(c.certainty) << " " << c.reading.rawValue().toStdString() << " " << c.probability;

    // With a weak reading, a text reader's kind below 0.85 is not enough.
    const TempFolder folder;
    // A text reader that says receipt with only 0.8, less than a weak reading asks for.
    folder.write(u"PaperKinds.json"_s, paperKindModel(u"receipt"_s, 0.8));
    const PaperKinds::Models textReader({folder.path()});
    const FileContent content = page(u"receipt"_s, 0.99); // the text reader's kind comes first
    const Classifier::Judgement weak{invoice, Certainty::weak};
    // The page's 0.99 doesn't step in for the text reader's 0.8: the first reader with a kind is
    // the one that counts, so nothing changes.
    EXPECT_EQ(Pellamer::weigh(factsFor(u"scan.pdf"_s), content, weak, std::nullopt, true, {}, {}, textReader),
              Weighed());
    // The same input without the text reader is the counter-check. Now the page's 0.99 decides,
    // and without doubt.
    EXPECT_EQ(Pellamer::weigh(factsFor(u"scan.pdf"_s), content, weak, std::nullopt, true, {}, {}, noPaperKinds),
              (Weighed{receipt, false}));
}

TEST(KindVoting, OnlyOpenFilesAndPapersAreWeighed)
{
    const Vote vote{Certainty::weak, FileCategory::invoice, std::nullopt};
    const FileContent receiptPage = page(u"receipt"_s, 0.99);
    // Called directly because the helper always passes `true` here. With `false` the kind is
    // settled, and even a receipt page at 0.99 can't reopen it.
    EXPECT_EQ(Pellamer::weigh(factsFor(u"scan.pdf"_s), receiptPage, {vote.reading, vote.certainty}, vote.judged, false,
                              {}, {}, noPaperKinds),
              Weighed());
    // The name makes this a picture, and pictures aren't weighed as papers whatever the page
    // reader says.
    EXPECT_EQ(weighed(vote, receiptPage, {}, KindWeights(), u"IMG_0001.jpg"_s), Weighed());
    FileContent photographedPaper = receiptPage;
    // This flag alone turns the picture back into a paper, and the same vote then gives receipt.
    photographedPaper.paper = true;
    EXPECT_EQ(weighed(vote, photographedPaper, {}, KindWeights(), u"IMG_0001.jpg"_s),
              (Weighed{FileCategory::receipt, false}));
}

TEST(KindVoting, TracesTheSecondOpinionAndTheVotes)
{
    // The context is kept in a variable because the test reads its trace afterwards. The weighed
    // result itself is of no interest here.
    const EngineContext vote = traced();
    static_cast<void>(
        weighed({Certainty::likely, FileCategory::invoice, FileCategory::invoice}, page(u"receipt"_s, 0.92), vote));
    // Invoice has 0.5 from the likely reading and 1 from the model, so receipt leads by 2 - 1.5 =
    // 0.5. The highest vote comes first, and whole numbers are written without decimals.
    EXPECT_EQ(vote.trace->lines(), QStringList({u"second opinion: receipt 0.920"_s,
                                                u"paper model: receipt 0.920 | votes: receipt 2, invoice 1.5 | "
                                                u"margin 0.5"_s}));

    const EngineContext unborne = traced();
    static_cast<void>(weighed({Certainty::certain, FileCategory::invoice, FileCategory::contract},
                              page(u"receipt"_s, 0.99, u"Thanks"_s), unborne));
    // "Thanks" names no money, so receipt gets no vote despite its 0.990. The second line then
    // shows the rules' own invoice with 0.000, and the margin is 2.5 - 1 = 1.5.
    EXPECT_EQ(unborne.trace->lines(),
              QStringList({u"second opinion: receipt 0.990 (not borne out)"_s,
                           u"paper model: invoice 0.000 | votes: invoice 2.5, contract 1 | margin 1.5"_s}));

    const EngineContext none = traced();
    static_cast<void>(weighed({Certainty::weak, FileCategory::invoice, std::nullopt}, FileContent(), none));
    // Without a model there is no vote to count, so the trace ends after the second opinion.
    EXPECT_EQ(none.trace->lines(), QStringList({u"second opinion: none"_s}));
}

TEST(KindVoting, WeightsTakeTheirOverrides)
{
    EXPECT_EQ(KindWeights::from(std::nullopt), KindWeights());
    // The defaults can be expected only while the variable is unset, so a machine that sets it
    // skips this check.
    if (!qEnvironmentVariableIsSet("QUILLORY_WEIGHTS"))
        EXPECT_EQ(KindWeights::current(), KindWeights());

    KindWeights changed;
    changed.certain = 3;
    changed.margin = 0.5;
    // Weights the text doesn't name keep their defaults.
    EXPECT_EQ(KindWeights::from("certain=3,margin=0.5"), changed);
    // An entry that can't be read is dropped without an error and the default stays. Names are
    // case-sensitive, and a blank before the number or a second value after it spoils the entry.
    const struct
    {
        QByteArray text;
        KindWeights weights;
    } ignored[] = {
        {"margin=abc", KindWeights()}, {"Margin=2", KindWeights()},  {"wide=2", KindWeights()},
        {"s9=1=2", KindWeights()},     {"margin= 2", KindWeights()}, {"=5", KindWeights()},
        {"", KindWeights()},
    };
    for (const auto &c : ignored)
        EXPECT_EQ(KindWeights::from(c.text), c.weights) << c.text.toStdString();

    KindWeights later;
    later.s7 = 0.25;
    later.weak = 0.4;
    // The later of two entries for one weight wins, so s7 ends at 0.25 and not at 2. The empty
    // entry between the commas is passed over, and the doubled sign before 0.4 does no harm.
    EXPECT_EQ(KindWeights::from("s7=2,weak==0.4,,s7=0.25"), later);

    // Without "always", no plausible paper kind leaves the category alone however the rules and model differ.
    KindWeights never = KindWeights::from("always=0");
    EXPECT_EQ(never.always, 0);
    // With the default weights the same vote gives invoice, as in the table of votes above.
    EXPECT_EQ(weighed({Certainty::certain, FileCategory::invoice, FileCategory::contract}, FileContent(), {}, never),
              Weighed());
}

TEST(KindVoting, CertainWithoutTheModel)
{
    // The words alone settle these two. The first never calls itself a receipt, and its "Bill
    // date" doesn't make it an invoice.
    EXPECT_EQ(Pellamer::certainKind(factsFor(u"r.pdf"_s), withText(u"Uber\nTotal ₹245.00\nBill date: 12 May 2024"_s)),
              FileCategory::receipt);
    EXPECT_EQ(
        Pellamer::certainKind(factsFor(u"scan.pdf"_s), withText(u"Invoice\nInvoice number: 42\nAmount due: 10.00"_s)),
        FileCategory::invoice);
    // Ordinary prose settles nothing, and the answer is then empty instead of a fallback kind.
    EXPECT_EQ(Pellamer::certainKind(factsFor(u"story.pdf"_s),
                                    withText(u"The quick brown fox jumps over the lazy dog near the river bank."_s)),
              std::nullopt);
}
