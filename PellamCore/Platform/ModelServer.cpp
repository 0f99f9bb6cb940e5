// The HTTP plug-in: the loopback check, and JSON over HTTP to the one server the user set up.
#include "Platform/ModelServer.h"

#include "Platform/HttpExchange.h"

#include <QCoroSignal>
#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// A reply larger than this is not a model's answer.
constexpr qint64 largestReply = 32 * 1024 * 1024;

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

// The data of each complete server-sent event in `pending`, which keeps the unfinished rest. Only its last `fresh`
// bytes came since it was last looked through, so a long event costs no more than its length.
void deliverEvents(QByteArray &pending, qsizetype fresh, const ModelServer::EventSink &events)
{
    const qsizetype from = qMax<qsizetype>(0, pending.size() - fresh - 1);
    QByteArray tail = pending.mid(from);
    tail.replace("\r\n", "\n");
    pending.truncate(from);
    pending += tail;
    for (qsizetype end = pending.indexOf("\n\n", qMax<qsizetype>(0, from - 1)); end >= 0;
         end = pending.indexOf("\n\n")) {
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

bool succeeded(int status)
{
    return status >= 200 && status <= 299;
}

// With `events`, a reply of server-sent events is handed on as it comes, no JSON is read, and `limit` is how long it
// may send nothing; otherwise `limit` is the whole request's.
QCoro::Task<QJsonDocument> request(QByteArray verb, QUrl url, QByteArray body, CancelToken token,
                                   std::chrono::milliseconds limit, ModelServer::EventSink events)
{
    // Every byte counts against the largest reply, whatever the status and however it comes: no model's reply is
    // that long. No proxy and no redirect: either could carry the request off the loopback interface.
    HttpExchange exchange(std::move(verb), url, std::move(body), "application/json", largestReply);
    const int aborting = token.onCancel([exchange = QPointer(&exchange)] {
        QMetaObject::invokeMethod(exchange.data(), &HttpExchange::abort, Qt::QueuedConnection);
    });
    // A server that never answers, or a stream that falls silent, is given up on: no model is that late.
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, &exchange, &HttpExchange::abort);
    if (limit.count() > 0)
        late.start(limit);
    const auto heard = [&] {
        if (events && limit.count() > 0)
            late.start(limit);
    };
    // Of a stream that succeeds, the events are handed on at once and only the unfinished rest is kept.
    QByteArray text;
    QObject::connect(&exchange, &HttpExchange::headed, &exchange, heard);
    QObject::connect(&exchange, &HttpExchange::bodyData, &exchange, [&](const QByteArray &piece) {
        heard();
        text += piece;
        if (events && succeeded(exchange.status()))
            deliverEvents(text, piece.size(), events);
    });
    exchange.start();
    if (exchange.end() == HttpExchange::End::underWay)
        co_await qCoro(&exchange, &HttpExchange::ended);
    late.stop();
    token.removeCallback(aborting);

    if (exchange.end() == HttpExchange::End::tooLarge)
        throw ModelServer::Failure(ModelServer::Failure::Kind::badReply);
    if (exchange.end() != HttpExchange::End::complete || token.isCancelled())
        throw ModelServer::Failure(ModelServer::Failure::Kind::noAnswer);
    if (!succeeded(exchange.status()))
        throw ModelServer::Failure(ModelServer::Failure::Kind::status, exchange.status(), text);
    if (events) {
        text += "\n\n";
        deliverEvents(text, 2, events);
        co_return QJsonDocument();
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw ModelServer::Failure(ModelServer::Failure::Kind::badReply, exchange.status(), text);
    co_return document;
}

bool isLoopback(const QString &address)
{
    return QHostAddress(address).isLoopback();
}

} // namespace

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

} // namespace pellam

extern "C" Q_DECL_EXPORT const void *quilloryHttp()
{
    using namespace pellam;
    static constexpr ModelServer::Calls table{&ModelServer::loopback, &isLoopback, &request};
    return &table;
}
