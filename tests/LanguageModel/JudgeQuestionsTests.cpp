// The questions about one file: their instructions, prompts, answers and the entry that picks one, against a model
// server of our own on 127.0.0.1.
#include "Async/Stopwatch.h"
#include "LanguageModel/AnswerBook.h"
#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/Instructions.h"
#include "LanguageModel/JudgeQuestions.h"
#include "Records/ContentType.h"
#include "Support/AsyncTest.h"
#include "Support/SamplePdf.h"
#include "Support/SampleVideo.h"
#include "Support/ScriptedModelServer.h"
#include "Support/TempFolder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using test::ScriptedModelServer;
using Reply = ScriptedModelServer::Reply;

// Spelled out here and not taken from ModelJudge, so a change of wording there fails the tests. It
// has no line break at either end, because the tests cut it off by its exact length.
const QString closingRules =
    u"Use only what you are given. Never invent names, places, dates or amounts. Never guess who someone is from their "
    u"face: use a person's name only if it is said or written. Never mention the file format (JPEG, PNG, PDF, MP4), "
    u"and never answer with a list of words."_s;

TEST(FileQuestionInstructions, DocumentsAreElevenLinesThenTheClosingRules)
{
    const QString &text = ModelJudge::documents();
    // Has to hold before the next step, since chopped() removes that many characters whatever they
    // are.
    ASSERT_TRUE(text.endsWith(u"\n"_s + closingRules));
    const QStringList lines = text.chopped(closingRules.size()).split(u'\n');
    ASSERT_EQ(lines.size(), 12); // eleven lines, each ended by a line break
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_TRUE(lines[0].startsWith(u"You sort a person's files and give them clear, short names."_s));
    const QStringList kinds{u"invoice"_s,    u"receipt"_s, u"bankStatement"_s, u"taxDocument"_s,   u"contract"_s,
                            u"idDocument"_s, u"ticket"_s,  u"resume"_s,        u"studyMaterial"_s, u"otherDocument"_s};
    for (qsizetype index = 0; index < kinds.size(); ++index)
        EXPECT_TRUE(lines[index + 1].startsWith(kinds[index] + u": "_s)) << lines[index + 1].toStdString();
    EXPECT_TRUE(lines[2].contains(u"even when headed \"tax invoice\" or \"bill\"."_s));
}

TEST(FileQuestionInstructions, PicturesVideosAndRecordings)
{
    EXPECT_TRUE(ModelJudge::pictures().startsWith(u"You look at one picture and name it for its owner."_s));
    EXPECT_TRUE(ModelJudge::pictures().endsWith(u"a photo of a paid bill a receipt.\n"_s + closingRules));

    // The closing rules stand in the middle of the text with writing.
    EXPECT_EQ(ModelJudge::writtenPictures(),
              ModelJudge::pictures() + u"\nThe words written in a picture say which one it is, not what it is: a card "
                                       u"printed \"Saffron Table\" is a business card, a page headed \"Masala chai\" "
                                       u"is a recipe."_s);

    const QStringList video = ModelJudge::videos().chopped(closingRules.size()).split(u'\n');
    ASSERT_EQ(video.size(), 11);
    EXPECT_TRUE(video[0].endsWith(u"answer \"Unclear\" as the title rather than guessing."_s));
    EXPECT_EQ(video[9], u"other: none of these."_s);
    EXPECT_TRUE(ModelJudge::videos().endsWith(closingRules));

    EXPECT_EQ(ModelJudge::recordings(),
              u"You name a person's voice recordings by what is talked about. "_s + closingRules);
    // The rules are joined on with a space here, where the other instructions put them on a line
    // of their own.
    EXPECT_FALSE(ModelJudge::recordings().contains(u'\n'));
}

