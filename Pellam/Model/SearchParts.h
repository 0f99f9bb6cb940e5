// What the search entry asks of the search, the typed-command reader and the language model, behind small
// interfaces: their own issues fill them in, and until then the stand-ins find nothing.
#pragma once

#include "Async/CancelToken.h"
#include "Model/PreferenceKinds.h"
#include "Model/TypedCommand.h"

#include "Search/SearchHit.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace pellam {

// What a search shows: the hits, best first, and the parts of the query it understood.
struct SearchFindings
{
    QList<SearchHit> hits;
    QStringList understood;
};

// Whether the on-device language model can answer, and if not, why: switched off (no server set up), not
// supported, still preparing, or not answering.
enum class ModelStatus : quint8 { unavailable, preparing, ready, notEnabled, notSupported };

// The body of a search and of a question typed into it. Called on the main thread; the coroutines resume there and
// never throw (nothing found is an empty answer).
class SearchBody
{
public:
    virtual ~SearchBody() = default;
    // A move command the text reads as, or nothing.
    [[nodiscard]] virtual std::optional<FileCommand> readCommand(const QString &text) const = 0;
    [[nodiscard]] virtual bool isQuestion(const QString &text) const = 0;
    virtual QCoro::Task<SearchFindings> find(QString query, SearchStyle style) = 0;
    // The answer to a question about the files, or nothing.
    virtual QCoro::Task<std::optional<QString>> ask(QString question) = 0;
    // Empties the index and reads everything again.
    virtual void rebuildIndex() = 0;
    // Brings the index up to date after `delay`.
    virtual void refreshIndex(std::chrono::seconds delay) = 0;
};

// Until the search lands: typed commands, but no question, nothing found, no index.
class NoSearch : public SearchBody
{
public:
    std::optional<FileCommand> readCommand(const QString &text) const override { return TypedCommand::read(text); }
    bool isQuestion(const QString &) const override { return false; }
    QCoro::Task<SearchFindings> find(QString, SearchStyle) override { co_return SearchFindings{}; }
    QCoro::Task<std::optional<QString>> ask(QString) override { co_return std::nullopt; }
    void rebuildIndex() override {}
    void refreshIndex(std::chrono::seconds) override {}
};

// A pause that a cancel token cuts short: true when the whole time passed. The model's clock; tests give their own.
using Pause = std::function<QCoro::Task<bool>(std::chrono::milliseconds, CancelToken)>;

} // namespace pellam
