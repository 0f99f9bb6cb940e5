// What the search entry asks of the search, the typed-command reader and the language model, and what the search
// reads of the model, behind one small interface, so that tests give their own.
#pragma once

#include "Async/CancelToken.h"
#include "Model/FolderState.h"
#include "Model/PreferenceKinds.h"
#include "Model/TypedCommand.h"

#include "Records/HistoryEntry.h"
#include "Search/FileQuestions.h"
#include "Search/SearchHit.h"
#include "Search/SearchItemList.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace pellam {

// A pause that a cancel token cuts short: true when the whole time passed. The model's clock; tests give their own.
using Pause = std::function<QCoro::Task<bool>(std::chrono::milliseconds, CancelToken)>;

// What a search shows: the hits and the parts of the query it understood.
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
    // What the body reads of the model it serves; the functions are called on the main thread.
    struct Sources
    {
        // Where the profile keeps the index.
        FileUrl index;
        // The watched folders, in the user's order.
        std::function<QList<FileUrl>()> folders;
        // Whether the index reads what the files hold.
        std::function<bool()> readsInsides;
        std::function<QList<HistoryEntry>()> history;
        // The folder pages' states, whose waiting files are searched too.
        std::function<const QHash<FileUrl, FolderState> &()> pages;
        std::function<QDateTime()> now;
        Pause pause;
        // The index was refreshed: what a search found in it may be out of date.
        std::function<void()> refreshed;
    };

    virtual ~SearchBody() = default;
    // A move command the text reads as, or nothing.
    [[nodiscard]] virtual std::optional<FileCommand> readCommand(const QString &text) const = 0;
    [[nodiscard]] virtual bool isQuestion(const QString &text) const = 0;
    // The findings of `query`; `quick` is shown the first ones before the slower content search, unless `stop` came
    // first. After `stop` what comes back is not shown.
    virtual QCoro::Task<SearchFindings> find(QString query, SearchStyle style, CancelToken stop,
                                             std::function<void(const SearchFindings &)> quick) = 0;
    // The answer to a question about the files and the files it rests on (with empty text, those that may hold it),
    // or nothing.
    virtual QCoro::Task<std::optional<FileQuestions::Answer>> ask(QString question) = 0;
    // Every file the application knows: the index's items, then the waiting files it lacks. A body without an index
    // knows none.
    virtual QCoro::Task<SearchItemList> searchableItems() { co_return {}; }
    // Empties the index and reads everything again.
    virtual void rebuildIndex() = 0;
    // Brings the index up to date after `delay`.
    virtual void refreshIndex(std::chrono::seconds delay) = 0;
    // Brings the index up to date for the changed folder after `delay`; a body without an index of its own passes
    // it over.
    virtual void refreshFolder(const FileUrl &, std::chrono::seconds) {}
    // What it reads of the model it serves, told once as the model starts.
    virtual void attach(Sources) {}
    // The model is going: what the body runs for it stops, and its sources are not called again.
    virtual void detach() {}
};

} // namespace pellam
