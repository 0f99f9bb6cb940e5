// Asking the model through the scripted server: typed answers, the one retry, time limits, health and the gate.
#include "Foundation/PellamError.h"
#include "LanguageModel/AnswerSchemas.h"
#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/LanguageModelError.h"
#include "LanguageModel/ModelJudge.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/ScriptedModelServer.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using namespace std::chrono_literals;
using Reply = test::ScriptedModelServer::Reply;
using Kind = LanguageModelError::Kind;

namespace {

// Holds both fields that the answer needs; without the title the reply is rejected.
const QJsonObject rentAnswer{{u"summary"_s, u"Two people talk about the rent."_s}, {u"title"_s, u"Rent talk"_s}};

// Each test gets its own server, lane and health record, so counts start at zero. The server
// address is a static setting that outlives the fixture, so TearDown replaces it while the server
// member still exists.
class Asking : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString()))); }
    void TearDown() override { test::await(AppleIntelligence::setServer(QString())); }

    // A question about a recording; the prompt names the room it was given, and each room asked is noted.
    QCoro::Task<AIRecording> question(QString name = u"q"_s, QList<QImage> images = {})
    {
        // The prompt is built by a callback because a retry needs it again with a smaller room.
        // The name is captured by value, as the callback can run after question() has returned.
        return ModelJudge::ask<AIRecording>(
            u"Name recordings."_s,
            [this, name](int room) {
                // One entry is added for each attempt, so two entries mean a first try and its
                // retry.
                rooms.append(room);
                built.append(name);
                return u"%1 room %2"_s.arg(name).arg(room);
            },
            std::move(images), 110, limits);
    }

    // The error kind a question ends in; timedOut for PellamError::timedOut.
    std::optional<Kind> failure()
    {
        // An answer and a time-out both give nullopt; only the timedOut flag tells them apart, and
        // it stays set once it has been raised.
        try {
            test::await(question());
            return std::nullopt;
        } catch (const LanguageModelError &error) {
            return error.kind();
        } catch (const PellamError &error) {
            EXPECT_EQ(error.kind(), PellamError::Kind::timedOut);
            timedOut = true;
            return std::nullopt;
        }
    }

    QJsonObject sent(int index) const { return server.completions().at(index).body; }
    QString promptSent(int index) const
    {
        // Message 0 holds the instructions and message 1 the prompt. The prompt is a plain string
        // without pictures and a list of parts with them, the text being the first part.
        const QJsonValue content = sent(index).value(u"messages"_s).toArray().at(1).toObject().value(u"content"_s);
        return content.isString() ? content.toString()
                                  : content.toArray().first().toObject().value(u"text"_s).toString();
    }

    test::ScriptedModelServer server;
    // The limits below keep pointers to the lane and the health record, so both are declared
    // before them.
    Lane lane{2};
    ModelHealth health;
    // Room for a busy machine: only the test of the time limit shortens it.
    ModelJudge::Asking limits{&lane, &health, test::patience() / 1000.0, 0.1};
    QList<int> rooms;
    QStringList built; // the questions, in the order they were let through the gate
    bool timedOut = false;
};

} // namespace

TEST_F(Asking, ATypedQuestionGetsItsAnswerOnce)
{
    server.script(Reply::answer(rentAnswer));
    const AIRecording answer = test::await(question());
    EXPECT_EQ(answer.title, u"Rent talk"_s);
    EXPECT_EQ(rooms, QList<int>{5200});
    EXPECT_EQ(health.trouble(), 0);

    const QJsonObject body = sent(0);
    EXPECT_EQ(body.value(u"messages"_s).toArray().at(0).toObject().value(u"content"_s).toString(),
              u"Name recordings."_s);
    // ask() adds the answer format after the prompt the callback built, with a blank line between.
    EXPECT_TRUE(promptSent(0).startsWith(u"q room 5200\n\nAnswer with JSON"_s));
    EXPECT_TRUE(promptSent(0).contains(u"What is talked about, in 2 to 7 words."_s));
    // With top_k 1 only the likeliest token can be chosen, so a seed or temperature would have no
    // use.
    EXPECT_EQ(body.value(u"top_k"_s).toInt(), 1) << "greedy";
    EXPECT_FALSE(body.contains(u"seed"_s));
    EXPECT_FALSE(body.contains(u"temperature"_s));
    EXPECT_EQ(body.value(u"max_tokens"_s).toInt(), 110);
    const QJsonObject format = body.value(u"response_format"_s).toObject();
    EXPECT_EQ(format.value(u"type"_s).toString(), u"json_schema"_s);
    EXPECT_EQ(format.value(u"json_schema"_s).toObject().value(u"name"_s).toString(), u"AIRecording"_s);
}