TEST(FileQuestionSettings, WholeNumbers)
{
    // A sign is accepted in front of digits but not alone, and a space at either end spoils the
    // number. The largest qint64 is read, while one more gives nullopt instead of wrapping round.
    const struct
    {
        QByteArray text;
        std::optional<qint64> number;
    } cases[] = {
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12.5", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"+800", 800},
        {"-5", -5},
        {"900", 900},
        {"9223372036854775807", 9223372036854775807LL},
        {"+", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto &test : cases)
        EXPECT_EQ(ModelJudge::wholeNumber(test.text), test.number) << test.text.toStdString();
}

TEST(FileQuestionSettings, WritingInAPicture)
{
    // The texts without writing have no two letters side by side: "x-y" is split by its dash. The
    // bold letters of the last case take two UTF-16 units each, so the check has to go by whole
    // code points and not by QChar.
    const struct
    {
        QString text;
        bool writing;
    } cases[] = {
        {u""_s, false},    {u"A 1 B 2"_s, false}, {u"x-y 42 %"_s, false}, {u"Ok"_s, true},
        {u"日本"_s, true}, {u"1 Ünï"_s, true},    {u"𝐀𝐁"_s, true},
    };
    for (const auto &test : cases)
        EXPECT_EQ(ModelJudge::hasWriting(test.text), test.writing) << test.text.toStdString();
}

TEST(FileQuestionSettings, WhatChoicesMean)
{
    // The model's "otherDocument" becomes the plain document category, and its "none" becomes an
    // unset theme, so neither word gets into a judgement.
    EXPECT_EQ(ModelJudge::category(AIKind(AIKind::otherDocument)), FileCategory::document);
    EXPECT_EQ(ModelJudge::category(AIKind(AIKind::bankStatement)), FileCategory::bankStatement);
    EXPECT_EQ(ModelJudge::category(AIPictureKind(AIPictureKind::otherDocument)), FileCategory::document);
    EXPECT_EQ(ModelJudge::category(AIPictureKind(AIPictureKind::graphic)), FileCategory::graphic);
    EXPECT_EQ(ModelJudge::theme(AITheme(AITheme::none)), std::nullopt);
    EXPECT_EQ(ModelJudge::theme(AITheme(AITheme::food)), Theme(Theme::food));
}

// What one chat request carried.
QJsonArray messagesOf(const ScriptedModelServer::Request &request)
{
    return request.body.value(u"messages"_s).toArray();
}

QString instructionsOf(const ScriptedModelServer::Request &request)
{
    // Message 0 carries the instructions and message 1 the question itself, which the helpers
    // below rely on.
    return messagesOf(request).at(0).toObject().value(u"content"_s).toString();
}

// The question's own prompt, without the answer schema the session adds after it.
QString promptOf(const ScriptedModelServer::Request &request)
{
    const QJsonValue content = messagesOf(request).at(1).toObject().value(u"content"_s);
    // The content is a plain string when only text is sent and a list of parts when pictures go
    // with it. toString() of a list is empty and toArray() of a string is empty, so each form
    // passes untouched through the code meant for the other.
    QString text = content.toString();
    for (const QJsonValue &part : content.toArray()) {
        if (part.toObject().value(u"type"_s).toString() == u"text"_s)
            text = part.toObject().value(u"text"_s).toString();
    }
    // Found by its exact opening words. If they aren't there, the text is returned whole, so a
    // change of that wording would make the endsWith checks fail.
    const qsizetype schema = text.indexOf(u"\n\nAnswer with JSON that fits this schema:"_s);
    return schema < 0 ? text : text.left(schema);
}

qsizetype picturesIn(const ScriptedModelServer::Request &request)
{
    // For a request with text alone the content is a string, toArray() gives an empty list and the
    // count stays 0.
    const QJsonValue content = messagesOf(request).at(1).toObject().value(u"content"_s);
    qsizetype count = 0;
    for (const QJsonValue &part : content.toArray())
        count += part.toObject().value(u"type"_s).toString() == u"image_url"_s ? 1 : 0;
    return count;
}

int tokensOf(const ScriptedModelServer::Request &request)
{
    return request.body.value(u"max_tokens"_s).toInt();
}

FileContent withText(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

// A path without an extension leaves the type unset, which is the case where judge() has no
// question to ask.
FileFacts factsAt(const QString &path)
{
    const FileUrl url = FileUrl::fromPath(path);
    FileFacts facts;
    facts.url = url;
    facts.name = url.fileName();
    facts.baseName = url.baseName();
    facts.fileExtension = url.pathExtension();
    if (!facts.fileExtension.isEmpty())
        facts.type = ContentType::forExtension(facts.fileExtension);
    return facts;
}

// Every test talks to a server of its own, through a gate and health record of its own.
class JudgeQuestions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shared book belongs to the whole test program, not to the fixture, so it is set up
        // anew before each test, with no file behind it.
        AnswerBook::shared().use(std::nullopt);
        serve(false);
    }
    // The server setting also outlives the test. It is cleared here, while the server member still
    // exists, so that the next test doesn't start with an address nobody listens on.
    void TearDown() override { test::await(AppleIntelligence::setServer({})); }

    // setVision() has to come first, because canSee() is compared as soon as setServer() is done.
    // Calling serve() again is how a test gives the model sight midway.
    void serve(bool vision)
    {
        server.setVision(vision);
        ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString())));
        ASSERT_EQ(AppleIntelligence::canSee(), vision);
    }

    // Hands out pointers to the fixture's own members, so a question must be finished before the
    // test ends. `base` is the time limit in seconds: 0.3 or 0.5 runs out against a reply held
    // back for 3 seconds.
    ModelJudge::Asking asking(double base = 20) { return ModelJudge::Asking{&lane, &health, base, 0}; }

    test::TempFolder folder;
    ScriptedModelServer server;
    Lane lane{2};
    ModelHealth health;
};

