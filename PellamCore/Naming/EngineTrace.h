// The engine's trace and replay: a look inside one file's naming, and a recorded model answer to run it again with.
#pragma once

#include "Async/OperationContext.h"
#include "Foundation/JsonCoding.h"
#include "LanguageModel/Judgement.h"
#include "Records/FileCategory.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pellam {

// The model's answer as the engine used it for one file; stored as JSON with the keys "judged", "said" and "sure".
struct ModelAnswer
{
    std::optional<Judgement> judged;  // its category is the one that stood after any second opinion
    std::optional<FileCategory> said; // the category the model gave before a second opinion
    bool sure = false;                // the model's category stood

    friend bool operator==(const ModelAnswer &, const ModelAnswer &) = default;
};

namespace json {
// Writing leaves "judged" and "said" out when absent and always writes "sure". Reading takes missing or null
// "judged" and "said" as absent, requires "sure" and ignores other keys; throws DecodingError.
template <> struct Coder<ModelAnswer>
{
    static ModelAnswer decode(const QJsonValue &value);
    static QJsonValue encode(const ModelAnswer &answer);
};
// The judgement's stored form: field names as keys, absent optionals left out, "summary" and "saw" required.
template <> struct Coder<Judgement>
{
    static Judgement decode(const QJsonValue &value);
    static QJsonValue encode(const Judgement &judgement);
};
} // namespace json

// What one file's naming noted: the trace lines, the model answer the engine used and the confidence signals.
// Shared by every task that works on the file (make it with std::make_shared); any thread may call any member, and
// each note and each read is whole under the one lock. Lines of one task keep their order.
class EngineTrace
{
public:
    EngineTrace() = default;
    EngineTrace(const EngineTrace &) = delete;
    EngineTrace &operator=(const EngineTrace &) = delete;

    // Appends one line.
    void note(const QString &line);
    // A copy of the lines in the order they were noted.
    [[nodiscard]] QStringList lines() const;

    // Records the model answer the engine used (the sharpening step does, once it has settled the category).
    void setModel(ModelAnswer answer);
    [[nodiscard]] std::optional<ModelAnswer> model() const;

    // The confidence signals by name, replaced whole by each keep.
    void keepSignals(QHash<QString, double> signalValues);
    [[nodiscard]] std::optional<QHash<QString, double>> kept() const;

private:
    mutable std::mutex m_lock;
    QStringList m_noted;
    std::optional<ModelAnswer> m_answered;
    std::optional<QHash<QString, double>> m_kept;
};

// A recorded model answer that stands in for the language model: with a replay the engine never asks the model.
// Immutable once made; shared freely between threads.
class EngineReplay
{
public:
    // `answer`: the recorded answer for the one file being named, absent when the recorded run had none (the file
    // then counts as one the model cannot be asked about). `modelOn`: the recorded run had the model switched on.
    EngineReplay(std::optional<ModelAnswer> answer, bool modelOn) : m_answer(std::move(answer)), m_modelOn(modelOn) {}

    [[nodiscard]] const std::optional<ModelAnswer> &answer() const { return m_answer; }
    [[nodiscard]] bool modelOn() const { return m_modelOn; }

private:
    const std::optional<ModelAnswer> m_answer;
    const bool m_modelOn;
};

// The small value every naming operation passes down by value, to each step and to the tasks a time limit starts:
// the operation's cancel token and stopwatch, and the trace and replay of one file. Only the naming evaluation sets
// a trace or a replay; in the application both are absent, nothing is collected and the model is asked for real.
struct EngineContext
{
    OperationContext operation;
    std::shared_ptr<EngineTrace> trace;         // absent: nothing is noted
    std::shared_ptr<const EngineReplay> replay; // absent: the model is asked for real

    [[nodiscard]] bool traced() const { return trace != nullptr; }

    // Notes one line when a trace is set; does nothing otherwise.
    void note(const QString &line) const
    {
        if (trace)
            trace->note(line);
    }

    // Notes the line that `makeLine` gives, building it only when a trace is set.
    template <typename MakeLine>
    requires std::is_invocable_r_v<QString, MakeLine>
    void note(MakeLine &&makeLine) const
    {
        if (trace)
            trace->note(std::forward<MakeLine>(makeLine)());
    }

    // A line taker for layers below the engine (content reading, picture titles): empty when nothing is traced.
    [[nodiscard]] std::function<void(const QString &)> noter() const;
};

} // namespace pellam
