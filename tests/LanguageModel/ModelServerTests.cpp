// The model server's address, availability in words, and that no request ever leaves the loopback interface.
#include "LanguageModel/AnswerSchemas.h"
#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/LanguageModelError.h"
#include "LanguageModel/LanguageModelSession.h"
#include "Platform/ModelServer.h"
#include "Platform/SystemLanguageModel.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/ScopedVariable.h"
#include "Support/ScriptedModelServer.h"
#include "Support/TempFolder.h"

#include <QJsonArray>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using Status = AppleIntelligence::Status;
using test::ScriptedModelServer;

namespace {

// The server runs in each test, but nothing is sent to it until a test hands its address to set().
// Tests can therefore also show that no request was made.
class ModelServers : public testing::Test
{
protected:
    void TearDown() override { test::await(AppleIntelligence::setServer(QString())); }

    bool set(const QString &address) { return test::await(AppleIntelligence::setServer(address)); }

    // One answer of a one-field record from the session, or the error kind it threw.
    std::variant<QJsonObject, LanguageModelError::Kind> ask()
    {
        // The result is either the answer or the error kind. A test that reads the wrong one with
        // std::get gets an exception and fails, so no separate check is needed.
        const GenerationSchema &schema = AIRecording::generationSchema();
        try {
            return test::await(LanguageModelSession(u"Be brief."_s).respond(u"What?"_s, schema, {}));
        } catch (const LanguageModelError &error) {
            return error.kind();
        }
    }

    ScriptedModelServer server;
};

} // namespace