TEST_F(JudgeQuestions, DocumentAnswersAreHeldToWhatTheFilePrints)
{
    const FileFacts facts = factsAt(folder.write(u"scan.txt"_s, "x"));
    FileContent content;
    content.text = u"Greenfield Water\nBill for May 2024\nTotal due 41.20"_s;
    // Each field tests one rule. The purpose comes with blanks to be trimmed, and the title has a
    // number the file doesn't contain. The date names a day where the text prints only the month,
    // and the amount adds a "$" to the printed 41.20; both of these are accepted.
    server.script(Reply::answer({{u"purpose"_s, u"  A water bill.\n"_s},
                                 {u"kind"_s, u"invoice"_s},
                                 {u"title"_s, u"Greenfield Water bill 7731"_s},
                                 {u"date"_s, u"2024-05-31"_s},
                                 {u"amount"_s, u"$41.20"_s}}));

    // The third argument lists other names, and the prompt is expected to show them to the model.
    const std::optional<Judgement> judged =
        test::await(ModelJudge::aboutDocument(facts, content, {u"Water bill May"_s}, asking()));

    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->category, FileCategory::invoice);
    EXPECT_EQ(judged->summary, u"A water bill."_s);
    EXPECT_EQ(judged->title, std::nullopt); // 7731 is printed nowhere
    EXPECT_TRUE(judged->date);
    EXPECT_EQ(judged->amount, u"$41.20"_s);
    EXPECT_FALSE(judged->saw);
    const auto requests = server.completions();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(instructionsOf(requests[0]), ModelJudge::documents());
    // The room for a reply depends on the question: 180 tokens for the five fields of a document,
    // but 90 when only purpose and kind are wanted.
    EXPECT_EQ(tokensOf(requests[0]), 180);
    EXPECT_EQ(picturesIn(requests[0]), 0);
    EXPECT_TRUE(promptOf(requests[0]).contains(u"Text in the file:"_s));
    EXPECT_TRUE(promptOf(requests[0]).contains(u"Water bill May"_s));
    EXPECT_FALSE(promptOf(requests[0]).contains(u"first page"_s));
}

TEST_F(JudgeQuestions, AScannedPdfShowsItsFirstPageOnlyWhenTheModelCanSee)
{
    const QString pdf = folder.write(u"scan.pdf"_s, test::samplePdf({test::textPage(u"Line"_s, 3)}));
    FileContent scanned;
    scanned.text = u"Recognised words of a scanned page"_s;
    // This flag decides, not the PDF's contents: the sample page has text of its own, yet counts
    // as a scan until the flag is cleared further down.
    scanned.scanned = true;
    const QJsonObject answer{{u"purpose"_s, u""_s},
                             {u"kind"_s, u"otherDocument"_s},
                             {u"title"_s, u""_s},
                             {u"date"_s, u""_s},
                             {u"amount"_s, u""_s}};
    // A default reply serves however many requests come, which suits the four asks below; script()
    // queues a reply for one request.
    server.setDefault(Reply::answer(answer));

    // Asks once and hands back the newest request, so each call can be checked without counting
    // the earlier ones. The empty purpose gives an empty summary, but the judgement still stands.
    const auto askAbout = [&](const QString &path, const FileContent &content) {
        const std::optional<Judgement> judged =
            test::await(ModelJudge::aboutDocument(factsAt(path), content, {}, asking()));
        EXPECT_TRUE(judged && judged->category == FileCategory::document && judged->summary.isEmpty());
        return server.completions().last();
    };

    // Blind model: no picture, no line about one.
    const auto blind = askAbout(pdf, scanned);
    EXPECT_EQ(picturesIn(blind), 0);
    EXPECT_FALSE(promptOf(blind).contains(u"first page"_s));

    serve(true);
    const auto seeing = askAbout(pdf, scanned);
    EXPECT_EQ(picturesIn(seeing), 1);
    EXPECT_TRUE(promptOf(seeing).endsWith(u"\nThe picture is the first page of the file."_s));

    // A PDF with its own text, and a scanned one that no longer opens, go without a picture.
    FileContent own = scanned;
    own.scanned = false;
    EXPECT_EQ(picturesIn(askAbout(pdf, own)), 0);
    // Nothing exists at this path, so no page can be drawn. The line about the first page must go
    // as well, since the prompt may speak only of a picture that is really sent.
    const auto gone = askAbout(folder.filePath(u"moved away.pdf"_s), scanned);
    EXPECT_EQ(picturesIn(gone), 0);
    EXPECT_FALSE(promptOf(gone).contains(u"first page"_s));
}

