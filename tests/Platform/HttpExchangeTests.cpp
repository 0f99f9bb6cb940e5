/*
 * Runs HttpExchange against a loopback server that sends prepared bytes unchanged, so a case
 * decides both how a reply is framed and where it is split. The helper exchange() posts a small
 * body, gathers what bodyData delivers and returns it with the end state and the status. Client
 * and server share one thread: both advance while QSignalSpy::wait runs the event loop. The
 * remaining tests read back the request the server recorded and connect to a port nobody listens
 * on.
 */
#include "Platform/HttpExchange.h"

#include "Support/Patience.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Answers the first request with `reply` as it is, in the pieces given, then closes.
class RawServer
{
public:
    // The handlers keep a pointer to this object, so it must outlive the exchange. The pieces are
    // captured by value and need not.
    explicit RawServer(QList<QByteArray> pieces)
    {
        // With no port named, the system picks a free one, which url() then reads back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, pieces] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pieces] {
                m_request += socket->readAll();
                // A request may arrive in several reads; nothing is answered until the blank line
                // that ends its headers is in.
                if (!m_request.contains("\r\n\r\n"))
                    return;
                for (const QByteArray &piece : pieces) {
                    socket->write(piece);
                    // Pushes each piece out by itself, so that the client can meet the splits a
                    // case describes.
                    socket->flush();
                }
                // Closes once the pending bytes are written. This close is what ends a reply
                // without a length, and with no pieces at all it is the whole answer.
                socket->disconnectFromHost();
            });
        });
    }

    QUrl url(const QString &path) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path));
    }
    const QByteArray &request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_request;
};

struct Exchanged
{
    HttpExchange::End end;
    int status;
    QByteArray body;
};

// The default of 1024 bytes is what the overlong cases exceed: a stated length of 5000, a chunk of
// FFFFFF (16'777'215) bytes, and 2000 bytes with no length.
Exchanged exchange(const RawServer &server, qint64 largest = 1024)
{
    HttpExchange exchange("POST", server.url(u"/v1/chat"_s), "{}", "application/json", largest);
    QByteArray body;
    QObject::connect(&exchange, &HttpExchange::bodyData, [&body](const QByteArray &piece) { body += piece; });
    QSignalSpy ended(&exchange, &HttpExchange::ended);
    exchange.start();
    // The wait counts only a signal that comes after it has begun, so the end has to arrive
    // through the event loop and not from within start().
    EXPECT_TRUE(ended.wait(test::patience()));
    EXPECT_EQ(ended.size(), 1);
    return {exchange.end(), exchange.status(), body};
}

} // namespace

// Every form of reply a local server sends, whole, in pieces, or broken.
TEST(HttpExchange, ReadsEachFormOfReplyAndRefusesBrokenOnes)
{
    using End = HttpExchange::End;
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const struct
    {
        const char *name;
        // The splits fall at awkward places: “Content-Le” breaks a header name, and “\r\n\r”
        // followed by “\n” breaks the blank line before the body.
        QList<QByteArray> pieces;
        // A failed exchange still reports what it had: the reply cut short after 5 of 50 bytes
        // keeps status 200 and “hello”. The status is 0 when no status line could be read.
        Exchanged expected;
    } cases[] = {
        {"sized", {ok + "Content-Length: 5\r\n\r\nhello"}, {End::complete, 200, "hello"}},
        {"sized, more sent than said", {ok + "Content-Length: 2\r\n\r\nhello"}, {End::complete, 200, "he"}},
        {"sized, in pieces", {ok + "Content-Le", "ngth: 5\r\n\r", "\nhel", "lo"}, {End::complete, 200, "hello"}},
        {"until the close",
         {ok + "Content-Type: text/event-stream\r\n\r\ndata: 1\n\n"},
         {End::complete, 200, "data: 1\n\n"}},
        {"chunked, with an extension and trailers",
         {ok + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\n", "2\r\nlo\r\n0\r\nX-Trailer: 1\r\n\r\n"},
         {End::complete, 200, "hello"}},
        {"an interim reply first",
         {"HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nhi"},
         {End::complete, 200, "hi"}},
        {"an error status", {"HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\nsorry"}, {End::complete, 500, "sorr"}},
        {"no body", {"HTTP/1.1 204 No Content\r\n\r\n"}, {End::complete, 204, ""}},
        {"cut short", {ok + "Content-Length: 50\r\n\r\nhello"}, {End::failed, 200, "hello"}},
        {"chunked, cut short", {ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel"}, {End::failed, 200, "hel"}},
        {"a bad chunk size", {ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n"}, {End::failed, 200, ""}},
        {"not HTTP", {"SSH-2.0-OpenSSH_9.2\r\n\r\n"}, {End::failed, 0, ""}},
        {"no reply", {}, {End::failed, 0, ""}},
        {"said to be too long", {ok + "Content-Length: 5000\r\n\r\nhello"}, {End::tooLarge, 200, ""}},
        {"a chunk too long", {ok + "Transfer-Encoding: chunked\r\n\r\nFFFFFF\r\nhello"}, {End::tooLarge, 200, ""}},
        {"more than the largest, with no length", {ok + "\r\n" + QByteArray(2000, 'x')}, {End::tooLarge, 200, ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RawServer server(c.pieces);
        const Exchanged got = exchange(server);
        EXPECT_EQ(got.end, c.expected.end);
        // How much of an overlong reply came before it was refused depends on how the socket read it.
        if (got.end == End::tooLarge)
            continue;
        EXPECT_EQ(got.status, c.expected.status);
        EXPECT_EQ(got.body, c.expected.body);
    }
}

// The request names the path and the host, carries its body, and asks for the connection to close.
TEST(HttpExchange, SendsOneClosingRequest)
{
    const RawServer server({"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"});
    ASSERT_EQ(exchange(server).end, HttpExchange::End::complete);
    const QByteArray request = server.request();
    EXPECT_TRUE(request.startsWith("POST /v1/chat HTTP/1.1\r\n")) << request.constData();
    // The port belongs in the Host header because it is not the default one for http.
    EXPECT_TRUE(request.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(server.url({}).port()) + "\r\n"));
    EXPECT_TRUE(request.contains("\r\nConnection: close\r\n"));
    EXPECT_TRUE(request.contains("\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"));
    // The two bytes of the body follow the blank line directly, matching the Content-Length of 2.
    EXPECT_TRUE(request.endsWith("\r\n\r\n{}"));
}

// Nothing listens: the exchange ends at once, and abort() after the end changes nothing.
TEST(HttpExchange, NoServerEndsItAsFailed)
{
    // Listening for a moment finds a free port; once it is closed again, a connection there is
    // refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    HttpExchange exchange("GET", QUrl(u"http://127.0.0.1:%1/"_s.arg(port)), {}, {}, 1024);
    QSignalSpy ended(&exchange, &HttpExchange::ended);
    exchange.start();
    ASSERT_TRUE(ended.wait(test::patience()));
    EXPECT_EQ(exchange.end(), HttpExchange::End::failed);
    exchange.abort();
    // Still one signal: an abort after the end must not report a second one.
    EXPECT_EQ(ended.size(), 1);
}