TEST_F(Asking, AContextOverflowIsRetriedOnceWithLessRoom)
{
    // Scripted replies are used in order: the first try gets the overflow, the retry gets the
    // answer.
    server.script(Reply::contextOverflow());
    server.script(Reply::answer(rentAnswer));
    EXPECT_EQ(test::await(question()).title, u"Rent talk"_s);
    EXPECT_EQ(rooms, (QList<int>{5200, 1800}));
    // After an overflow only the room changes, from 5200 to 1800; the retry stays greedy.
    EXPECT_EQ(sent(1).value(u"top_k"_s).toInt(), 1);

    // Both attempts overflow now, and the error reaches the caller instead of a third try.
    rooms.clear();
    server.script(Reply::contextOverflow());
    server.script(Reply::contextOverflow());
    EXPECT_EQ(failure(), Kind::exceededContextWindowSize);
    EXPECT_EQ(rooms, (QList<int>{5200, 1800}));
    EXPECT_EQ(health.trouble(), 0) << "an overflow lies with the question";
}

TEST_F(Asking, OtherErrorsAreRetriedWithRoom3000AndSeed7)
{
    server.script(Reply::refusal(u"I can't help with that."_s));
    server.script(Reply::answer(rentAnswer));
    EXPECT_EQ(test::await(question()).title, u"Rent talk"_s);
    EXPECT_EQ(rooms, (QList<int>{5200, 3000}));
    // A greedy retry would tend to repeat the same reply, so this one samples among 30 tokens,
    // with a fixed seed that keeps it repeatable.
    EXPECT_EQ(sent(1).value(u"seed"_s).toInt(), 7);
    EXPECT_EQ(sent(1).value(u"top_k"_s).toInt(), 30);

    // Two broken replies are needed, since the retry would hide a single one: the first is JSON
    // cut off inside a string, the second no JSON at all.
    server.script(Reply::content(u"{\"summary\": \"cut sh"_s));
    server.script(Reply::content(u"not json at all"_s));
    EXPECT_EQ(failure(), Kind::decodingFailure);
    EXPECT_EQ(health.trouble(), 0) << "a broken answer lies with the question";
}

TEST_F(Asking, AnswersThatBreakTheSchemaFailAndCountAgainstTheModel)
{
    // This is valid JSON with a required field absent, so it ends as contentParsing and not as
    // decodingFailure.
    const QJsonObject noTitle{{u"summary"_s, u"Talk"_s}};
    server.script(Reply::answer(noTitle));
    server.script(Reply::answer(noTitle));
    EXPECT_EQ(failure(), Kind::contentParsing);
    // Two bad replies give one mark: health is counted per question, not per attempt.
    EXPECT_EQ(health.trouble(), 1);
}

TEST_F(Asking, ASlowAnswerTimesOutAndItsRequestIsAborted)
{
    // The reply comes after 10 s, far beyond a limit built on a base of half a second.
    server.setDefault(Reply::answer(rentAnswer, 10s));
    limits.base = 0.5;
    // The spy exists before the question is asked, so an early signal is not missed.
    QSignalSpy abandoned(&server, &test::ScriptedModelServer::abandonedOne);
    EXPECT_EQ(failure(), std::nullopt);
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(rooms, QList<int>{5200}) << "no retry after a time-out";
    EXPECT_EQ(health.timeouts(), 1);
    EXPECT_TRUE(health.answering());
    // The server may notice the closed connection before or after failure() returns. wait() sees
    // only new signals, so the count is looked at first.
    ASSERT_TRUE(abandoned.count() == 1 || abandoned.wait(test::patience()));
    // A question that times out gives its place in the lane back.
    EXPECT_EQ(lane.free(), 2);

    EXPECT_EQ(failure(), std::nullopt);
    EXPECT_FALSE(health.answering()) << "two time-outs in a row rest the model";
    EXPECT_EQ(health.trouble(), 2);
}

