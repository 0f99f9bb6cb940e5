// A language-model server of our own for tests: speaks the chat-completions API on 127.0.0.1 from a script.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>

namespace pellam::test {

// Listens on 127.0.0.1 on a free port from construction to destruction; lives on the thread that made it. Each
// POST to /v1/chat/completions takes the next scripted reply (the default reply once the script is used up);
// GET /v1/models names the model, GET /props tells whether it takes pictures. Every request is recorded, and
// received() is emitted when one has been read, so tests wait on it rather than sleep.
class ScriptedModelServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray body;                   // the whole HTTP body
        std::chrono::milliseconds delay{}; // before the reply is sent
        bool hangUp = false;               // close the connection without a reply
        QByteArray location;               // a Location header (for a redirect)
        // A streamed reply: server-sent events of these pieces of the message content, `gap` apart, then the end
        // marker and the close, unless it `staysOpen` (silent until the client goes away).
        bool streamed = false;
        QStringList pieces;
        std::chrono::milliseconds gap{};
        bool staysOpen = false;

        // A completion whose message content is `content` as compact JSON.
        static Reply answer(const QJsonObject &content, std::chrono::milliseconds delay = {});
        // A completion whose message content is `text` as it is (broken JSON, say).
        static Reply content(const QString &text, std::chrono::milliseconds delay = {});
        // A completion that declines, with OpenAI's "refusal" field.
        static Reply refusal(const QString &why);
        // An error status with an OpenAI-style error body.
        static Reply error(int status, const QString &message, const QString &type = QStringLiteral("server_error"));
        // llama.cpp's reply to a prompt longer than its context.
        static Reply contextOverflow();
        // A streamed completion whose content comes in `pieces`.
        static Reply stream(QStringList pieces, std::chrono::milliseconds gap = {}, bool staysOpen = false);
        // A redirect elsewhere.
        static Reply redirect(const QByteArray &location);
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QJsonObject body;   // the JSON body of a POST; empty otherwise
        QHostAddress peer;  // where the connection came from
        QByteArray headers; // the raw header lines
    };

    explicit ScriptedModelServer(QObject *parent = nullptr);
    ~ScriptedModelServer() override;

    // "http://127.0.0.1:<port>".
    QUrl url() const;

    // Replies to the next chat completions, in order.
    void script(Reply reply);
    // The reply once the script is used up; an empty answer {} until set.
    void setDefault(Reply reply);
    // What /props and /v1/models tell: whether the model takes pictures, whether it is still loading (503), and its
    // name.
    void setVision(bool vision);
    void setLoading(bool loading);
    void setModel(const QString &model);

    const QList<Request> &requests() const { return m_requests; }
    // The chat-completion requests alone, in order of arrival.
    QList<Request> completions() const;
    // The most chat completions that were being served at one time.
    int mostAtOnce() const { return m_mostAtOnce; }
    // Requests whose client closed the connection before the reply was sent.
    int abandoned() const { return m_abandoned; }

signals:
    void received();
    // A client closed its connection before its reply came.
    void abandonedOne();
    // The last piece of a streamed reply was written.
    void streamedAll();

private:
    void accept();
    void serve(QTcpSocket *socket, Request request);
    void sendEvents(QTcpSocket *socket, const Reply &reply, const std::function<void()> &close);
    Reply replyTo(const Request &request);

    QTcpServer m_server;
    std::deque<Reply> m_script;
    Reply m_default;
    bool m_vision = false;
    bool m_loading = false;
    QString m_model = QStringLiteral("scripted");
    QList<Request> m_requests;
    int m_open = 0;
    int m_mostAtOnce = 0;
    int m_abandoned = 0;
};

} // namespace pellam::test