TEST(ModelServerAddress, OnlyLoopbackAddressesAreTaken)
{
    // An empty taken means the address must be refused; otherwise it is the exact form the address
    // must be brought into.
    struct Case
    {
        QString typed;
        std::optional<QString> taken;
    };
    const QList<Case> cases{
        {u"127.0.0.1:8080"_s, u"http://127.0.0.1:8080"_s},
        {u"http://localhost:11434/v1/"_s, std::nullopt}, // checked below: localhost may be ::1 or 127.0.0.1
        {u"http://[::1]:8080"_s, u"http://[::1]:8080"_s},
        {u"http://127.0.0.2:9000/llm"_s, u"http://127.0.0.2:9000/llm"_s},
        {u"http://192.168.1.20:8080"_s, std::nullopt},
        {u"http://10.0.0.1"_s, std::nullopt},
        {u"http://0.0.0.0:8080"_s, std::nullopt},
        {u"http://[::]:8080"_s, std::nullopt},
        {u"https://127.0.0.1:8080"_s, std::nullopt},
        {u"ftp://127.0.0.1"_s, std::nullopt},
        {u"http://user@127.0.0.1:8080"_s, std::nullopt},
        {u"http://[::ffff:8.8.8.8]:80"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const Case &each : cases) {
        const std::optional<QUrl> taken = ModelServer::loopback(each.typed);
        if (each.typed.contains(u"localhost"_s)) {
            ASSERT_TRUE(taken) << "localhost";
            // QHostAddress reads only numeric addresses, so this also shows that the name was
            // replaced by an address and is not looked up again for later requests.
            EXPECT_TRUE(QHostAddress(taken->host()).isLoopback());
            EXPECT_EQ(taken->path(), QString()) << "the API's own /v1 is dropped";
            continue;
        }
        // Both sides are optionals, so a refused address equals only an expected refusal and never
        // an empty text.
        EXPECT_EQ(taken ? std::optional(taken->toString()) : std::nullopt, each.taken) << each.typed.toStdString();
    }
}

TEST(ModelServerAddress, AnUncheckedAddressIsNeverUsed)
{
    // This skips the check of loopback() on purpose: use() has to turn down a foreign address by
    // itself.
    ModelServer::use(QUrl(u"http://93.184.216.34"_s));
    EXPECT_FALSE(ModelServer::address());
}

TEST_F(ModelServers, TheModelIsOffUntilAServerIsSetUp)
{
    EXPECT_EQ(AppleIntelligence::status(), Status::notEnabled);
    EXPECT_EQ(AppleIntelligence::whyNot(), u"no local model server is set up"_s);
    EXPECT_FALSE(AppleIntelligence::canSee());
    // The error is raised before anything is sent, as the empty request list below shows, although
    // the server is running.
    EXPECT_EQ(std::get<LanguageModelError::Kind>(ask()), LanguageModelError::Kind::unavailable);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ModelServers, ARefusedAddressLeavesTheModelOff)
{
    EXPECT_FALSE(set(u"http://192.168.1.20:8080"_s));
    // A refused address is not kept, so the status is notEnabled, as if none had been given, and
    // not unavailable.
    EXPECT_EQ(AppleIntelligence::status(), Status::notEnabled);
    EXPECT_EQ(AppleIntelligence::whyNot(), u"no local model server is set up"_s);
    EXPECT_FALSE(ModelServer::address());
}

TEST_F(ModelServers, AServerThatAnswersMakesTheModelReady)
{
    // The model's name is set before the address because set() already asks the server for its
    // state.
    server.setModel(u"tiny-7b"_s);
    ASSERT_TRUE(set(server.url().toString()));
    EXPECT_EQ(AppleIntelligence::status(), Status::ready);
    EXPECT_TRUE(AppleIntelligence::whyNot().isEmpty());
    EXPECT_FALSE(AppleIntelligence::canSee());
    EXPECT_EQ(AppleIntelligence::whyNoPictures(), u"the model can't take pictures"_s);
    EXPECT_EQ(SystemLanguageModel::current().model, u"tiny-7b"_s);

    // The change on the server is seen only after a refresh; until then canSee() gives the state
    // read last.
    server.setVision(true);
    test::await(AppleIntelligence::refresh());
    EXPECT_TRUE(AppleIntelligence::canSee());
    EXPECT_TRUE(AppleIntelligence::whyNoPictures().isEmpty());
}

TEST_F(ModelServers, TheAddressComesFromThePreferences)
{
    // The folder is declared before the preferences, so it is removed only after the object using
    // its file is gone.
    const test::TempFolder folder;
    UserDefaults defaults(folder.filePath(u"Quillory.conf"_s));
    // With no address stored the call still succeeds and leaves the model off; only an address
    // that is refused makes it false.
    EXPECT_TRUE(test::await(AppleIntelligence::setServer(defaults)));
    EXPECT_EQ(AppleIntelligence::status(), Status::notEnabled);
    defaults.set(QString::fromLatin1(AppleIntelligence::serverKey), server.url().toString());
    EXPECT_TRUE(test::await(AppleIntelligence::setServer(defaults)));
    EXPECT_EQ(AppleIntelligence::status(), Status::ready);
}

TEST_F(ModelServers, ALoadingOrSilentServerSaysWhy)
{
    server.setLoading(true);
    ASSERT_TRUE(set(server.url().toString()));
    // A server that is still loading has answered, so it counts as preparing and not as
    // unavailable.
    EXPECT_EQ(AppleIntelligence::status(), Status::preparing);

    const QUrl gone = [] {
        ScriptedModelServer closed;
        return closed.url();
    }();
    // The address is a loopback one and so is accepted, though nothing listens on its port any
    // more.
    ASSERT_TRUE(set(gone.toString()));
    EXPECT_EQ(AppleIntelligence::status(), Status::unavailable);
    EXPECT_EQ(AppleIntelligence::whyNot(), u"the server does not answer"_s);
    EXPECT_EQ(std::get<LanguageModelError::Kind>(ask()), LanguageModelError::Kind::unavailable);
}

TEST(ModelStatus, ExplainsEachCaseInOneSentence)
{
    EXPECT_EQ(Status(Status::ready).explanation(),
              u"The local language model is naming your files on this computer."_s);
    // The texts use the curly apostrophe U+2019; a straight one would not match here or below.
    EXPECT_EQ(Status(Status::unavailable).explanation(),
              u"The local language model isn\u2019t available right now, so Quillory uses basic rules."_s);
    EXPECT_TRUE(Status(Status::notSupported).explanation().contains(u"can\u2019t"_s));
    EXPECT_TRUE(Status(Status::preparing).explanation().contains(u"hasn\u2019t"_s));
    // Only a server not set up and a model still being prepared count as fixable in the settings.
    const QList<std::pair<Status, bool>> fixable{{Status::ready, false},
                                                 {Status::notEnabled, true},
                                                 {Status::notSupported, false},
                                                 {Status::preparing, true},
                                                 {Status::unavailable, false}};
    for (const auto &[status, canFix] : fixable)
        EXPECT_EQ(status.canBeFixedInSettings(), canFix) << int(status);
}

TEST(ModelStatus, TimeOutsStartAtZero)
{
    EXPECT_EQ(AppleIntelligence::timeouts(), 0);
    EXPECT_EQ(AppleIntelligence::lane().free(), 2);
}

// A proxy set in the environment or for the application, and a redirect, are the ways a request could go elsewhere
// than the server that was checked: none of them is taken. (The second server stands for any other host.)
TEST_F(ModelServers, NoRequestLeavesTheLoopbackInterface)
{
    // The proxy is a scripted server that records whatever reaches it. It too is on loopback, so
    // checking peer addresses would not reveal a detour; its empty request list does.
    ScriptedModelServer proxy;
    const QByteArray proxyUrl = proxy.url().toString().toUtf8();
    const test::ScopedVariable http("http_proxy", proxyUrl);
    const test::ScopedVariable upper("HTTP_PROXY", proxyUrl);
    const test::ScopedVariable all("all_proxy", proxyUrl);
    // With no_proxy unset, no list of exceptions can keep a request away from the proxy and so
    // hide that the proxy settings were followed.
    const test::ScopedVariable none("no_proxy", std::nullopt);
    // This and the application proxy hold for the whole process, so both are undone further down.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy.url().port()));

    // The address is set only now, so the status requests are made under the proxy settings as
    // well.
    ASSERT_TRUE(set(server.url().toString()));
    server.script(ScriptedModelServer::Reply::answer({{u"summary"_s, u""_s}, {u"title"_s, u"Rent"_s}}));
    EXPECT_EQ(std::get<QJsonObject>(ask()).value(u"title"_s).toString(), u"Rent"_s);

    // The redirect points at the proxy server, so following it would leave a request there. It has
    // to end as an error instead.
    server.script(ScriptedModelServer::Reply::redirect(proxyUrl + "/v1/chat/completions"));
    EXPECT_EQ(std::get<LanguageModelError::Kind>(ask()), LanguageModelError::Kind::unavailable);

    // Undone before the checks, since a failed ASSERT would leave the test at once.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    EXPECT_TRUE(proxy.requests().isEmpty());
    ASSERT_FALSE(server.requests().isEmpty());
    for (const ScriptedModelServer::Request &request : server.requests()) {
        EXPECT_TRUE(request.peer.isLoopback());
        // The headers are put in lower case first, so a proxy header is found however it is
        // written.
        EXPECT_FALSE(request.headers.toLower().contains("proxy")) << request.headers.toStdString();
    }
    // One completion was answered and one redirected; neither was sent a second time.
    EXPECT_EQ(server.completions().size(), 2) << "the redirect was not followed";
}

TEST_F(ModelServers, PrewarmingAsksOnlyAReadyServer)
{
    // No server is set up at this point, so nothing may be sent, and the call must still end
    // normally.
    test::await(AppleIntelligence::prewarm(u"Name documents."_s));
    server.setLoading(true);
    ASSERT_TRUE(set(server.url().toString()));
    test::await(AppleIntelligence::prewarm(u"Name documents."_s));
    server.setLoading(false);
    // Without this refresh the status would stay at preparing and the next call would send nothing
    // either.
    test::await(AppleIntelligence::refresh());
    // Awaited, so no request is still on its way when the server goes.
    test::await(AppleIntelligence::prewarm(u"Name documents."_s));
    // Of the three calls only the last met a ready server.
    ASSERT_EQ(server.completions().size(), 1);
    const QJsonObject body = server.completions().first().body;
    // One token is the least that can be asked for; the answer is not used, the model only has to
    // read the instructions.
    EXPECT_EQ(body.value(u"max_tokens"_s).toInt(), 1);
    EXPECT_EQ(body.value(u"messages"_s).toArray().first().toObject().value(u"content"_s).toString(),
              u"Name documents."_s);
}

namespace {

// A server on 127.0.0.1 that reads each request and then either never answers or answers with chunks of text that
// never end, the next chunk sent as soon as the last one is written: JSON of status 200 or 500, or a stream of
// events (200) whose last event never ends. It counts what it wrote.
class MisbehavingServer
{
public:
    enum class Way { silent, endless, endlessError, endlessStream };

    explicit MisbehavingServer(Way way)
    {
        // No port is given, so the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, way] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, way] {
                // The blank line ends the request's headers; the reply starts only then. A silent
                // server returns here each time and so never writes.
                if (way == Way::silent || !socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write(way == Way::endlessError ? "HTTP/1.1 500 Internal Server Error\r\n"
                                                       : "HTTP/1.1 200 OK\r\n");
                socket->write(way == Way::endlessStream ? "Content-Type: text/event-stream\r\n"
                                                        : "Content-Type: application/json\r\n");
                // A chunked reply has no Content-Length, so the client can't refuse it by its
                // announced size and has to count what arrives.
                socket->write("Transfer-Encoding: chunked\r\n\r\n");
                // Chunk sizes are hexadecimal. E is 14 bytes: one whole event of 10 and the 4
                // letters of a second one that is never finished. The JSON form is a single
                // opening bracket.
                socket->write(way == Way::endlessStream ? "E\r\ndata: {}\n\ndata\r\n" : "1\r\n[\r\n");
            });
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket](qint64 written) {
                // Counts the bytes written to the socket, headers and chunk sizes included, which
                // may be more than the client has read.
                m_sent += written;
                // The next chunk waits until the last has left the buffer, so memory does not grow
                // if the client reads slowly. Each chunk is 0x10000, or 65536, spaces: in JSON
                // they may go on for ever after the bracket, and in a stream they lengthen the
                // unfinished line.
                if (socket->bytesToWrite() == 0)
                    socket->write("10000\r\n" + QByteArray(0x10000, ' ') + "\r\n");
            });
        });
    }

    QString url() const { return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()); }
    qint64 sent() const { return m_sent; }

