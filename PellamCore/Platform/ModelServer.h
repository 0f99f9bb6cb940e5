// HTTP to the local language-model server, and the one check that keeps every request on the loopback interface.
#pragma once

#include "Async/CancelToken.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonDocument>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace pellam {

// The server the user set up, as an address whose host is a loopback IP (a name such as "localhost" is looked up
// once, when the address is checked, and the request goes to the address it gave, so a later lookup can't send it
// elsewhere). Requests never use a proxy and never follow a redirect. One address for the whole process: any thread
// may set or read it. Nothing here knows what the server is asked. The HTTP plug-in holds the loopback check and the
// exchange with the server, and is loaded on first use (Platform/PlugIn.h).
class ModelServer
{
public:
    // Why a request got no usable reply.
    class Failure : public std::exception
    {
    public:
        enum class Kind {
            notSetUp, // no address is set
            noAnswer, // the server could not be reached, did not answer in time, or the request was aborted
            status,   // the server answered with an HTTP error status; body() holds its reply
            badReply, // the reply was not JSON, or longer than any answer (32 MiB in all, whatever its status or
                      // form, given up on while it comes)
        };

        Failure(Kind kind, int status = 0, QByteArray body = {});

        Kind kind() const { return m_kind; }
        int status() const { return m_status; }
        const QByteArray &body() const { return m_body; }
        const char *what() const noexcept override { return m_what.constData(); }

    private:
        Kind m_kind;
        int m_status;
        QByteArray m_body;
        QByteArray m_what;
    };

    // The address the user typed ("http://127.0.0.1:8080", "localhost:11434") as the server's base address with its
    // host made a loopback IP; nothing when it is not an http address, carries a user name, or its host is or looks
    // up to anything but loopback addresses (every address a name gives must be loopback). May block on a name
    // lookup (run it on the pool); never throws.
    [[nodiscard]] static std::optional<QUrl> loopback(const QString &address);

    // The checked server address; nothing while the model is off.
    [[nodiscard]] static std::optional<QUrl> address();
    // Sets the checked address (from loopback()), or nothing to switch the model off.
    static void use(std::optional<QUrl> checked);

    // How long a request may take in all: an answer of the model, and a question about the server's state.
    static constexpr std::chrono::milliseconds answerLimit = std::chrono::minutes(5);
    static constexpr std::chrono::milliseconds statusLimit = std::chrono::seconds(5);

    // GET, or POST of the JSON text `body`, to `path` on the server; the JSON reply of a 2xx status. Throws Failure.
    // Cancelling `token` aborts the request at once, and so does `limit` passing. Await on a thread with an event
    // loop.
    [[nodiscard]] static QCoro::Task<QJsonDocument> get(QString path, CancelToken token = {},
                                                        std::chrono::milliseconds limit = answerLimit);
    [[nodiscard]] static QCoro::Task<QJsonDocument> post(QString path, QByteArray body, CancelToken token = {},
                                                         std::chrono::milliseconds limit = answerLimit);

    // Receives the data of each server-sent event of a streamed reply, in order, on the awaiting thread.
    using EventSink = std::function<void(const QByteArray &)>;

    // How long a stream may send nothing, from the request on, before it is ended.
    static constexpr std::chrono::milliseconds silenceLimit = std::chrono::seconds(30);

    // POST of the JSON text `body` whose 2xx reply comes as server-sent events, each handed to `events` as it
    // arrives; returns when the reply ends. No limit on the total time, but one on `silence`; cancelling `token`
    // aborts the request at once. Throws Failure (noAnswer once aborted or silent, even after some events; badReply
    // past the largest reply in all). Await on a thread with an event loop.
    [[nodiscard]] static QCoro::Task<> stream(QString path, QByteArray body, EventSink events, CancelToken token = {},
                                              std::chrono::milliseconds silence = silenceLimit);

    // The HTTP plug-in's table. `loopback` is the function above; `isLoopback` tells whether an IP address is a
    // loopback one; `request` makes one request to `url` as get(), post() or stream() would with `events`. Without
    // the plug-in no address counts as loopback, so the model stays off.
    struct Calls
    {
        std::optional<QUrl> (*loopback)(const QString &address);
        bool (*isLoopback)(const QString &address);
        QCoro::Task<QJsonDocument> (*request)(QByteArray verb, QUrl url, QByteArray body, CancelToken token,
                                              std::chrono::milliseconds limit, EventSink events);
    };
    static constexpr char plugIn[] = "QuilloryHttp";
    static constexpr char plugInEntry[] = "quilloryHttp";
};

} // namespace pellam
