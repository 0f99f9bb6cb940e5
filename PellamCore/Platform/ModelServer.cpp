// The loopback check, and JSON over HTTP to the one server the user set up.
#include "Platform/ModelServer.h"

#include "Foundation/Logging.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// A reply larger than this is not a model's answer.
constexpr qint64 largestReply = 32 * 1024 * 1024;

std::mutex addressLock;

std::optional<QUrl> &current()
{
    static std::optional<QUrl> address;
    return address;
}

// Every address the host is or looks up to; the first loopback one, or nothing when any of them is not loopback.
std::optional<QHostAddress> loopbackHost(const QString &host)
{
    QList<QHostAddress> addresses;
    if (QHostAddress literal(host); !literal.isNull())
        addresses = {literal};
    else
        addresses = QHostInfo::fromName(host).addresses();
    if (addresses.isEmpty())
        return std::nullopt;
    for (const QHostAddress &address : addresses) {
        if (!address.isLoopback())
            return std::nullopt;
    }
    return addresses.first();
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
    return {};
}

// The data of each complete server-sent event in `pending`, which keeps the unfinished rest.
void deliverEvents(QByteArray &pending, const ModelServer::EventSink &events)
{
    pending.replace("\r\n", "\n");
    for (qsizetype end = pending.indexOf("\n\n"); end >= 0; end = pending.indexOf("\n\n")) {
        QByteArray data;
        for (const QByteArray &line : pending.left(end).split('\n')) {
            if (line.startsWith("data:"))
                data += (data.isEmpty() ? QByteArray() : "\n") + line.mid(5).trimmed();
        }
        pending.remove(0, end + 2);
        if (!data.isEmpty())
            events(data);
    }
}

// A reply as it arrives. Every byte counts against the largest reply, whatever the status and however it comes; of a
// stream that succeeds, the events are handed on at once and only the unfinished rest is kept.
struct Arrival
{
    QByteArray body;
    QByteArray pending;
    qint64 received = 0;
    bool tooLarge = false;
};

bool succeeded(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

// With `events`, a reply of server-sent events is handed on as it comes, no JSON is read, and `limit` is how long it
// may send nothing; otherwise `limit` is the whole request's.
QCoro::Task<QJsonDocument> send(QByteArray verb, QString path, QByteArray body, CancelToken token,
                                std::chrono::milliseconds limit, ModelServer::EventSink events = {})
{
    const std::optional<QUrl> base = ModelServer::address();
    if (!base)
        throw ModelServer::Failure(ModelServer::Failure::Kind::notSetUp);
    QUrl url = *base;
    url.setPath(base->path() + path);

    // No proxy and no redirect: either could carry the request off the loopback interface.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkReply *reply = manager.sendCustomRequest(request, verb, body);
    const int aborting = token.onCancel([reply = QPointer(reply)] {
        QMetaObject::invokeMethod(reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    });
    // A server that never answers, or a stream that falls silent, is given up on: no model is that late.
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, reply, &QNetworkReply::abort);
    if (limit.count() > 0)
        late.start(limit);
    // A server that keeps sending is given up on too: no model's reply is that long.
    Arrival arrival;
    const auto take = [&] {
        if (arrival.tooLarge)
            return;
        const QByteArray chunk = reply->readAll();
        arrival.received += chunk.size();
        if (arrival.received > largestReply ||
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > largestReply) {
            arrival.tooLarge = true;
            reply->abort();
            return;
        }
        if (events && limit.count() > 0)
            late.start(limit);
        if (events && succeeded(reply)) {
            arrival.pending += chunk;
            deliverEvents(arrival.pending, events);
        } else {
            arrival.body += chunk;
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, take);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    take();
    late.stop();
    token.removeCallback(aborting);

    if (arrival.tooLarge)
        throw ModelServer::Failure(ModelServer::Failure::Kind::badReply);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || token.isCancelled() || reply->error() == QNetworkReply::OperationCanceledError)
        throw ModelServer::Failure(ModelServer::Failure::Kind::noAnswer);
    if (!succeeded(reply))
        throw ModelServer::Failure(ModelServer::Failure::Kind::status, status.toInt(), arrival.body);
    if (events) {
        arrival.pending += "\n\n";
        deliverEvents(arrival.pending, events);
        co_return QJsonDocument();
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(arrival.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw ModelServer::Failure(ModelServer::Failure::Kind::badReply, status.toInt(), arrival.body);
    co_return document;
}

} // namespace

ModelServer::Failure::Failure(Kind kind, int status, QByteArray body)
    : m_kind(kind), m_status(status), m_body(std::move(body)), m_what(describe(kind, status))
{}

std::optional<QUrl> ModelServer::loopback(const QString &address)
{
    QString text = address.trimmed();
    if (!text.contains(u"://"_s))
        text.prepend(u"http://"_s);
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"http"_s || !url.userInfo().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    const std::optional<QHostAddress> host = loopbackHost(url.host());
    if (!host)
        return std::nullopt;
    url.setHost(host->toString());
    url.setQuery(QString());
    url.setFragment(QString());
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    if (path.endsWith(u"/v1"_s))
        path.chop(3);
    url.setPath(path);
    return url;
}

std::optional<QUrl> ModelServer::address()
{
    const std::lock_guard lock(addressLock);
    return current();
}

void ModelServer::use(std::optional<QUrl> checked)
{
    if (checked && !QHostAddress(checked->host()).isLoopback()) {
        qCWarning(logPlatform) << "model server" << checked->host() << "refused: not a loopback address";
        checked.reset();
    }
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
    co_await send("POST", std::move(path), std::move(body), std::move(token), silence, std::move(events));
}

} // namespace pellam