private:
    QTcpServer m_server;
    qint64 m_sent = 0;
};

std::optional<ModelServer::Failure::Kind> failureOf(QCoro::Task<QJsonDocument> request)
{
    // Only a ModelServer::Failure is turned into its kind. nullopt means the request ended
    // normally, and another exception reaches the test.
    try {
        test::await(std::move(request));
    } catch (const ModelServer::Failure &failure) {
        return failure.kind();
    }
    return std::nullopt;
}

// A stream to the chat completions as a request like the others; `events` counts the events it handed on.
QCoro::Task<QJsonDocument> streamed(qsizetype *events = nullptr,
                                    std::chrono::milliseconds silence = ModelServer::silenceLimit)
{
    co_await ModelServer::stream(
        u"/v1/chat/completions"_s, "{}",
        [events](const QByteArray &) {
            // The counter is optional; a test that cares only how the stream ends passes none.
            if (events)
                ++*events;
        },
        {}, silence);
    // The empty document only gives streams the same type as get and post, so failureOf() can take
    // all three.
    co_return QJsonDocument();
}

} // namespace

// An endless reply is given up on once it passes the largest answer (32 MiB), whatever its status or form.
TEST_F(ModelServers, AnEndlessReplyIsCutOff)
{
    using Way = MisbehavingServer::Way;
    // 32 MiB is 33,554,432 bytes, the payload of 512 chunks from the server above.
    constexpr qint64 largest = 32 * 1024 * 1024;
    // Each request is wrapped in a function because a task starts as soon as it is made; it must
    // not start before its own server is in use.
    const std::pair<const char *, std::pair<Way, std::function<QCoro::Task<QJsonDocument>()>>> cases[] = {
        {"GET", {Way::endless, [] { return ModelServer::get(u"/v1/models"_s); }}},
        {"POST", {Way::endless, [] { return ModelServer::post(u"/v1/chat/completions"_s, "{}"); }}},
        {"GET of an error", {Way::endlessError, [] { return ModelServer::get(u"/v1/models"_s); }}},
        // Only the largest reply may end these, not their silence on a busy machine.
        {"stream of an error", {Way::endlessError, [] { return streamed(nullptr, std::chrono::hours(1)); }}},
        {"stream", {Way::endlessStream, [] { return streamed(nullptr, std::chrono::hours(1)); }}},
    };
    for (const auto &[name, c] : cases) {
        SCOPED_TRACE(name);
        const MisbehavingServer endless(c.first);
        // Set directly and not through setServer, which would first ask this server for its status
        // and meet the endless reply there.
        ModelServer::use(ModelServer::loopback(endless.url()));
        // Passing the size limit is reported as badReply even when the status is 500, so the limit
        // holds for the body of an error as well.
        EXPECT_EQ(failureOf(c.second()), ModelServer::Failure::Kind::badReply);
        // Shows that the client did not give up early: more than the largest answer was written
        // before the end.
        EXPECT_GT(endless.sent(), largest);
    }
}

