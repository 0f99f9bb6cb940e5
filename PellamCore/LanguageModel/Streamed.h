// One streamed answer of the local model, waited for by a watchdog: whatever arrived before the stream ended or fell
// silent.
#pragma once

#include "Async/CancelToken.h"
#include "LanguageModel/GenerationSchema.h"
#include "LanguageModel/LanguageModelSession.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <optional>

namespace pellam::Streamed {

// How long the watchdog waits: for a first snapshot, for the next one after it, and between two looks.
struct Limits
{
    std::chrono::milliseconds firstWord = std::chrono::seconds(20);
    std::chrono::milliseconds stall = std::chrono::seconds(6);
    std::chrono::milliseconds poll = std::chrono::milliseconds(150);
};

// Streams the answer to `prompt` in `session` (which holds the caller's instructions), fitting `schema`, greedy and
// at most `maximumTokens` long, in a request of its own through ModelServer: it bypasses the model gate and health
// record. The caller looks every `poll` at the latest snapshot (the growing JSON read as far as it goes, a field
// absent until it begins) and takes it when the stream ends, when no snapshot came within `firstWord`, when none
// followed the last within `stall`, or when `caller` is cancelled; the request is then aborted. No limit on the
// total time. Nothing when no snapshot came. Never fails; await on a thread with an event loop. The caller checks
// that the model is ready first.
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> answer(LanguageModelSession session, QString prompt,
                                                             GenerationSchema schema, int maximumTokens,
                                                             Limits limits = {}, CancelToken caller = {});

} // namespace pellam::Streamed
