// One HTTP/1.1 request to a server on this computer, and its reply read as it comes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QUrl>

namespace pellam {

// A plain TCP socket, no proxy, no redirect followed and no second request on the connection. The reply is read no
// faster than it is taken (the socket's read buffer is bounded), and one that passes `largest` bytes in all (status
// line, headers and body, however the body comes) is given up on while it comes, so a server that keeps sending
// costs no more memory than that. Lives on the thread that made it, which needs an event loop; `start()` once.
class HttpExchange : public QObject
{
    Q_OBJECT

public:
    // How an exchange ended.
    enum class End {
        underWay, // not ended yet
        complete, // the whole reply came
        failed,   // no connection, a broken or malformed reply, or abort()
        tooLarge, // the reply passed the largest one allowed
    };
    Q_ENUM(End)

    // `url` is http with an IP host; `body` is sent with `contentType` when not empty.
    HttpExchange(QByteArray verb, QUrl url, QByteArray body, QByteArray contentType, qint64 largest);

    void start();
    // Ends the exchange as failed, unless it has ended; safe from a slot of this exchange.
    void abort();

    End end() const { return m_end; }
    // The reply's status, once `headed` came; 0 before.
    int status() const { return m_status; }

signals:
    // The status line and headers are in.
    void headed();
    // The next piece of the body, decoded from its transfer form.
    void bodyData(const QByteArray &piece);
    // Once, when the exchange ends; end() says how.
    void ended();

private:
    enum class Stage { head, sized, chunkSize, chunkData, chunkEnd, trailers, untilClose, done };

    void sendRequest();
    void readSome();
    void closed();
    bool parse();
    bool parseHead();
    bool parseChunked();
    bool deliverPart();
    void deliver(qsizetype size);
    void finish(End end);

    QByteArray m_verb;
    QUrl m_url;
    QByteArray m_body;
    QByteArray m_contentType;
    qint64 m_largest;
    QTcpSocket m_socket;
    QByteArray m_pending;
    qint64 m_received = 0;
    qint64 m_left = 0; // of a sized body or of the current chunk
    int m_status = 0;
    Stage m_stage = Stage::head;
    End m_end = End::underWay;
};

} // namespace pellam
