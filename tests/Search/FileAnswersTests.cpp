// Questions, summaries and outlines asked of a server of our own, and what each gives without one.
#include "LanguageModel/AppleIntelligence.h"
#include "Search/FileQuestions.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/ScriptedModelServer.h"
#include "Support/TempFolder.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace pellam {
namespace {

using test::ScriptedModelServer;
using Reply = ScriptedModelServer::Reply;

// Every scripted stream ends by itself: limits it never reaches, however busy the machine.
const Streamed::Limits limits{test::patienceFor(), test::patienceFor(), 50ms};

// The messages go out as a pair: instructions first, then the prompt with the files. A missing
// entry reads as an empty string, because QJsonArray::at gives an undefined value when out of
// range, so a malformed request fails the comparison instead of crashing.
QString promptOf(const ScriptedModelServer::Request &request)
{
    return request.body.value(u"messages"_s).toArray().at(1).toObject().value(u"content"_s).toString();
}

QString instructionsOf(const ScriptedModelServer::Request &request)
{
    return request.body.value(u"messages"_s).toArray().at(0).toObject().value(u"content"_s).toString();
}

// The model server setting is static and outlives a test, so it is set before each test and
// cleared after it. TearDown runs before the members are destroyed, so the setting is cleared
// while the server still exists.
class FileAnswers : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString()))); }
    void TearDown() override { test::await(AppleIntelligence::setServer({})); }

    ScriptedModelServer server;
    test::TempFolder folder;
};

// The texts are handed over directly, so these paths need not exist on disk. The order matters: a
// source's place here, counted from 1, is its number in the prompt.
QList<FileQuestions::Source> threeSources()
{
    return {{FileUrl::fromPath(u"/tmp/a/one.txt"_s), u"Rent paid"_s},
            {FileUrl::fromPath(u"/tmp/a/two.txt"_s), u"Gas bill"_s},
            {FileUrl::fromPath(u"/tmp/a/three.txt"_s), u"Water"_s}};
}

TEST_F(FileAnswers, NumbersOutsideTheFilesCiteNothingSoAllFilesAreTheSources)
{
    // Files are numbered 1 to 3, so 0 and 7 both point at nothing. With no valid citation left,
    // the answer lists all three files, in the order given. The spaces around the text check that
    // it is trimmed.
    server.script(Reply::stream({u"{\"answer\": \" It was paid. \", \"files\": [0, 7]}"_s}));
    const auto sources = threeSources();
    const auto answer = test::await(FileQuestions::answer(u"was the rent paid?"_s, sources, limits));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (FileQuestions::Answer{u"It was paid."_s, {sources[0].url, sources[1].url, sources[2].url}}));
    const auto requests = server.completions();
    ASSERT_EQ(requests.size(), 1);
    // Pins the cap on the length of the reply that is sent with the request.
    EXPECT_EQ(requests[0].body.value(u"max_tokens"_s).toInt(), 160);
    // Each file appears as its number, its name without the folder, and its text between triple
    // quotes. The model cites files by these numbers.
    EXPECT_TRUE(
        promptOf(requests[0])
            .startsWith(
                u"Question: was the rent paid?\n\nFiles:\n[1] one.txt\n\"\"\"\nRent paid\n\"\"\"\n[2] two.txt\n"_s));
}

TEST_F(FileAnswers, NoRelatedFileAsksNothing)
{
    MeaningSearch meaning(nullptr);
    // With no items there is nothing to answer from, so the result is an empty Answer and no
    // request leaves. That is why no reply is scripted.
    EXPECT_EQ(test::await(FileQuestions::ask(u"what is my IBAN"_s, {}, meaning, limits)), FileQuestions::Answer{});
    EXPECT_TRUE(server.completions().isEmpty());
}

TEST_F(FileAnswers, AQuestionIsAnsweredFromTheFilesRead)
{
    const QString path = folder.write(u"pelican.txt"_s, "The pelican cost 45 EUR at the zoo shop.");
    // The summary differs from the text on disk on purpose: finding the pelican sentence in the
    // prompt proves that the file itself was read, not just the indexed summary.
    SearchItem item{.id = FileUrl::fromPath(path), .summary = u"indexed"_s};
    server.script(Reply::stream({u"{\"answer\": \"45 EUR.\", \"files\": [1]}"_s}));
    MeaningSearch meaning(nullptr);
    const auto answer = test::await(FileQuestions::ask(u"how much was the pelican?"_s, {item}, meaning, limits));
    EXPECT_EQ(answer, (FileQuestions::Answer{u"45 EUR."_s, {item.id}}));
    ASSERT_EQ(server.completions().size(), 1);
    EXPECT_TRUE(promptOf(server.completions()[0]).contains(u"The pelican cost 45 EUR"_s));
}

TEST_F(FileAnswers, AQuestionIsAnsweredFromTheFilesOfFolders)
{
    // The reply cites file 1, and that has to turn out to be walrus.txt. The number refers to the
    // order in the prompt, so the file about the question must come first there, whatever order
    // the folder lists them in.
    folder.write(u"walrus.txt"_s, "The walrus weighs 900 kilos.");
    folder.write(u"heron.txt"_s, "Herons fish at dawn.");
    server.script(Reply::stream({u"{\"answer\": \"900 kilos.\", \"files\": [1]}"_s}));
    const auto answer = test::await(
        FileQuestions::ask(u"how heavy is the walrus?"_s, QList<FileUrl>{FileUrl::fromPath(folder.path())}, limits));
    EXPECT_EQ(answer.text, u"900 kilos."_s);
    ASSERT_EQ(answer.sources.size(), 1);
    EXPECT_EQ(answer.sources[0].fileName(), u"walrus.txt"_s);
}

