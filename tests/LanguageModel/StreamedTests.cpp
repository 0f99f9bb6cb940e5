// A streamed answer waited for by its watchdog, against a server of our own.
#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/Streamed.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/ScriptedModelServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace pellam {
namespace {

using test::ScriptedModelServer;
using Reply = ScriptedModelServer::Reply;

const GenerationSchema schema{u"AIAnswer"_s,
                              {{u"answer"_s, u"The answer."_s, GenerationSchema::Property::Type::text, {}, {}}}};
// Limits a stream that ends by itself never reaches, however busy the machine.
const Streamed::Limits roomy{test::patienceFor(), test::patienceFor(), 50ms};
// Short enough for a test that waits one out.
constexpr Streamed::Limits limits{1500ms, 800ms, 50ms};

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The fixture points the model at a scripted server and sends one fixed question through ask().
// Tests differ in the scripted reply, the limits and the caller's token, and read the clock
// afterwards to tell which limit ended the wait.
class Streaming : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString()))); }
    void TearDown() override { test::await(AppleIntelligence::setServer({})); }

    std::optional<QJsonObject> ask(Streamed::Limits chosen = roomy, CancelToken caller = {})
    {
        // Started before the request is made, so the elapsed time covers the whole wait and can be
        // compared with the limits.
        clock.start();
        return test::await(
            Streamed::answer(LanguageModelSession(u"Be brief."_s), u"Why?"_s, schema, 160, chosen, caller));
    }

    ScriptedModelServer server;
    QElapsedTimer clock;
};

TEST_F(Streaming, AFinishedStreamGivesItsLastSnapshot)
{
    // The pieces break inside a string and between keys, so the snapshots on the way are partial.
    // The result must be the last one, with ab joined and the list complete.
    server.script(Reply::stream({u"{\"answer\": \"a"_s, u"b\", "_s, u"\"files\": [1]}"_s}, 10ms));
    EXPECT_EQ(ask(), object(R"({"answer":"ab","files":[1]})"));
}

TEST_F(Streaming, ASilenceAfterAFirstSnapshotEndsAtTheStallLimit)
{
    server.script(Reply::stream({u"{\"answer\": \"a"_s}, {}, true));
    // The spy is in place before the question is asked, so a connection closed during the wait is
    // counted.
    QSignalSpy closed(&server, &ScriptedModelServer::abandonedOne);
    // The first-word limit is long and the stall limit short, so a time between the two shows that
    // the stall limit ended the wait.
    const Streamed::Limits stalling{roomy.firstWord, limits.stall, limits.poll};
    EXPECT_EQ(ask(stalling), object(R"({"answer":"a"})"));
    EXPECT_GE(clock.elapsed(), stalling.stall.count());
    EXPECT_LT(clock.elapsed(), stalling.firstWord.count());
    // QSignalSpy::wait only notices signals sent after it starts, so the count is checked first
    // for one that has already come.
    EXPECT_TRUE(closed.count() > 0 || closed.wait(test::patience()));
}

TEST_F(Streaming, NoFirstWordGivesNothingAtItsLimit)
{
    server.script(Reply::stream({}, {}, true));
    QSignalSpy closed(&server, &ScriptedModelServer::abandonedOne);
    // No snapshot arrived, so the result is nothing at all and not an empty object.
    EXPECT_EQ(ask(limits), std::nullopt);
    EXPECT_GE(clock.elapsed(), limits.firstWord.count());
    EXPECT_TRUE(closed.count() > 0 || closed.wait(test::patience()));
}

TEST_F(Streaming, AnErrorAtOnceGivesNothingWithinAPoll)
{
    server.script(Reply::error(500, u"broken"_s));
    // Limits far beyond the test's patience: only the end of the stream can end the wait.
    const auto beyond = 2 * test::patienceFor();
    EXPECT_EQ(ask({beyond, beyond, 150ms}), std::nullopt);
    EXPECT_LT(clock.elapsed(), test::patience());
}

TEST_F(Streaming, ACancelledCallerGetsThePartialAnswerAndTheStreamCloses)
{
    server.script(Reply::stream({u"{\"answer\": \"so far"_s}, {}, true));
    const CancelToken caller;
    // The lambda cancels its own copy of the token while ask() gets another, so this works because
    // copies share one state. Cancelling waits until the server has streamed its text, which gives
    // the partial answer a chance to arrive.
    QObject::connect(&server, &ScriptedModelServer::streamedAll, &server, [caller] { caller.cancel(); });
    QSignalSpy closed(&server, &ScriptedModelServer::abandonedOne);
    // Both limits are 60 seconds, so it is the cancelling that ends the wait. The answer so far is
    // still returned, not thrown away.
    EXPECT_EQ(ask({60s, 60s, 300ms}, caller), object(R"({"answer":"so far"})"));
    EXPECT_TRUE(closed.count() > 0 || closed.wait(test::patience()));
}

TEST_F(Streaming, TheRequestIsGreedyStreamedAndCarriesTheSchemaTwice)
{
    server.script(Reply::stream({u"{\"answer\": \"a\"}"_s}));
    // The answer is ignored, as this test is about the request it causes.
    ask();
    const auto requests = server.completions();
    ASSERT_EQ(requests.size(), 1);
    // The whole body is compared, so a key added to the request fails the test as surely as a
    // missing one. The schema appears as text at the end of the user's message and again as the
    // response format.
    const QJsonObject expected{
        {u"model"_s, u"scripted"_s},
        {u"stream"_s, true},
        {u"temperature"_s, 0},
        {u"top_k"_s, 1},
        {u"max_tokens"_s, 160},
        {u"messages"_s, QJsonArray{QJsonObject{{u"role"_s, u"system"_s}, {u"content"_s, u"Be brief."_s}},
                                   QJsonObject{{u"role"_s, u"user"_s},
                                               {u"content"_s, u"Why?\n\nAnswer with JSON that fits this schema:\n"_s +
                                                                  QString::fromUtf8(schema.jsonSchema())}}}},
        {u"response_format"_s, QJsonDocument::fromJson(schema.responseFormat()).object()},
    };
    EXPECT_EQ(requests[0].body, expected);
}

} // namespace
} // namespace pellam
