// The engine's entry: a file's first answer without the language model, and the timed forms of the entry points.
#include "Async/WithTimeout.h"
#include "Files/FileInspector.h"
#include "Naming/Pellamer.h"
#include "Naming/UnreadProposal.h"
#include "Reading/ContentReader.h"
#include "Reading/ReadingGuard.h"
#include "Understanding/TypeCategories.h"

namespace pellam {
namespace {

// Runs `work(context)` within `seconds`; nothing when time ran out. The work gets a context of its own whose token
// the time limit cancels, and which the caller's token cancels too.
template <typename Work, typename T = typename std::invoke_result_t<Work, EngineContext>::value_type>
QCoro::Task<std::optional<T>> withinLimit(double seconds, EngineContext context, Work work)
{
    const CancelToken callerToken = context.operation.cancel;
    const CancelToken timedToken;
    const int link = callerToken.onCancel([timedToken] { timedToken.cancel(); });
    std::optional<T> answer;
    std::exception_ptr failure;
    try {
        answer = co_await withTimeout(seconds, [context, timedToken, work = std::move(work)](CancelToken limit) {
            limit.onCancel([timedToken] { timedToken.cancel(); });
            EngineContext inner = context;
            inner.operation.cancel = timedToken;
            return work(inner);
        });
    } catch (const PellamError &error) {
        if (error.kind() != PellamError::Kind::timedOut)
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    callerToken.removeCallback(link);
    if (failure)
        std::rethrow_exception(failure);
    co_return answer;
}

bool isSuspect(const FileUrl &file)
{
    const std::shared_ptr<ReadingGuard> guard = ReadingGuard::shared();
    return guard && guard->isSuspect(file);
}

// A first answer whose reading ran out: it waits, and a closer look reads it again.
Proposal readLater(const Pellamer &engine, const FileUrl &file, const FileUrl &folder)
{
    Proposal awaiting = engine.awaitingReading(file, folder);
    awaiting.sharpens = awaiting.reading == Proposal::Reading::waiting;
    return awaiting;
}

} // namespace

// A file whose type settles its category is read only when its name or, for a video, its folder comes from what it
// holds; everything else wanted is read, text recognition refusing to wait for its lane's warm-up.
QCoro::Task<Proposal> Pellamer::firstAnswer(FileUrl file, FileUrl folder, Context context) const
{
    const FileFacts facts = FileInspector::facts(file);
    const bool nameWanted = wantsName(facts);
    const std::optional<FileCategory> fixed = Classifier::fixedCategory(facts);
    if (fixed) {
        const bool videoFolder = *fixed == FileCategory::video && settings.sortIntoFolders;
        if (!(Classifier::namedFromContent(*fixed) && (nameWanted || videoFolder)))
            co_return following(
                UnreadProposal::unchanged(facts, *fixed, destination(*fixed, folder, std::nullopt, std::nullopt)),
                folder);
    }
    if (isSuspect(file))
        co_return waiting(file, folder);
    if (!nameWanted && !settings.sortIntoFolders)
        co_return following(UnreadProposal::unchanged(facts, Classifier::fallbackCategory(facts), std::nullopt),
                            folder);

    PictureServices services = PictureServices::standard(WarmUp::refuse);
    services.trace = context.noter();
    const FileContent content = co_await ContentReader::read(facts, context.operation, std::move(services));
    if (content.wordsMissed)
        co_return readLater(*this, file, folder);
    const std::optional<Judgement> judged = content.heard ? spokenTitle(facts, content) : std::nullopt;
    Proposal proposal = build(facts, content, judged, folder, context);
    proposal.sharpens = wantsCloserLook(facts, content, context);
    co_return following(proposal, folder);
}

QCoro::Task<Proposal> Pellamer::firstAnswer(FileUrl file, FileUrl folder, double seconds, Context context) const
{
    std::optional<Proposal> answer =
        co_await withinLimit(seconds, context, [engine = *this, file, folder](Context inner) {
            return engine.firstAnswer(file, folder, std::move(inner));
        });
    co_return answer ? std::move(*answer) : readLater(*this, file, folder);
}

QCoro::Task<Proposal> Pellamer::proposal(FileUrl file, FileUrl folder, Context context) const
{
    Proposal first = co_await firstAnswer(file, folder, context);
    if (!first.sharpens)
        co_return first;
    co_return co_await sharpened(std::move(first), std::move(folder), std::move(context));
}

QCoro::Task<std::optional<Proposal>> Pellamer::proposal(FileUrl file, FileUrl folder, double seconds,
                                                        Context context) const
{
    co_return co_await withinLimit(seconds, context, [engine = *this, file, folder](Context inner) {
        return engine.proposal(file, folder, std::move(inner));
    });
}

QCoro::Task<Proposal> Pellamer::sharpened(Proposal first, FileUrl folder, double seconds, Context context) const
{
    std::optional<Proposal> answer =
        co_await withinLimit(seconds, context, [engine = *this, first, folder](Context inner) {
            return engine.sharpened(first, folder, std::move(inner));
        });
    co_return answer ? std::move(*answer) : std::move(first);
}

QCoro::Task<Proposal> Pellamer::readAgain(Proposal waiting, FileUrl folder, bool last, double seconds,
                                          Context context) const
{
    std::optional<Proposal> answer =
        co_await withinLimit(seconds, context, [engine = *this, waiting, folder, last](Context inner) {
            return engine.readAgain(waiting, folder, last, std::move(inner));
        });
    co_return answer ? std::move(*answer) : std::move(waiting);
}

} // namespace pellam