// One flat colour is enough, because the scripted server gives its set reply whatever the picture
// shows. The file only has to open as an image.
QImage square(QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST_F(JudgeQuestions, ABlindPictureQuestionCarriesTheSimplerGuess)
{
    const QString path = folder.filePath(u"IMG_2041.png"_s);
    ASSERT_TRUE(square(Qt::green).save(path));
    FileContent content;
    content.text = u"A 1 B 2"_s; // single letters: no writing
    content.imageLabels = {u"dog"_s};
    // With the label this makes six words, but the prompt names five, the label first: "dog", then
    // "park" to "leash". "tree" falls out.
    content.imageHints = {u"park"_s, u"grass"_s, u"ball"_s, u"leash"_s, u"tree"_s};
    // Four fields are enough here because the picture counts as having no writing; whatItIs and
    // whichOne belong to the longer record. The title comes back with a capital, "A dog".
    server.script(Reply::answer({{u"summary"_s, u"A dog in a park."_s},
                                 {u"title"_s, u"a dog"_s},
                                 {u"kind"_s, u"otherDocument"_s},
                                 {u"theme"_s, u"none"_s}}));

    const std::optional<Judgement> judged =
        test::await(ModelJudge::aboutPicture(factsAt(path), content, true, {}, asking()));

    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->title, u"A dog"_s);
    EXPECT_EQ(judged->category, FileCategory::document);
    EXPECT_EQ(judged->theme, std::nullopt);
    EXPECT_FALSE(judged->saw);
    EXPECT_EQ(judged->whatItIs, std::nullopt);
    const auto requests = server.completions();
    ASSERT_EQ(requests.size(), 1); // no follow-up without the picture
    EXPECT_EQ(instructionsOf(requests[0]), ModelJudge::pictures());
    EXPECT_EQ(tokensOf(requests[0]), 140);
    EXPECT_TRUE(
        promptOf(requests[0]).endsWith(u"\nA simpler program thinks it shows: dog, park, grass, ball, leash."_s))
        << promptOf(requests[0]).toStdString();
}

TEST_F(JudgeQuestions, AVagueTitleOfAShownPictureIsAskedAgain)
{
    serve(true);
    const QString path = folder.filePath(u"IMG_7.png"_s);
    ASSERT_TRUE(square(Qt::yellow).save(path));
    FileContent content;
    content.text = u"Ok"_s; // writing
    content.imageLabels = {u"dog"_s};
    // The six-field form, asked for because "Ok" counts as writing. The blank whichOne is trimmed
    // to an empty text and kept as such, not unset.
    const QJsonObject written{
        {u"summary"_s, u"A dog on a lawn."_s}, {u"whatItIs"_s, u"Animal"_s}, {u"whichOne"_s, u" \n"_s},
        {u"title"_s, u"A brown animal"_s},     {u"kind"_s, u"photo"_s},      {u"theme"_s, u"animals"_s}};
    // Replies are used in the order they are scripted: this one for the first question, the next
    // for the follow-up about "A brown animal".
    server.script(Reply::answer(written));
    server.script(Reply::answer({{u"subject"_s, u"Golden retriever"_s}}));

    const std::optional<Judgement> judged =
        test::await(ModelJudge::aboutPicture(factsAt(path), content, true, {}, asking()));

    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->title, u"Golden retriever"_s);
    // The follow-up's subject replaces both the title and the first whatItIs, "Animal".
    EXPECT_EQ(judged->whatItIs, u"Golden retriever"_s);
    EXPECT_EQ(judged->whichOne, u""_s);
    EXPECT_EQ(judged->theme, Theme(Theme::animals));
    EXPECT_TRUE(judged->saw);
    const auto requests = server.completions();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(instructionsOf(requests[0]), ModelJudge::writtenPictures());
    EXPECT_EQ(tokensOf(requests[0]), 160);
    EXPECT_EQ(picturesIn(requests[0]), 1);
    // The label "dog" is held back when the model sees the picture for itself; it is passed on
    // only to a blind one.
    EXPECT_FALSE(promptOf(requests[0]).contains(u"A simpler program"_s));
    // The follow-up goes back to the plain picture instructions even though the first question
    // used the longer ones. It sends the picture again, and 24 tokens leave room for the 1 to 4
    // words it wants.
    EXPECT_EQ(instructionsOf(requests[1]), ModelJudge::pictures());
    EXPECT_EQ(tokensOf(requests[1]), 24);
    EXPECT_EQ(picturesIn(requests[1]), 1);
    EXPECT_EQ(promptOf(requests[1]),
              u"The picture was called “A brown animal”. Say exactly what it is, as specifically as you can: for a "
              u"ball, which "
              u"sport's ball; for a bird, an animal or a flower, which kind; for food, which dish; for a vehicle, "
              u"which kind. Answer in 1 to 4 words."_s);
}

