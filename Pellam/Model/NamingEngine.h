// What the application model asks of the naming engine, behind one narrow interface so that tests can script the
// answers, their delays and their time-outs.
#pragma once

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Naming/Lessons.h"
#include "Records/PellamSettings.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// One engine made from one moment's settings and lessons; it keeps them unchanged. The coroutines are awaited on the
// main thread, several at once, and never fail: a file that can't be read gets a proposal all the same. `duplicate`
// and `readingOrder` read file facts on the calling thread, so the model calls them from a pool.
class NamingEngine
{
public:
    virtual ~NamingEngine() = default;

    // The fast answer without the language model; the waiting proposal when `seconds` pass first. `stop` ends the
    // reading early (its answer is then dropped by the caller).
    virtual QCoro::Task<Proposal> firstAnswer(FileUrl file, FileUrl folder, double seconds, CancelToken stop) const = 0;
    // The proposal that sends a copy into the folder's "Duplicates", made without reading content.
    virtual Proposal duplicate(const FileUrl &file, const FileUrl &original, const FileUrl &folder) const = 0;
    // The files, cheapest and newest first.
    virtual QList<FileUrl> readingOrder(const QList<FileUrl> &files) const = 0;
    // A first answer looked at again with the language model; the first answer itself when `seconds` pass first.
    virtual QCoro::Task<Proposal> sharpened(Proposal first, FileUrl folder, double seconds) const = 0;
    // One more try at a reading that ran out (Pellamer::readAgain); `waiting` unchanged when `seconds` pass first.
    virtual QCoro::Task<Proposal> readAgain(Proposal waiting, FileUrl folder, bool last, double seconds) const = 0;
    // The whole proposal, or nothing when `seconds` pass first.
    virtual QCoro::Task<std::optional<Proposal>> proposal(FileUrl file, FileUrl folder, double seconds) const = 0;

    // An engine over the user's settings and lessons; tests give their own maker.
    using Maker = std::function<std::shared_ptr<const NamingEngine>(const PellamSettings &, const Lessons &)>;
    // The real engine.
    static std::shared_ptr<const NamingEngine> pellamer(const PellamSettings &settings, const Lessons &lessons);
};

} // namespace pellam
