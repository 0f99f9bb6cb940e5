// The engine's sharpening: a first answer read again and named with the language model, through a model server of
// our own on 127.0.0.1; and naming every file without the model when the server is off or resting.
#include "LanguageModel/AnswerBook.h"
#include "LanguageModel/AppleIntelligence.h"
#include "Naming/Pellamer.h"
#include "Reading/ContentCache.h"
#include "Support/AsyncTest.h"
#include "Support/ScriptedModelServer.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using test::ScriptedModelServer;
using Reply = ScriptedModelServer::Reply;

// Compared in full with a proposal's first doubt, so it has to match the engine's wording to the
// letter, curly apostrophe included.
const QString couldNotAnswer =
    u"The local language model couldn’t answer this time, so this file waits for you to check."_s;

// The words of a party invitation whose first answer takes a vague name from its first line.
const QByteArray invitation = "Hello everyone\n"
                              "You are warmly invited to our spring garden party on Saturday at noon in the "
                              "community garden behind the library. Bring a dish to share and a chair if you have "
                              "one. Children and dogs are welcome. Please tell Maria if you can come.\n";

// Takes the task by value, so this coroutine owns it until the inner one has finished.
QCoro::Task<std::optional<Proposal>> optional(QCoro::Task<Proposal> task)
{
    co_return co_await task;
}

// Runs a task to its end and takes the proposal out of the optional again. The dereference relies
// on optional() above, which fills its result whenever it returns.
Proposal awaited(QCoro::Task<Proposal> task)
{
    return *test::await(optional(std::move(task)));
}

// The fields of a model's answer about a document. The purpose comes back as the judgement's
// summary, and the kind otherDocument is read as FileCategory::document.
QJsonObject documentAnswer(const QString &title, const QString &kind = u"otherDocument"_s)
{
    return {{u"purpose"_s, u"An invitation to a garden party."_s},
            {u"kind"_s, kind},
            {u"title"_s, title},
            {u"date"_s, u""_s},
            {u"amount"_s, u""_s}};
}

// Runs the real engine against a scripted server. The content cache, the answer book, the model's
// health and the server's address are shared by the whole process, so they are set up before each
// test, and health and address are put back after it.
class Sharpening : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QUILLORY_IN_PROCESS", "1");
        ContentCache::shared().use(std::nullopt);
        // Most tests write the same invitation, so an answer kept from one of them could stand in
        // for a question that the next one counts.
        AnswerBook::shared().use(std::nullopt);
        // A fatal failure here makes GoogleTest skip the test's body, so no test runs without its
        // server.
        ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString())));
    }
    // Runs even when an ASSERT has ended the test early, so a resting model or a dead address
    // doesn't reach the next test.
    void TearDown() override
    {
        // An answer ends any rest a test left behind.
        AppleIntelligence::health().answered(std::chrono::nanoseconds(0));
        // The scripted server is a member and is destroyed after this, so its address must not
        // stay set.
        test::await(AppleIntelligence::setServer({}));
    }

    FileUrl write(const QString &name, const QByteArray &bytes) const
    {
        return FileUrl::fromPath(folder.write(name, bytes));
    }
    FileUrl watched() const { return FileUrl::fromPath(folder.path()); }

    Proposal first(const FileUrl &file, Pellamer::Context context = {}) const
    {
        return awaited(engine.firstAnswer(file, watched(), std::move(context)));
    }
    Proposal sharpened(const Proposal &proposal, Pellamer::Context context = {}) const
    {
        return awaited(engine.sharpened(proposal, watched(), std::move(context)));
    }

    test::TempFolder folder;
    // GoogleTest builds a new fixture for each test, so completions() starts out empty every time.
    ScriptedModelServer server;
    // Has default settings and no lessons; a test that needs lessons builds an engine of its own.
    Pellamer engine{PellamSettings(), Lessons()};
};

TEST_F(Sharpening, AVagueFirstAnswerGetsABetterName)
{
    const FileUrl file = write(u"scan_0001.txt"_s, invitation);
    const Proposal vague = first(file);
    // Makes sure that there is something to sharpen. Had the rules been content with their first
    // name, the checks below would prove nothing.
    ASSERT_TRUE(vague.sharpens);
    EXPECT_TRUE(server.completions().isEmpty()); // the first answer never asks
    server.script(Reply::answer(documentAnswer(u"Spring garden party invitation"_s)));

    const Proposal better = sharpened(vague);

    EXPECT_NE(better.newName, vague.newName);
    EXPECT_TRUE(better.newName.contains(u"garden party"_s, Qt::CaseInsensitive)) << better.newName.toStdString();
    // The flag is cleared, so a sharpened proposal doesn't ask for another round.
    EXPECT_FALSE(better.sharpens);
    ASSERT_EQ(server.completions().size(), 1);

    // The answer is kept: the same file is named again without the server.
    EXPECT_EQ(sharpened(vague).newName, better.newName);
    // Still one question after the second sharpening. It started from the same vague proposal, so
    // the name came from the kept answer.
    EXPECT_EQ(server.completions().size(), 1);
}