TEST_F(JudgeQuestions, AFollowUpThatSaysNothingBetterKeepsTheFirstTitle)
{
    serve(true);
    const QString path = folder.filePath(u"IMG_8.png"_s);
    ASSERT_TRUE(square(Qt::red).save(path));
    // No text is passed for this picture, so the reply has the four-field form. whatItIs could
    // then come only from the follow-up, and has to stay unset when that is turned down.
    const QJsonObject plain{
        {u"summary"_s, u"A ball."_s}, {u"title"_s, u"Red ball"_s}, {u"kind"_s, u"photo"_s}, {u"theme"_s, u"sport"_s}};
    // The first subject has six words where at most four were asked for, and "Photo" only repeats
    // the kind. Both are proper replies, so they aren't asked for again. The last case would be a
    // fine title, but it comes after 3 seconds against a limit of 0.5.
    const struct
    {
        const char *name;
        Reply detail;
        int tries; // a failed follow-up is tried once more; one that ran out of time is not
        double limit = 20;
    } cases[] = {
        {"six words", Reply::answer({{u"subject"_s, u"a very round red rubber ball"_s}}), 1},
        {"empty", Reply::answer({{u"subject"_s, u""_s}}), 1},
        {"an echo", Reply::answer({{u"subject"_s, u"Photo"_s}}), 1},
        {"a failure", Reply::error(500, u"out of memory"_s), 2},
        {"too slow", Reply::answer({{u"subject"_s, u"Cricket ball"_s}}, std::chrono::seconds(3)), 1, 0.5},
    };
    for (const auto &test : cases) {
        server.script(Reply::answer(plain));
        // Each try uses up one scripted reply, so the error is queued twice. One too many would be
        // left over and answer the first question of the next case.
        for (int attempt = 0; attempt < test.tries; ++attempt)
            server.script(test.detail);
        // The server keeps the requests of earlier cases, so the count is taken from here: one
        // question plus its tries, which makes 3 for the failure and 2 for the others.
        const qsizetype before = server.completions().size();
        const std::optional<Judgement> judged =
            test::await(ModelJudge::aboutPicture(factsAt(path), {}, true, {}, asking(test.limit)));
        ASSERT_TRUE(judged) << test.name;
        EXPECT_EQ(judged->title, u"Red ball"_s) << test.name;
        EXPECT_EQ(judged->whatItIs, std::nullopt) << test.name;
        EXPECT_EQ(server.completions().size(), before + 1 + test.tries) << test.name;
    }
}

TEST_F(JudgeQuestions, WithoutANameWantedThereIsNoTitleAndNoFollowUp)
{
    serve(true);
    const QString path = folder.filePath(u"card.png"_s);
    ASSERT_TRUE(square(Qt::white).save(path));
    FileContent content;
    content.text = u"Saffron Table"_s;
    server.script(Reply::answer({{u"summary"_s, u"A business card."_s},
                                 {u"whatItIs"_s, u"Business card"_s},
                                 {u"whichOne"_s, u" Saffron Table "_s},
                                 {u"title"_s, u"Dish"_s},
                                 {u"kind"_s, u"graphic"_s},
                                 {u"theme"_s, u"food"_s}}));

    // With false as the third argument no name is wanted, so the title in the reply is dropped and
    // nothing more is asked. The other fields are still kept, with whichOne trimmed to "Saffron
    // Table".
    const std::optional<Judgement> judged =
        test::await(ModelJudge::aboutPicture(factsAt(path), content, false, {}, asking()));

    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->title, std::nullopt);
    EXPECT_EQ(judged->whatItIs, u"Business card"_s);
    EXPECT_EQ(judged->whichOne, u"Saffron Table"_s);
    EXPECT_EQ(server.completions().size(), 1);
}

