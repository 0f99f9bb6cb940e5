// One call to the local language model: instructions, a prompt, optional pictures, and a typed answer.
#pragma once

#include "Async/CancelToken.h"
#include "LanguageModel/GenerationSchema.h"

#include <QCoroTask>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <concepts>
#include <optional>

namespace pellam {

// How the answer's tokens are drawn. Without a seed: greedy. With one: random among the `top` likeliest tokens,
// repeatable for the same seed. No temperature is sent (the server's default holds).
struct GenerationOptions
{
    std::optional<quint64> seed;
    int top = 30;
    int maximumResponseTokens = 0; // 0: the server's default

    friend bool operator==(const GenerationOptions &, const GenerationOptions &) = default;
};

// A record the model can be asked for: its schema, read from checked content, and written back.
template <typename T>
concept Generable = requires(const T answer, const QJsonObject content)
{
    {
        T::generationSchema()
        } -> std::convertible_to<const GenerationSchema &>;
    {
        T::from(content)
        } -> std::same_as<T>;
    {
        answer.generatedContent()
        } -> std::same_as<QJsonObject>;
};

// A session on the server set up in ModelServer, serving calls one after another; nothing said in one call is
// carried to the next (every call sends the instructions and the prompt alone). Cheap to make; copies are
// independent. Await on a thread with an event loop; several sessions may ask at once.
//
// Failure: every error is a LanguageModelError, whose kind tells the asking layer what went wrong. A cancelled
// token aborts the request at once and throws LanguageModelError::unavailable.
class LanguageModelSession
{
public:
    explicit LanguageModelSession(QString instructions);

    const QString &instructions() const { return m_instructions; }

    // One answer that fits `schema`: the prompt text, then the pictures in order (sent only when the server's
    // model takes pictures); the schema is included in the prompt and enforced by the server.
    [[nodiscard]] QCoro::Task<QJsonObject> respond(QString prompt, GenerationSchema schema, GenerationOptions options,
                                                   QList<QImage> images = {}, CancelToken token = {}) const;

    template <Generable T>
    [[nodiscard]] QCoro::Task<T> respond(QString prompt, GenerationOptions options, QList<QImage> images = {},
                                         CancelToken token = {}) const
    {
        const QJsonObject content =
            co_await respond(std::move(prompt), T::generationSchema(), options, std::move(images), token);
        co_return T::from(content);
    }

    // The request of a streamed answer that fits `schema`: what respond() sends for the prompt alone, with "stream"
    // on and temperature 0 (ModelServer::stream() sends it; see Streamed).
    [[nodiscard]] QByteArray streamedRequest(const QString &prompt, const GenerationSchema &schema,
                                             const GenerationOptions &options) const;

    // Asks the server to load its model now, with these instructions, so the first real question is quicker.
    // Callers may leave the task to run on its own; it ends once the server has answered. Does nothing when no server
    // is set up, and a failure leaves one log line.
    QCoro::Task<> prewarm() const;

private:
    QString m_instructions;
};

} // namespace pellam