TEST_F(Sharpening, AFileMovedAwayKeepsItsFirstAnswer)
{
    const FileUrl file = write(u"scan_0002.txt"_s, invitation);
    const Proposal answer = first(file);
    // The file goes between the two steps, as when a user moves it while it waits to be sharpened.
    ASSERT_TRUE(QFile::remove(file.path()));
    // Compares the whole proposal, not just the name: without the file nothing may change, and no
    // doubt is added.
    EXPECT_EQ(sharpened(answer), answer);
    EXPECT_TRUE(server.completions().isEmpty());
}

TEST_F(Sharpening, ATitleThatNamesOnlyTheKindIsDropped)
{
    Lessons lessons;
    // A rename from Notes to "Party invitation" teaches the engine that name for documents. The
    // model's title below is the same phrase, so it says nothing beyond the kind.
    lessons.renamed.append({FileCategory::document, u"Notes"_s, u"Party invitation"_s});
    const Pellamer taught(PellamSettings(), lessons);
    const FileUrl file = write(u"scan_0003.txt"_s, invitation);
    const Proposal vague = awaited(taught.firstAnswer(file, watched()));
    server.script(Reply::answer(documentAnswer(u"Party invitation"_s)));

    // The context is passed on by copy, but the trace is shared, so this handle sees what the
    // engine wrote.
    const auto trace = std::make_shared<EngineTrace>();
    Pellamer::Context context;
    context.trace = trace;
    const Proposal answer = awaited(taught.sharpened(vague, watched(), context));

    ASSERT_TRUE(trace->model());
    ASSERT_TRUE(trace->model()->judged);
    // Only the title is dropped. The rest of the answer, such as the summary, is still used, and
    // the trace line shows the missing title as "-".
    EXPECT_EQ(trace->model()->judged->title, std::nullopt);
    EXPECT_EQ(trace->model()->judged->summary, u"An invitation to a garden party."_s);
    EXPECT_TRUE(
        trace->lines().contains(u"model said: document | title: - | summary: An invitation to a garden party."_s))
        << trace->lines().join(u'\n').toStdString();
    EXPECT_FALSE(answer.sharpens);
}

TEST_F(Sharpening, CertainRulesAskASecondOpinion)
{
    // The heading, the number and the amount due are enough for the rules to settle on an invoice
    // by themselves.
    const FileUrl file = write(u"scan_0004.txt"_s, "Invoice\nInvoice number: 42\nAmount due: 10.00\n");
    const Proposal answer = first(file);
    server.script(Reply::answer(documentAnswer(u"Payment note"_s, u"receipt"_s)));
    // Replies are used in the order they were scripted. This one goes to the second question and
    // holds only a purpose and a kind.
    server.script(Reply::answer({{u"purpose"_s, u"A bill."_s}, {u"kind"_s, u"receipt"_s}}));
    const auto trace = std::make_shared<EngineTrace>();
    Pellamer::Context context;
    context.trace = trace;

    const Proposal again = sharpened(answer, context);

    ASSERT_EQ(server.completions().size(), 2);
    // The rules' category stands although the model said receipt. The disagreement shows in the
    // lost certainty and the added doubt, which leave the choice to the user.
    EXPECT_EQ(again.category, FileCategory::invoice);
    EXPECT_FALSE(again.sure);
    EXPECT_FALSE(again.doubts.isEmpty());
    ASSERT_TRUE(trace->model());
    EXPECT_EQ(trace->model()->said, FileCategory::receipt);
    EXPECT_FALSE(trace->model()->sure);
    EXPECT_TRUE(trace->lines().contains(u"model, asked again: invoice, agrees: false"_s))
        << trace->lines().join(u'\n').toStdString();
}

TEST_F(Sharpening, ARestingModelIsNotAsked)
{
    const FileUrl file = write(u"scan_0005.txt"_s, invitation);
    const Proposal answer = first(file);
    // The same file named by the rules alone, as a sure proposal would be without the model.
    ModelHealth &health = AppleIntelligence::health();
    // Two timeouts in a row are enough to make the model rest; the assertion after them confirms
    // it.
    health.timedOut();
    health.timedOut();
    ASSERT_FALSE(health.answering());
    // Read after the two timeouts, so the difference below comes from sharpened() alone.
    const qint64 before = health.trouble();

    const Proposal rested = sharpened(answer);

    // A file that goes without its answer counts as trouble even though no question was sent.
    EXPECT_EQ(health.trouble(), before + 1);
    EXPECT_TRUE(server.completions().isEmpty());
    EXPECT_FALSE(rested.sure);
    ASSERT_FALSE(rested.doubts.isEmpty());
    EXPECT_EQ(rested.doubts.first(), couldNotAnswer);
}

