// The streaming request apart from the caller, and the caller's watchdog over what it has written.
#include "LanguageModel/Streamed.h"

#include "Async/Async.h"
#include "Foundation/BootClock.h"
#include "LanguageModel/PartialJson.h"
#include "Platform/ModelServer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Streamed {
namespace {

constexpr auto completions = "/v1/chat/completions";

// Written by the request, read by the watchdog, always under the lock.
struct Progress
{
    std::mutex lock;
    std::optional<QJsonObject> value;
    BootClock::time_point updated = BootClock::now();
    bool done = false;
};

// The text an event of the chat stream adds; nothing for the end marker and for events without content.
QString addedText(const QByteArray &event)
{
    if (event == "[DONE]")
        return {};
    const QJsonObject chunk = QJsonDocument::fromJson(event).object();
    return chunk.value(u"choices"_s)
        .toArray()
        .first()
        .toObject()
        .value(u"delta"_s)
        .toObject()
        .value(u"content"_s)
        .toString();
}

// Runs on its own, not awaited: ends when the reply ends, fails or is aborted through `stop`.
QCoro::Task<> pump(std::shared_ptr<Progress> progress, QByteArray body, CancelToken stop)
{
    auto text = std::make_shared<QString>();
    const auto onEvent = [progress, text](const QByteArray &event) {
        const QString added = addedText(event);
        if (added.isEmpty())
            return;
        *text += added;
        std::optional<QJsonObject> snapshot = PartialJson::object(*text);
        if (!snapshot || snapshot->isEmpty())
            return;
        const std::lock_guard hold(progress->lock);
        if (progress->value == snapshot)
            return;
        progress->value = std::move(snapshot);
        progress->updated = BootClock::now();
    };
    try {
        co_await ModelServer::stream(QString::fromLatin1(completions), std::move(body), onEvent, stop);
    } catch (const ModelServer::Failure &) {
        // A failed stream ends like a finished one: the watchdog takes what arrived.
    }
    const std::lock_guard hold(progress->lock);
    progress->done = true;
}

} // namespace

QCoro::Task<std::optional<QJsonObject>> answer(LanguageModelSession session, QString prompt, GenerationSchema schema,
                                               int maximumTokens, Limits limits, CancelToken caller)
{
    const GenerationOptions greedy{std::nullopt, 1, maximumTokens};
    auto progress = std::make_shared<Progress>();
    const CancelToken stop;
    // Left to run on its own: it owns its share of the progress record and ends once aborted.
    [[maybe_unused]] QCoro::Task<> streaming = pump(progress, session.streamedRequest(prompt, schema, greedy), stop);
    while (true) {
        co_await sleep(limits.poll);
        std::optional<QJsonObject> value;
        bool done = false;
        BootClock::duration elapsed{};
        {
            const std::lock_guard hold(progress->lock);
            value = progress->value;
            done = progress->done;
            elapsed = BootClock::now() - progress->updated;
        }
        if (done)
            co_return value;
        const std::chrono::milliseconds limit = value ? limits.stall : limits.firstWord;
        if (elapsed > limit || caller.isCancelled()) {
            stop.cancel();
            co_return value;
        }
    }
}

} // namespace pellam::Streamed
