// The engine's side of the HTTP plug-in: the server's address and the failures, and each call passed through its
// table.
#include "Platform/ModelServer.h"

#include "Foundation/Logging.h"
#include "Platform/PlugIn.h"

#include <mutex>

namespace pellam {

namespace {

// Guards the optional that current() returns. It is held only while the address is copied or
// replaced, not while the plug-in is loaded or a request runs.
std::mutex addressLock;

// The value starts empty, so the model is off until use() stores an address. The reference is to
// shared state: hold addressLock for as long as it is used.
std::optional<QUrl> &current()
{
    static std::optional<QUrl> address;
    return address;
}

// The plug-in's entry returns an untyped pointer, so both sides must be built from the same Calls
// layout. Callers check for null before using the table.
const ModelServer::Calls *calls()
{
    return PlugIn::tableOf<ModelServer::Calls>(ModelServer::plugIn, ModelServer::plugInEntry);
}

QByteArray describe(ModelServer::Failure::Kind kind, int status)
{
    switch (kind) {
    case ModelServer::Failure::Kind::notSetUp:
        return "no local model server is set up";
    case ModelServer::Failure::Kind::noAnswer:
        return "the server does not answer";
    case ModelServer::Failure::Kind::status:
        return "the server answered with HTTP status " + QByteArray::number(status);
    case ModelServer::Failure::Kind::badReply:
        return "the server's reply is not JSON";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new Kind is left out.
    return {};
}

// The parameters are taken by value because the coroutine's frame must own them across the
// suspension. A Failure thrown in here reaches the caller when the task is awaited, not when it is
// made.
QCoro::Task<QJsonDocument> send(QByteArray verb, QString path, QByteArray body, CancelToken token,
                                std::chrono::milliseconds limit, ModelServer::EventSink events = {})
{
    // A copy, so a use() during the request changes only later requests.
    const std::optional<QUrl> base = ModelServer::address();
    if (!base)
        throw ModelServer::Failure(ModelServer::Failure::Kind::notSetUp);
    // Only an address the plug-in checked is ever set, so it is loaded by now.
    const ModelServer::Calls *table = calls();
    if (!table)
        throw ModelServer::Failure(ModelServer::Failure::Kind::noAnswer);
    QUrl url = *base;
    // `path` must start with a slash: base path "/api" and "/models" give "/api/models". It is
    // taken as a plain path, so a "?" in it would be percent-encoded instead of starting a query.
    url.setPath(base->path() + path);
    co_return co_await table->request(std::move(verb), std::move(url), std::move(body), std::move(token), limit,
                                      std::move(events));
}

} // namespace

// The text is built here and kept in m_what, so the pointer what() returns stays valid as long as
// the exception does.
ModelServer::Failure::Failure(Kind kind, int status, QByteArray body)
    : m_kind(kind), m_status(status), m_body(std::move(body)), m_what(describe(kind, status))
{}

std::optional<QUrl> ModelServer::loopback(const QString &address)
{
    return calls() ? calls()->loopback(address) : std::nullopt;
}

std::optional<QUrl> ModelServer::address()
{
    const std::lock_guard lock(addressLock);
    return current();
}

void ModelServer::use(std::optional<QUrl> checked)
{
    // An empty `checked` skips the test, so switching off needs no plug-in. The host must already
    // be an IP address: "localhost" does not parse as one and is refused. A refusal also drops the
    // address set before.
    if (checked && !(calls() && calls()->isLoopback(checked->host()))) {
        qCWarning(logPlatform) << "model server" << checked->host() << "refused: not a loopback address";
        checked.reset();
    }
    // Locked only after the check, so loading the plug-in does not hold up threads that call
    // address().
    const std::lock_guard lock(addressLock);
    current() = std::move(checked);
}

QCoro::Task<QJsonDocument> ModelServer::get(QString path, CancelToken token, std::chrono::milliseconds limit)
{
    return send("GET", std::move(path), {}, std::move(token), limit);
}

QCoro::Task<QJsonDocument> ModelServer::post(QString path, QByteArray body, CancelToken token,
                                             std::chrono::milliseconds limit)
{
    return send("POST", std::move(path), std::move(body), std::move(token), limit);
}

QCoro::Task<> ModelServer::stream(QString path, QByteArray body, EventSink events, CancelToken token,
                                  std::chrono::milliseconds silence)
{
    // The events have gone to the sink by now, so the empty document is dropped; awaiting it still
    // passes a Failure on.
    co_await send("POST", std::move(path), std::move(body), std::move(token), silence, std::move(events));
}

} // namespace pellam