TEST_F(FileAnswers, OnlyTextsLongerThanFortyCharactersAreSummedUp)
{
    // Exactly forty characters is still too short: the result is nullopt and the server hears
    // nothing. One more character, below, is enough to ask.
    const QString forty(40, u'a');
    EXPECT_EQ(test::await(FileQuestions::summary(forty, u"a.txt"_s, u"English"_s, limits)), std::nullopt);
    EXPECT_TRUE(server.completions().isEmpty());

    // Five points come back, one of them blank. The blank is dropped before the cut to three,
    // otherwise only "One." and "Two." would be left; "Four." falls to the cut.
    server.script(Reply::stream({u"{\"points\": [\"One.\", \" \", \"Two.\", \"Three.\", \"Four.\"]}"_s}));
    EXPECT_EQ(test::await(FileQuestions::summary(forty + u'a', u"a.txt"_s, u"English"_s, limits)),
              (QStringList{u"One."_s, u"Two."_s, u"Three."_s}));
    ASSERT_EQ(server.completions().size(), 1);
    // The header "File: a.txt", its line break, the three quotes and theirs make 16 characters,
    // and 18 of the text bring it to 34.
    EXPECT_EQ(promptOf(server.completions()[0]).left(34), u"File: a.txt\n\"\"\"\n"_s + forty.left(18));
}

TEST_F(FileAnswers, PointsWithFiguresNotInTheFileAreDroppedAndAskedAgainWithoutNumbers)
{
    // Its figures are 2024, 118 and 123456. Neither 99 nor 7731 is among them, so both points of
    // the first reply fall away and a second request is made, which the second scripted reply
    // answers.
    const QString text = u"Invoice 2024-118 from the garden centre, total 1,234.56 EUR."_s;
    server.script(Reply::stream({u"{\"points\": [\"Costs 99 EUR.\", \"Number 7731.\"]}"_s}));
    server.script(Reply::stream({u"{\"points\": [\"A garden invoice.\"]}"_s}));
    EXPECT_EQ(test::await(FileQuestions::summary(text, u"bill.pdf"_s, u"Deutsch"_s, limits)),
              QStringList{u"A garden invoice."_s});
    const auto requests = server.completions();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(instructionsOf(requests[0]),
              u"You sum up one of the user's files in three short points, using only its text. Write the points in "
              "Deutsch, even when the file is in another language. Keep names and amounts exactly as they are. No "
              "opinions."_s);
    EXPECT_EQ(instructionsOf(requests[1]),
              u"You sum up one of the user's files in three short points, using only its text. Write the points in "
              "Deutsch. Use no numbers at all: say what the file is and what it's about in words. No opinions."_s);
    // Only the instructions change on the second try; the file is shown again exactly as before.
    EXPECT_EQ(promptOf(requests[0]), promptOf(requests[1]));
}

TEST_F(FileAnswers, PartTitlesAreUsedOnlyWhenThereIsOneForEachPart)
{
    // 360 seconds make three parts with boundaries at 120 and 240, so each piece starts a part of
    // its own. Two part titles for three parts can't be matched up, so neither is used and the
    // chapters are titled by their first words: lower-case "the budget", not the reply's "Budget".
    // The recording's title is still taken, trimmed.
    const QList<SpokenPiece> pieces{{0, u"hello all"_s}, {130, u"the budget"_s}, {250, u"goodbye now"_s}};
    server.script(Reply::stream({u"{\"title\": \" Weekly call \", \"parts\": [\"Greeting\", \"Budget\"]}"_s}));
    const RecordingOutline cut = test::await(FileQuestions::outline(pieces, 360, limits));
    EXPECT_EQ(cut.title, u"Weekly call"_s);
    ASSERT_EQ(cut.chapters.size(), 3);
    EXPECT_EQ(cut.chapters[1].title, u"the budget"_s);
    EXPECT_TRUE(promptOf(server.completions()[0]).startsWith(u"The recording has 3 parts.\nPart 1:\n"_s));

    // Now the count fits, so the titles are used by position. The blank one counts towards the
    // three, and its chapter alone falls back to its first words.
    server.script(Reply::stream({u"{\"title\": \"Call\", \"parts\": [\"Greeting\", \" \", \"End\"]}"_s}));
    const RecordingOutline named = test::await(FileQuestions::outline(pieces, 360, limits));
    EXPECT_EQ(named.chapters[0].title, u"Greeting"_s);
    EXPECT_EQ(named.chapters[1].title, u"the budget"_s);
    EXPECT_EQ(named.chapters[2].title, u"End"_s);
}

TEST(FileAnswersWithoutModel, EachGivesItsNoAnswerResult)
{
    // These tests don't use the fixture, so the setting is cleared here rather than relied on.
    test::await(AppleIntelligence::setServer({}));
    const auto sources = threeSources();
    EXPECT_EQ(test::await(FileQuestions::answer(u"was the rent paid?"_s, sources, limits)), std::nullopt);
    EXPECT_EQ(test::await(FileQuestions::summary(QString(60, u'a'), u"a.txt"_s, u"English"_s, limits)), std::nullopt);
    // An outline needs no model for its chapters: they are cut by time and titled with their first
    // six words and an ellipsis. Only the recording's own title is missing.
    const RecordingOutline cut =
        test::await(FileQuestions::outline({{0, u"one two three four five six seven"_s}}, 60, limits));
    EXPECT_EQ(cut,
              (RecordingOutline{std::nullopt,
                                {{0, u"one two three four five six…"_s, u"one two three four five six seven"_s}}}));
}

} // namespace
} // namespace pellam
