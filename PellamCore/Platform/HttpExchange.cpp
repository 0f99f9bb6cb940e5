// HTTP/1.1 by hand over a socket: the few forms of reply a local server sends (sized, chunked, or until the close).
#include "Platform/HttpExchange.h"

#include <QHostAddress>
#include <QNetworkProxy>

#include <optional>

namespace pellam {

namespace {

// How much may wait in the socket, read from the server but not yet taken.
constexpr qint64 readAhead = 1024 * 1024;
// Longer than any status line and headers, or any chunk-size or trailer line, of a sound reply.
constexpr qsizetype longestHead = 64 * 1024;
constexpr qsizetype longestLine = 1024;

} // namespace

HttpExchange::HttpExchange(QByteArray verb, QUrl url, QByteArray body, QByteArray contentType, qint64 largest)
    : m_verb(std::move(verb)), m_url(std::move(url)), m_body(std::move(body)), m_contentType(std::move(contentType)),
      m_largest(largest)
{}

void HttpExchange::start()
{
    m_socket.setProxy(QNetworkProxy::NoProxy);
    m_socket.setReadBufferSize(readAhead);
    connect(&m_socket, &QTcpSocket::connected, this, &HttpExchange::sendRequest);
    connect(&m_socket, &QTcpSocket::readyRead, this, &HttpExchange::readSome);
    connect(&m_socket, &QTcpSocket::disconnected, this, &HttpExchange::closed);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A server's close is told by `disconnected`, after the last of its data.
        if (error != QAbstractSocket::RemoteHostClosedError)
            finish(End::failed);
    });
    m_socket.connectToHost(QHostAddress(m_url.host()), quint16(m_url.port(80)));
}

void HttpExchange::abort()
{
    finish(End::failed);
}

void HttpExchange::sendRequest()
{
    QUrl authority = m_url;
    authority.setUserInfo({});
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray head = m_verb + ' ' + target +
                      " HTTP/1.1\r\nHost: " + authority.authority(QUrl::FullyEncoded).toLatin1() +
                      "\r\nAccept: */*\r\nConnection: close\r\n";
    if (!m_body.isEmpty() || m_verb == "POST")
        head += "Content-Type: " + m_contentType + "\r\nContent-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    m_socket.write(head + "\r\n" + m_body);
}

void HttpExchange::readSome()
{
    if (m_end != End::underWay)
        return;
    const QByteArray data = m_socket.readAll();
    m_received += data.size();
    if (m_received > m_largest)
        return finish(End::tooLarge);
    m_pending += data;
    while (m_end == End::underWay && parse()) {
    }
}

void HttpExchange::closed()
{
    readSome();
    finish(m_stage == Stage::untilClose ? End::complete : End::failed);
}

// One step of the reply from what is pending; false when it needs more data or the exchange ended.
bool HttpExchange::parse()
{
    switch (m_stage) {
    case Stage::head:
        return parseHead();
    case Stage::sized:
        if (!deliverPart())
            return false;
        if (m_left == 0)
            finish(End::complete);
        return true;
    case Stage::untilClose:
        if (m_pending.isEmpty())
            return false;
        deliver(m_pending.size());
        return true;
    case Stage::done:
        return false;
    default:
        return parseChunked();
    }
}

bool HttpExchange::parseHead()
{
    const qsizetype end = m_pending.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_pending.size() > longestHead)
            finish(End::failed);
        return false;
    }
    const QList<QByteArray> lines = m_pending.left(end).split('\n');
    m_pending.remove(0, end + 4);
    const QByteArray statusLine = lines.first().trimmed();
    bool number = false;
    const int status = statusLine.mid(9, 3).toInt(&number);
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || !number || status < 100 || status > 599) {
        finish(End::failed);
        return false;
    }
    if (status < 200) // an interim reply ("100 Continue"): the real one follows
        return true;
    m_status = status;
    bool chunked = false;
    std::optional<qint64> length;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding")
            chunked = value.toLower().contains("chunked");
        else if (name == "content-length")
            length = value.toLongLong(&number);
        if (name == "content-length" && (!number || *length < 0)) {
            finish(End::failed);
            return false;
        }
    }
    if (length && *length > m_largest) {
        finish(End::tooLarge);
        return false;
    }
    emit headed();
    if (m_status == 204 || m_status == 304 || m_verb == "HEAD" || (!chunked && length == 0)) {
        m_stage = Stage::done;
        finish(End::complete);
        return false;
    }
    m_stage = chunked ? Stage::chunkSize : length ? Stage::sized : Stage::untilClose;
    m_left = length.value_or(0);
    return true;
}

// The chunked body: a size line in hex, that many bytes and a line end, until a size of 0 and the trailers.
bool HttpExchange::parseChunked()
{
    if (m_stage == Stage::chunkData) {
        if (!deliverPart())
            return false;
        if (m_left == 0)
            m_stage = Stage::chunkEnd;
        return true;
    }
    const qsizetype lineEnd = m_pending.indexOf("\r\n");
    if (lineEnd < 0) {
        if (m_pending.size() > longestLine)
            finish(End::failed);
        return false;
    }
    const QByteArray line = m_pending.left(lineEnd);
    m_pending.remove(0, lineEnd + 2);
    if (m_stage == Stage::chunkEnd) {
        if (!line.isEmpty())
            finish(End::failed);
        m_stage = Stage::chunkSize;
        return m_end == End::underWay;
    }
    if (m_stage == Stage::trailers) {
        if (line.isEmpty())
            finish(End::complete);
        return m_end == End::underWay;
    }
    bool number = false;
    // A chunk extension after ';' is ignored.
    m_left = line.split(';').first().trimmed().toLongLong(&number, 16);
    if (!number || m_left < 0 || m_left > m_largest) {
        finish(m_left > m_largest ? End::tooLarge : End::failed);
        return false;
    }
    m_stage = m_left == 0 ? Stage::trailers : Stage::chunkData;
    return true;
}

// Hands on what is pending of the `m_left` bytes of a sized body or chunk; false when nothing is.
bool HttpExchange::deliverPart()
{
    const qsizetype size = qsizetype(qMin<qint64>(m_left, m_pending.size()));
    if (size == 0)
        return false;
    deliver(size);
    m_left -= size;
    return true;
}

void HttpExchange::deliver(qsizetype size)
{
    const QByteArray piece = m_pending.left(size);
    m_pending.remove(0, size);
    emit bodyData(piece);
}

void HttpExchange::finish(End end)
{
    if (m_end != End::underWay)
        return;
    m_end = end;
    m_stage = Stage::done;
    // Ended before the socket is, so that its last signals find the exchange over.
    m_socket.abort();
    emit ended();
}

} // namespace pellam
