// The scripted server's HTTP: one request per connection, read whole, answered from the script.
#include "Support/ScriptedModelServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace pellam::test {

namespace {

// Speaks just enough HTTP to play a model server. accept() gathers a connection's bytes until
// complete() finds a whole request, then serve() records it, has replyTo() choose the answer and
// leaves the writing to timers on the socket. All of it runs in the event loop of one thread, so
// the script, the request list and the counters are shared without locks. A reply is chosen when
// its request arrives, so the script must be filled before then.
constexpr auto completionsPath = "/v1/chat/completions";

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray completion(const QJsonObject &message)
{
    return json({{u"object"_s, u"chat.completion"_s},
                 {u"choices"_s,
                  QJsonArray{QJsonObject{{u"index"_s, 0}, {u"message"_s, message}, {u"finish_reason"_s, u"stop"_s}}}}});
}

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The header block and the body, once the whole request is in `data`; nothing while more is to come.
std::optional<std::pair<QByteArray, QByteArray>> complete(const QByteArray &data)
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QByteArray head = data.left(end);
    // Stays 0 without a Content-Length header, so a plain GET is complete at its blank line.
    qsizetype length = 0;
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With the headers ending at offset 60 and a
    // Content-Length of 5, nothing is returned until 69 bytes are in.
    if (data.size() < end + 4 + length)
        return std::nullopt;
    return std::pair{head, data.mid(end + 4, length)};
}

ScriptedModelServer::Reply reply(int status, QByteArray body, std::chrono::milliseconds delay = {})
{
    ScriptedModelServer::Reply made;
    made.status = status;
    made.body = std::move(body);
    made.delay = delay;
    return made;
}

} // namespace

// The object is encoded twice: first to text, then as a JSON string inside the completion, so
// {"a":1} travels as "content":"{\"a\":1}".
ScriptedModelServer::Reply ScriptedModelServer::Reply::answer(const QJsonObject &content,
                                                              std::chrono::milliseconds delay)
{
    return Reply::content(QString::fromUtf8(json(content)), delay);
}

ScriptedModelServer::Reply ScriptedModelServer::Reply::content(const QString &text, std::chrono::milliseconds delay)
{
    return reply(200, completion({{u"role"_s, u"assistant"_s}, {u"content"_s, text}}), delay);
}

ScriptedModelServer::Reply ScriptedModelServer::Reply::refusal(const QString &why)
{
    // A default QJsonValue is null, so the content field is present as null beside the refusal.
    return reply(200, completion({{u"role"_s, u"assistant"_s}, {u"content"_s, QJsonValue()}, {u"refusal"_s, why}}));
}

ScriptedModelServer::Reply ScriptedModelServer::Reply::error(int status, const QString &message, const QString &type)
{
    return reply(status,
                 json({{u"error"_s, QJsonObject{{u"code"_s, status}, {u"message"_s, message}, {u"type"_s, type}}}}));
}

ScriptedModelServer::Reply ScriptedModelServer::Reply::contextOverflow()
{
    return error(400, u"the request exceeds the available context size, try increasing it"_s,
                 u"exceed_context_size_error"_s);
}

ScriptedModelServer::Reply ScriptedModelServer::Reply::redirect(const QByteArray &location)
{
    Reply moved = reply(302, {});
    moved.location = location;
    return moved;
}

ScriptedModelServer::Reply ScriptedModelServer::Reply::stream(QStringList pieces, std::chrono::milliseconds gap,
                                                              bool staysOpen)
{
    Reply streamed = reply(200, {});
    streamed.streamed = true;
    streamed.pieces = std::move(pieces);
    streamed.gap = gap;
    streamed.staysOpen = staysOpen;
    return streamed;
}

ScriptedModelServer::ScriptedModelServer(QObject *parent) : QObject(parent), m_default(Reply::answer({}))
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedModelServer::accept);
    // Given no port, listen() takes a free one, which url() then reads back. Failing here ends the
    // program at once rather than letting tests wait on a server that isn't there.
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("the scripted model server could not listen on 127.0.0.1");
}

ScriptedModelServer::~ScriptedModelServer() = default;

QUrl ScriptedModelServer::url() const
{
    return QUrl(u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()));
}

void ScriptedModelServer::script(Reply reply)
{
    m_script.push_back(std::move(reply));
}

void ScriptedModelServer::setDefault(Reply reply)
{
    m_default = std::move(reply);
}

void ScriptedModelServer::setVision(bool vision)
{
    m_vision = vision;
}

// While set, replyTo() gives 503 on every path and leaves the script untouched, though requests
// are still recorded.
void ScriptedModelServer::setLoading(bool loading)
{
    m_loading = loading;
}

void ScriptedModelServer::setModel(const QString &model)
{
    m_model = model;
}

QList<ScriptedModelServer::Request> ScriptedModelServer::completions() const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.path == QLatin1StringView(completionsPath))
            found.append(request);
    }
    return found;
}

