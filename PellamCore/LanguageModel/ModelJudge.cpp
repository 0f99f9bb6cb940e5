// A question about a file: gate, time limit, the one retry, and the one report to the health record.
#include "LanguageModel/ModelJudge.h"

#include "Async/WithTimeout.h"
#include "Foundation/BootClock.h"
#include "Foundation/PellamError.h"
#include "LanguageModel/LanguageModelError.h"

namespace pellam::ModelJudge {

namespace {

using Kind = LanguageModelError::Kind;

// The error's case, when it is the model's.
std::optional<Kind> modelKind(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LanguageModelError &modelError) {
        return modelError.kind();
    } catch (...) {
        return std::nullopt;
    }
}

bool timedOut(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PellamError &pellamError) {
        return pellamError.kind() == PellamError::Kind::timedOut;
    } catch (...) {
        return false;
    }
}

struct Question
{
    GenerationSchema schema;
    LanguageModelSession session;
    PromptBuilder prompt;
    QList<QImage> images;
    int tokens = 0;
    double limit = 0;
};

// One attempt under the time limit; the builder runs inside it. On time-out the token aborts the request.
QCoro::Task<QJsonObject> attempt(std::shared_ptr<const Question> question, int room, std::optional<quint64> seed)
{
    return withTimeout(question->limit, [question, room, seed](CancelToken token) -> QCoro::Task<QJsonObject> {
        const QString prompt = question->prompt(room);
        co_return co_await question->session.respond(
            prompt, question->schema, GenerationOptions{seed, 30, question->tokens}, question->images, token);
    });
}

// Design note: (1) the first attempt: room 5200, greedy; (2) on an error other than the time limit, exactly one
// retry, room 1800 greedy after a context overflow, else room 3000 with seed 7; (3) exactly one report of the
// question's last outcome; the first attempt's error is never reported when a retry follows.
QCoro::Task<QJsonObject> question(std::shared_ptr<const Question> question, ModelHealth &health)
{
    const BootClock::time_point start = BootClock::now();
    std::exception_ptr error;
    try {
        const QJsonObject answer = co_await attempt(question, firstRoom, std::nullopt);
        health.answered(BootClock::now() - start);
        co_return answer;
    } catch (...) {
        error = std::current_exception();
    }
    if (!timedOut(error)) {
        const bool overflow = modelKind(error) == Kind::exceededContextWindowSize;
        try {
            const QJsonObject answer = co_await attempt(question, overflow ? overflowRoom : fallbackRoom,
                                                        overflow ? std::nullopt : std::optional(fallbackSeed));
            health.answered(BootClock::now() - start);
            co_return answer;
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (timedOut(error))
        health.timedOut();
    else if (serviceFault(error))
        health.failed();
    std::rethrow_exception(error);
}

} // namespace

QCoro::Task<QJsonObject> ask(GenerationSchema schema, QString instructions, PromptBuilder prompt, QList<QImage> images,
                             int tokens, Asking asking)
{
    const double limit = asking.limit(images.size());
    auto asked =
        std::make_shared<const Question>(Question{std::move(schema), LanguageModelSession(std::move(instructions)),
                                                  std::move(prompt), std::move(images), tokens, limit});
    ModelHealth &health = *asking.health;
    co_return co_await asking.lane->run([asked, &health] { return question(asked, health); });
}

bool serviceFault(const std::exception_ptr &error)
{
    const std::optional<Kind> kind = modelKind(error);
    if (!kind)
        return true;
    switch (*kind) {
    case Kind::exceededContextWindowSize:
    case Kind::guardrailViolation:
    case Kind::unsupportedGuide:
    case Kind::unsupportedLanguageOrLocale:
    case Kind::decodingFailure:
    case Kind::refusal:
        return false;
    case Kind::rateLimited:
    case Kind::unavailable:
    case Kind::contentParsing:
        return true;
    }
    return true;
}

} // namespace pellam::ModelJudge