TEST_F(JudgeQuestions, AVideoNamesTheTimesOfTheFramesItReallyShows)
{
    serve(true);
    const QString path = folder.filePath(u"clip.mov"_s);
    // A real video is needed here, as frames have to be fetched from it. Its 3 seconds cover the
    // first two times below but not 65.0.
    test::SampleVideo video;
    video.seconds = 3;
    ASSERT_TRUE(video.write(path));
    FileContent content;
    content.goodFrames = {1.2, 2.5, 65.0}; // the last lies past the end and can't be shown
    content.stillness = 0.2;
    server.setDefault(Reply::answer({{u"summary"_s, u"Coloured bars."_s},
                                     {u"title"_s, u"Test pattern"_s},
                                     {u"kind"_s, u"screenRecording"_s},
                                     {u"theme"_s, u"none"_s}}));

    // The stopwatch is shared by the whole program, so it is emptied first to hold this question's
    // labels alone. It is switched off before the checks, because a failed ASSERT leaves the test
    // at once and would leave it running.
    Stopwatch::shared().reset();
    Stopwatch::on = true;
    const std::optional<Judgement> judged =
        test::await(ModelJudge::aboutVideo(factsAt(path), content, false, {}, asking()));
    Stopwatch::on = false;

    // The timing label counts the frames shown too.
    EXPECT_TRUE(Stopwatch::shared().report().contains(u"model: video, 2 frames"_s));
    EXPECT_TRUE(Stopwatch::shared().report().contains(u"model: fetching frames"_s));
    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->title, std::nullopt);
    EXPECT_EQ(judged->summary, u"Coloured bars."_s);
    EXPECT_EQ(judged->videoKind, VideoKind(VideoKind::screenRecording));
    EXPECT_EQ(judged->theme, std::nullopt);
    EXPECT_TRUE(judged->saw);
    const auto requests = server.completions();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(instructionsOf(requests[0]), ModelJudge::videos());
    EXPECT_EQ(tokensOf(requests[0]), 170);
    EXPECT_EQ(picturesIn(requests[0]), 2);
    // The times are given in whole seconds: 1.2 as 0:01 and 2.5 as 0:02. The frame at 65.0 isn't
    // mentioned, so the list matches the two pictures sent.
    EXPECT_TRUE(promptOf(requests[0]).endsWith(u"\nThe pictures are frames from 0:01, 0:02."_s))
        << promptOf(requests[0]).toStdString();
}

TEST_F(JudgeQuestions, ABlindVideoQuestionGoesOnWhatWasRead)
{
    const FileFacts facts = factsAt(folder.write(u"trip.mp4"_s, "not really a video"));
    // A good frame is of no use to a model that can't see, and there is no text or label to go on,
    // so the question ends without a request.
    FileContent nothing;
    nothing.goodFrames = {1.0};
    EXPECT_EQ(test::await(ModelJudge::aboutVideo(facts, nothing, true, {}, asking())), std::nullopt);
    EXPECT_TRUE(server.completions().isEmpty());

    FileContent labelled;
    // A single label is enough to make the question worth asking. It reaches the model as the
    // simpler program's guess, in place of frames.
    labelled.imageLabels = {u"beach"_s};
    server.script(Reply::answer({{u"summary"_s, u"A beach."_s},
                                 {u"title"_s, u"Beach walk"_s},
                                 {u"kind"_s, u"camera"_s},
                                 {u"theme"_s, u"travel"_s}}));
    const std::optional<Judgement> judged = test::await(ModelJudge::aboutVideo(facts, labelled, true, {}, asking()));
    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->title, u"Beach walk"_s);
    EXPECT_EQ(judged->theme, Theme(Theme::travel));
    EXPECT_FALSE(judged->saw);
    ASSERT_EQ(server.completions().size(), 1);
    EXPECT_EQ(picturesIn(server.completions()[0]), 0);
    EXPECT_TRUE(promptOf(server.completions()[0]).endsWith(u"\nA simpler program thinks it shows: beach."_s));
}