void ScriptedModelServer::accept()
{
    // Several connections may be pending by the time the slot runs, so take them until none is
    // left.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Shared with the lambda because a request can arrive over several readyRead signals; it
        // lives as long as that connection does.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const auto whole = complete(*buffer);
            if (!whole)
                return;
            // Without this, further bytes on the socket would find the same request complete again
            // and serve it twice.
            buffer->clear();
            const QList<QByteArray> first = whole->first.left(whole->first.indexOf("\r\n")).split(' ');
            // A body that is not a JSON object becomes an empty one; the request is recorded all
            // the same.
            Request request{first.value(0), QString::fromUtf8(first.value(1)),
                            QJsonDocument::fromJson(whole->second).object(), socket->peerAddress(), whole->first};
            serve(socket, std::move(request));
        });
    }
}

// A completion counts as open from its arrival until its reply is sent or its client goes away.
void ScriptedModelServer::serve(QTcpSocket *socket, Request request)
{
    m_requests.append(request);
    const bool completion = request.path == QLatin1StringView(completionsPath);
    // Taken before the delay starts, so replies follow the order of arrival even when their delays
    // differ.
    const Reply reply = replyTo(request);
    // One flag shared by the reply's timers and the disconnect handler, so that whichever comes
    // first settles the request. It starts false for other paths, which are therefore never
    // counted as open or abandoned.
    auto open = std::make_shared<bool>(completion);
    if (completion)
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_open);
    const auto close = [this, open] {
        // The exchange makes a second call do nothing, so m_open drops once per completion.
        if (std::exchange(*open, false))
            --m_open;
    };
    // Also runs after an ordinary reply, but the flag is already false by then and nothing is
    // counted.
    connect(socket, &QTcpSocket::disconnected, this, [this, open, close] {
        if (!*open)
            return;
        close();
        ++m_abandoned;
        emit abandonedOne();
    });
    emit received();
    if (reply.streamed) {
        // With the socket as context, the timer is dropped if the socket is deleted first.
        QTimer::singleShot(reply.delay, socket, [this, socket, reply, close] { sendEvents(socket, reply, close); });
        return;
    }
    QTimer::singleShot(reply.delay, socket, [socket, reply, close] {
        // Must come before the disconnect below, or the server's own closing would count as a
        // client that gave up.
        close();
        if (!reply.hangUp) {
            const QByteArray location =
                reply.location.isEmpty() ? QByteArray() : "Location: " + reply.location + "\r\n";
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) +
                          "\r\nContent-Type: application/json\r\nConnection: close\r\n" + location +
                          "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
        }
        socket->disconnectFromHost();
    });
}

// Each piece as a chat chunk, `gap` after the one before; the socket's own timers, so none outlives it.
void ScriptedModelServer::sendEvents(QTcpSocket *socket, const Reply &reply, const std::function<void()> &close)
{
    // No Content-Length is sent: the client knows the end of the body by the closed connection.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
    qsizetype index = 0;
    for (const QString &piece : reply.pieces) {
        const QJsonObject delta{{u"content"_s, piece}};
        const QByteArray event =
            "data: " + json({{u"choices"_s, QJsonArray{QJsonObject{{u"index"_s, 0}, {u"delta"_s, delta}}}}}) + "\n\n";
        // The index is raised before use, so the first piece also waits one gap. Three pieces 10
        // ms apart go out at 10, 20 and 30 ms, and the end marker at 40.
        const bool last = ++index == reply.pieces.size();
        QTimer::singleShot(reply.gap * index, socket, [this, socket, event, last] {
            socket->write(event);
            if (last)
                emit streamedAll();
        });
    }
    // close() is not called here, so the completion stays open until the client disconnects and is
    // then counted as abandoned.
    if (reply.staysOpen)
        return;
    QTimer::singleShot(reply.gap * (index + 1), socket, [socket, close] {
        close();
        socket->write("data: [DONE]\n\n");
        socket->disconnectFromHost();
    });
}

ScriptedModelServer::Reply ScriptedModelServer::replyTo(const Request &request)
{
    // Checked first, so that loading overrides every path.
    if (m_loading)
        return Reply::error(503, u"Loading model"_s, u"unavailable_error"_s);
    if (request.path == u"/v1/models"_s)
        return reply(200, json({{u"object"_s, u"list"_s}, {u"data"_s, QJsonArray{QJsonObject{{u"id"_s, m_model}}}}}));
    if (request.path == u"/props"_s)
        return reply(200, json({{u"modalities"_s, QJsonObject{{u"vision"_s, m_vision}}}}));
    if (request.path != QLatin1StringView(completionsPath))
        return Reply::error(404, u"File Not Found"_s, u"not_found_error"_s);
    // The default is copied, not used up, so it can answer any number of requests.
    if (m_script.empty())
        return m_default;
    Reply next = std::move(m_script.front());
    m_script.pop_front();
    return next;
}

} // namespace pellam::test
