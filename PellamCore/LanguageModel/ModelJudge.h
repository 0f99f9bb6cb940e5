// The one road by which a typed question about a file reaches the model: gate, time limit, one retry, health.
#pragma once

#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/GenerationSchema.h"
#include "LanguageModel/Lane.h"
#include "LanguageModel/LanguageModelSession.h"
#include "LanguageModel/ModelHealth.h"

#include <QCoroTask>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

// ModelJudge is a namespace that the file questions extend with their own headers (instructions, documents,
// pictures, videos). Nothing here keeps state of its own; the gate and health record are AppleIntelligence's.
namespace pellam::ModelJudge {

// The pictures handed to one model call, in order. A value; crosses threads unchanged.
struct Pictures
{
    QList<QImage> images;
};

// The prompt for a room of `room` characters of file content. Called once per attempt, possibly on any thread.
using PromptBuilder = std::function<QString(int room)>;

inline constexpr int firstRoom = 5200;
inline constexpr int overflowRoom = 1800;
inline constexpr int fallbackRoom = 3000;
inline constexpr quint64 fallbackSeed = 7;

// Where a question waits and reports, and how long each attempt may take: (pictures × perPicture + base) seconds.
// The defaults are the shared gate and health record and 6 and 20 seconds; tests pass their own.
struct Asking
{
    Lane *lane = &AppleIntelligence::lane();
    ModelHealth *health = &AppleIntelligence::health();
    double base = 20;
    double perPicture = 6;

    [[nodiscard]] double limit(qsizetype pictures) const { return double(pictures) * perPicture + base; }
};

// One question: waits for a place in the gate (not timed), then asks with room 5200 and greedy sampling under the
// time limit; a context overflow is retried once with room 1800 (greedy), any other error but the time limit once
// with room 3000 and seed 7 (random among the top 30). Reports exactly one outcome to the health record: answered,
// timed out, or failed (when serviceFault() holds for the last error); other errors are not reported. Returns the
// answer that fits `schema`; throws PellamError::timedOut when an attempt ran out of time (its request is aborted),
// else the last attempt's LanguageModelError. Await on a thread with an event loop; any number may run at once.
[[nodiscard]] QCoro::Task<QJsonObject> ask(GenerationSchema schema, QString instructions, PromptBuilder prompt,
                                           QList<QImage> images, int tokens, Asking asking = {});

template <Generable T>
[[nodiscard]] QCoro::Task<T> ask(QString instructions, PromptBuilder prompt, QList<QImage> images, int tokens,
                                 Asking asking = {})
{
    const QJsonObject content = co_await ask(T::generationSchema(), std::move(instructions), std::move(prompt),
                                             std::move(images), tokens, asking);
    co_return T::from(content);
}

// Whether the error counts as a fault of the model service (towards resting the model): false for a context
// overflow, guardrail violation, unsupported guide, unsupported language, decoding failure and refusal; true for
// every other error.
[[nodiscard]] bool serviceFault(const std::exception_ptr &error);

} // namespace pellam::ModelJudge