// A stream whose server sends nothing, before its reply or after a part of it, is ended once the silence passes its
// limit.
TEST_F(ModelServers, ASilentStreamIsEnded)
{
    const MisbehavingServer silent(MisbehavingServer::Way::silent);
    // This server begins its reply and then stalls, while the other one never begins. The loop
    // runs the same check on both.
    server.script(ScriptedModelServer::Reply::stream({}, {}, true));
    QSignalSpy abandoned(&server, &ScriptedModelServer::abandonedOne);
    for (const QString &address : {silent.url(), server.url().toString()}) {
        SCOPED_TRACE(address.toStdString());
        ModelServer::use(ModelServer::loopback(address));
        // Silence ends as noAnswer, which keeps it apart from the badReply of a reply that is too
        // large.
        EXPECT_EQ(failureOf(streamed(nullptr, std::chrono::milliseconds(100))), ModelServer::Failure::Kind::noAnswer);
    }
    // Ending the stream must also close the connection. The server may have noticed already, so
    // the count comes before the wait.
    EXPECT_TRUE(abandoned.size() > 0 || abandoned.wait(test::patience()));
}

// A server that takes a request and never answers holds it no longer than its limit.
TEST_F(ModelServers, ASilentServerIsGivenUpOn)
{
    const MisbehavingServer silent(MisbehavingServer::Way::silent);
    ModelServer::use(ModelServer::loopback(silent.url()));
    // The 100 ms are passed in to keep the test short. Both get and post are tried, as each takes
    // its own limit.
    EXPECT_EQ(failureOf(ModelServer::get(u"/v1/models"_s, {}, std::chrono::milliseconds(100))),
              ModelServer::Failure::Kind::noAnswer);
    EXPECT_EQ(failureOf(ModelServer::post(u"/v1/chat/completions"_s, "{}", {}, std::chrono::milliseconds(100))),
              ModelServer::Failure::Kind::noAnswer);
}

// The status refresh asks with the short limit for status questions, so a silent server can't hold it for ever.
TEST_F(ModelServers, ASilentServerDoesNotHoldTheStatusRefresh)
{
    const MisbehavingServer silent(MisbehavingServer::Way::silent);
    // No limit is passed here, so the refresh has to bring its own. The call is true because the
    // address was accepted, and the missing answer shows only in the status.
    ASSERT_TRUE(set(silent.url()));
    EXPECT_EQ(AppleIntelligence::status(), Status::unavailable);
    EXPECT_EQ(AppleIntelligence::whyNot(), u"the server does not answer"_s);
}