TEST_F(Sharpening, AFailedQuestionLeavesTheFileForTheUser)
{
    const FileUrl file = write(u"scan_0006.txt"_s, invitation);
    const Proposal answer = first(file);
    // A default reply serves every question, unlike script(), which adds one reply. The retry
    // therefore meets the same error.
    server.setDefault(Reply::error(500, u"the model crashed"_s));

    const Proposal failed = sharpened(answer);

    EXPECT_EQ(server.completions().size(), 2); // the question and its one retry
    EXPECT_FALSE(failed.sure);
    ASSERT_FALSE(failed.doubts.isEmpty());
    EXPECT_EQ(failed.doubts.first(), couldNotAnswer);
}

TEST_F(Sharpening, WithoutTheServerEveryFileIsNamedByTheRules)
{
    // Undoes what SetUp set, so the engine finds no model at all.
    test::await(AppleIntelligence::setServer({}));
    // A text with a vague first line, a picture of zero bytes and a Markdown list: even a file
    // with nothing to read must get a name.
    const QList<FileUrl> files{write(u"scan_0007.txt"_s, invitation), write(u"IMG_0001.png"_s, QByteArray()),
                               write(u"notes.md"_s, "# Shopping list\n- eggs\n- milk\n")};
    for (const FileUrl &file : files) {
        const Proposal whole = awaited(engine.proposal(file, watched()));
        EXPECT_FALSE(whole.newName.isEmpty()) << file.path().toStdString();
        // Sharpening without a server must be harmless, as callers may ask for it whether or not a
        // model is set up.
        EXPECT_EQ(sharpened(whole).newName, whole.newName) << file.path().toStdString();
    }
    EXPECT_TRUE(server.completions().isEmpty());
}

TEST_F(Sharpening, ARecordedAnswerStandsInForTheModel)
{
    const FileUrl file = write(u"scan_0008.txt"_s, invitation);
    const Proposal answer = first(file);
    Judgement judged;
    judged.category = FileCategory::document;
    judged.title = u"Spring garden party invitation"_s;
    judged.summary = u"An invitation."_s;
    Pellamer::Context context;
    context.trace = std::make_shared<EngineTrace>();
    // The recorded answer takes the place of the question, so a run can be repeated without a
    // model.
    context.replay = std::make_shared<EngineReplay>(ModelAnswer{judged, FileCategory::document, true}, true);

    const Proposal replayed = sharpened(answer, context);

    EXPECT_TRUE(server.completions().isEmpty());
    EXPECT_TRUE(replayed.newName.contains(u"garden party"_s, Qt::CaseInsensitive)) << replayed.newName.toStdString();
    // The trace holds the replayed answer just as if the model had given it.
    EXPECT_EQ(context.trace->model(), (ModelAnswer{judged, FileCategory::document, true}));

    // A replay without an answer for the file counts as a model that can't be asked.
    Pellamer::Context none;
    none.trace = std::make_shared<EngineTrace>();
    none.replay = std::make_shared<EngineReplay>(std::nullopt, true);
    // The proposal itself is ignored; what counts is that the trace has no answer and the server
    // was not asked instead.
    sharpened(answer, none);
    EXPECT_EQ(none.trace->model(), std::nullopt);
    EXPECT_TRUE(server.completions().isEmpty());
}

TEST_F(Sharpening, ATimeLimitOfAlmostNothingGivesTheFirstAnswer)
{
    const FileUrl file = write(u"scan_0009.txt"_s, invitation);
    Proposal answer = first(file);
    // Set by hand to a value that no reply contains, so finding it later proves that it came from
    // the first answer.
    answer.occasion = u"Spring"_s;
    server.setDefault(Reply::answer(documentAnswer(u"Spring garden party invitation"_s), std::chrono::seconds(2)));
    // The reply takes two seconds and the limit is 0.001, so time runs out and the first answer
    // comes back unchanged. The limit of 30 below leaves room for the same delay.
    EXPECT_EQ(awaited(engine.sharpened(answer, watched(), 0.001)), answer);

    // Sharpened in time, the proposal keeps the first answer's occasion.
    EXPECT_EQ(awaited(engine.sharpened(answer, watched(), 30)).occasion, u"Spring"_s);
}

} // namespace
} // namespace pellam