TEST_F(JudgeQuestions, ARecordingIsNamedByWhatIsSaid)
{
    const FileFacts facts = factsAt(folder.write(u"memo.m4a"_s, "x"));
    // Text alone doesn't count for a recording: without spoken pieces nothing is asked, and once
    // there are some, the file's own text still stays out of the prompt.
    FileContent silent;
    silent.text = u"Words of the file itself"_s;
    EXPECT_EQ(test::await(ModelJudge::aboutRecording(facts, silent, {}, asking())), std::nullopt);
    EXPECT_TRUE(server.completions().isEmpty());

    FileContent spoken = silent;
    spoken.spoken = {SpokenPiece{0, u"Let us plan the garden for spring"_s}};
    // The title is scripted in small letters and comes back with a capital first letter, the rest
    // unchanged.
    server.script(Reply::answer({{u"summary"_s, u"Garden plans."_s}, {u"title"_s, u"spring garden plan"_s}}));
    const std::optional<Judgement> judged = test::await(ModelJudge::aboutRecording(facts, spoken, {}, asking()));
    ASSERT_TRUE(judged);
    EXPECT_EQ(judged->title, u"Spring garden plan"_s);
    EXPECT_EQ(judged->category, std::nullopt);
    EXPECT_EQ(judged->heard, std::nullopt);
    ASSERT_EQ(server.completions().size(), 1);
    EXPECT_EQ(instructionsOf(server.completions()[0]), ModelJudge::recordings());
    EXPECT_EQ(tokensOf(server.completions()[0]), 110);
    EXPECT_FALSE(promptOf(server.completions()[0]).contains(u"Words of the file itself"_s));
}

// The pair a task gives; test::await needs a value that can be made empty.
QCoro::Task<std::optional<std::pair<FileCategory, bool>>> optional(QCoro::Task<std::pair<FileCategory, bool>> task)
{
    // The task is taken by value, so it lives in this coroutine's own frame until it has been
    // awaited.
    co_return co_await task;
}

std::pair<FileCategory, bool> awaited(QCoro::Task<std::pair<FileCategory, bool>> task)
{
    return *test::await(optional(std::move(task)));
}

// Worded so that the rules are certain it is an invoice. The cases below need that, as a second
// opinion is asked for only when certain rules differ from what was said.
const QString invoiceText = u"Invoice\nInvoice number: 42\nAmount due: 10.00"_s;

TEST_F(JudgeQuestions, TheSecondOpinionDecidesWhetherCertainRulesStand)
{
    const FileFacts facts = factsAt(folder.write(u"scan.pdf"_s, "x"));
    FileContent content;
    content.text = invoiceText;
    const auto verdictOf = [](const QString &kind) {
        return Reply::answer({{u"purpose"_s, u" To ask for payment. "_s}, {u"kind"_s, kind}});
    };
    // `said` is the opinion to be tested against the rules. The pair holds the kind that wins and
    // whether the matter is settled; false means the rules' kind is kept without being confirmed.
    const auto settle = [&](FileCategory said, double limit = 20) {
        return awaited(ModelJudge::settled(said, facts, content, asking(limit)));
    };

    // Agreement and unsure rules ask nothing.
    EXPECT_EQ(settle(FileCategory::invoice), std::pair(FileCategory(FileCategory::invoice), true));
    EXPECT_EQ(
        awaited(ModelJudge::settled(FileCategory::receipt, facts, withText(u"Plans for the weekend"_s), asking())),
        std::pair(FileCategory(FileCategory::receipt), true));
    EXPECT_TRUE(server.completions().isEmpty());

    // Said receipt, rules invoice, and the second opinion sides with the rules: invoice, settled.
    server.script(verdictOf(u"invoice"_s));
    EXPECT_EQ(settle(FileCategory::receipt), std::pair(FileCategory(FileCategory::invoice), true));
    ASSERT_EQ(server.completions().size(), 1);
    EXPECT_EQ(tokensOf(server.completions()[0]), 90);
    // The kind named as the other reader's is the one the rules found, invoice, and not the
    // receipt passed in.
    EXPECT_TRUE(
        promptOf(server.completions()[0])
            .endsWith(u"\nAnother reader thought this is invoice. Look again, carefully, at what it is for."_s));

    // The second opinion repeats the receipt, so it is two against the rules. Their invoice still
    // stands, but marked as unsettled.
    server.script(verdictOf(u"receipt"_s));
    EXPECT_EQ(settle(FileCategory::receipt), std::pair(FileCategory(FileCategory::invoice), false));

    // Held back for 3 seconds against a limit of 0.5, so no opinion arrives. The result is the
    // same as for a contrary one, and the health record counts the timeout.
    server.script(Reply::answer({{u"purpose"_s, u"x"_s}}, std::chrono::seconds(3)));
    EXPECT_EQ(settle(FileCategory::receipt, 0.5), std::pair(FileCategory(FileCategory::invoice), false));
    EXPECT_EQ(health.timeouts(), 1);
}