TEST_F(Asking, RepeatedServiceFaultsRestTheModel)
{
    // A default reply answers every request without a script, so tries and retries all meet the
    // same fault.
    server.setDefault(Reply::error(500, u"model crashed"_s));
    EXPECT_EQ(failure(), Kind::unavailable);
    EXPECT_EQ(failure(), Kind::unavailable);
    EXPECT_TRUE(health.answering());
    EXPECT_EQ(server.completions().size(), 4) << "each question made one retry";
    // The third failed question reaches the limit of three failures in a row; the six requests
    // behind them count as three.
    EXPECT_EQ(failure(), Kind::unavailable);
    EXPECT_FALSE(health.answering());

    // A resting record does not stop ask() itself: this question still goes out, and its answer
    // clears the rest.
    server.setDefault(Reply::answer(rentAnswer));
    EXPECT_EQ(failure(), std::nullopt);
    EXPECT_TRUE(health.answering()) << "an answer ends the rest";
}

TEST_F(Asking, TheGateLetsTwoQuestionsThroughAtOnceInOrder)
{
    server.setDefault(Reply::answer(rentAnswer, 150ms));
    // The lambda is a named variable because its coroutine reads the captured pointer through it,
    // and so it must live until the await below is done.
    const auto all = [this]() -> QCoro::Task<QStringList> {
        // The tasks start as they are made, so all five questions are asked before the first is
        // awaited.
        std::vector<QCoro::Task<AIRecording>> asked;
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
            asked.push_back(question(name));
        QStringList titles;
        for (QCoro::Task<AIRecording> &task : asked)
            titles.append((co_await task).title);
        co_return titles;
    };
    EXPECT_EQ(test::await(all()).size(), 5);
    // The 150 ms delay keeps requests open long enough to overlap, and the two places of the lane
    // cap them at two.
    EXPECT_EQ(server.mostAtOnce(), 2);
    // The prompt is built only after admission, so this list shows the order in which the gate let
    // the questions through.
    EXPECT_EQ(built, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
}

TEST_F(Asking, PicturesGoOnlyToAModelThatTakesThem)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    server.script(Reply::answer(rentAnswer));
    test::await(question(u"p"_s, {picture}));
    // The picture is left out without an error, and the content stays a plain string.
    EXPECT_TRUE(sent(0).value(u"messages"_s).toArray().at(1).toObject().value(u"content"_s).isString());

    server.setVision(true);
    // Whether the model takes pictures is learned from the server at a refresh, not at each
    // question.
    test::await(AppleIntelligence::refresh());
    server.script(Reply::answer(rentAnswer));
    test::await(question(u"p"_s, {picture, picture}));
    const QJsonArray parts = sent(1).value(u"messages"_s).toArray().at(1).toObject().value(u"content"_s).toArray();
    // One part for the text and one for each of the two pictures.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts.at(1)
                    .toObject()
                    .value(u"image_url"_s)
                    .toObject()
                    .value(u"url"_s)
                    .toString()
                    .startsWith(u"data:image/png;base64,"_s));

    // These are the default limits, not those of the fixture: 20 at 0 and 50 at 5, a rise of 30.
    EXPECT_EQ(ModelJudge::Asking{}.limit(0), 20);
    EXPECT_EQ(ModelJudge::Asking{}.limit(5), 50);
}

TEST(ServiceFaults, OnlyTheModelServicesOwnErrorsCount)
{
    // The error is taken by its own type, so the exception pointer holds the full object and
    // serviceFault can tell the types apart.
    const auto fault = [](auto error) { return ModelJudge::serviceFault(std::make_exception_ptr(error)); };
    // These kinds lie with the question or its answer, so they must not bring the model closer to
    // a rest.
    for (const Kind kind : {Kind::exceededContextWindowSize, Kind::guardrailViolation, Kind::unsupportedGuide,
                            Kind::unsupportedLanguageOrLocale, Kind::decodingFailure, Kind::refusal})
        EXPECT_FALSE(fault(LanguageModelError(kind, {}))) << int(kind);
    for (const Kind kind : {Kind::rateLimited, Kind::unavailable, Kind::contentParsing})
        EXPECT_TRUE(fault(LanguageModelError(kind, {}))) << int(kind);
    // An error that is no LanguageModelError counts against the model too.
    EXPECT_TRUE(fault(std::runtime_error("other")));
}