TEST_F(JudgeQuestions, AVerdictCarriesKindAndPurposeAlone)
{
    const FileFacts facts = factsAt(folder.write(u"notes.txt"_s, "x"));
    server.script(Reply::answer({{u"purpose"_s, u"\n Lecture notes. "_s}, {u"kind"_s, u"studyMaterial"_s}}));
    const std::optional<Judgement> judged =
        test::await(ModelJudge::verdict(facts, withText(u"Lecture 4"_s), std::nullopt, asking()));
    // Compared as a whole, so each field not set here has to keep its default: a title, date or
    // theme creeping into a verdict would fail the test.
    Judgement expected;
    expected.category = FileCategory::studyMaterial;
    expected.summary = u"Lecture notes."_s;
    EXPECT_EQ(judged, expected);
    // With nullopt for the other opinion, the line about another reader is left out.
    EXPECT_FALSE(promptOf(server.completions()[0]).contains(u"Another reader"_s));
}

TEST_F(JudgeQuestions, TheEntryPicksTheQuestionByTypeAndAsksOncePerKey)
{
    FileFacts untyped = factsAt(folder.write(u"README"_s, "x"));
    // Without a type there is no question to pick, so judge() gives nullopt and sends nothing,
    // even though there is text.
    untyped.type.reset();
    EXPECT_EQ(test::await(ModelJudge::judge(untyped, withText(u"Hello"_s), true, {}, asking())), std::nullopt);
    EXPECT_TRUE(server.completions().isEmpty());

    const FileFacts text = factsAt(folder.write(u"plan.txt"_s, "x"));
    const FileContent content = withText(u"Plans for the garden"_s);
    // With no name wanted, judge() asks the short question, purpose and kind alone, which the 90
    // tokens below confirm.
    server.script(Reply::answer({{u"purpose"_s, u"Garden plans."_s}, {u"kind"_s, u"otherDocument"_s}}));
    const std::optional<Judgement> kindOnly = test::await(ModelJudge::judge(text, content, false, {}, asking()));
    ASSERT_TRUE(kindOnly);
    EXPECT_EQ(kindOnly->category, FileCategory::document);
    EXPECT_EQ(tokensOf(server.completions().last()), 90);

    // Same file and text, but now a name is wanted. That makes another key, "name" instead of
    // "kind", so the answer just kept isn't used and the full five-field question goes out.
    server.script(Reply::answer({{u"purpose"_s, u"Garden plans."_s},
                                 {u"kind"_s, u"otherDocument"_s},
                                 {u"title"_s, u"Garden plans"_s},
                                 {u"date"_s, u""_s},
                                 {u"amount"_s, u""_s}}));
    const std::optional<Judgement> named = test::await(ModelJudge::judge(text, content, true, {}, asking()));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->title, u"Garden plans"_s);
    EXPECT_EQ(tokensOf(server.completions().last()), 180);

    // The same question again is answered from the book.
    EXPECT_EQ(test::await(ModelJudge::judge(text, content, true, {}, asking())), named);
    EXPECT_EQ(server.completions().size(), 2);
}

TEST_F(JudgeQuestions, AQuestionThatTimesOutGivesNoJudgementAndCountsAsTrouble)
{
    const FileFacts text = factsAt(folder.write(u"late.txt"_s, "x"));
    server.script(Reply::answer({{u"purpose"_s, u"x"_s}, {u"kind"_s, u"invoice"_s}}, std::chrono::seconds(3)));
    // The limit of 0.3 seconds runs out long before the reply is due. The caller gets nullopt and
    // no exception, and the one event shows in both counters below.
    EXPECT_EQ(test::await(ModelJudge::judge(text, withText(u"Late"_s), false, {}, asking(0.3))), std::nullopt);
    EXPECT_EQ(health.timeouts(), 1);
    EXPECT_EQ(health.trouble(), 1);
}

} // namespace
} // namespace pellam
