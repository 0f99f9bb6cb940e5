// The real naming engine behind the model's narrow interface.
#include "Model/NamingEngine.h"

#include "Model/ReadingLanes.h"
#include "Naming/Pellamer.h"

namespace pellam {

namespace {

// Adapts a Pellamer to the NamingEngine interface: the factory at the end builds one from the
// settings and lessons, and each override forwards to it. Only the first answer is handed to a
// lane thread here; the other coroutines are called on the caller's thread. The duplicate and
// reading-order calls go to static functions and use none of the held engine.
class PellamerEngine final : public NamingEngine
{
public:
    explicit PellamerEngine(Pellamer engine) : m_engine(std::move(engine)) {}

    QCoro::Task<Proposal> firstAnswer(FileUrl file, FileUrl folder, double seconds, CancelToken stop) const override
    {
        Pellamer::Context context;
        context.operation.cancel = std::move(stop);
        // The engine's own work (facts, naming rules) would otherwise run on the awaiting thread.
        return ReadingLanes::onLaneThread([engine = m_engine, file, folder, seconds, context] {
            // All that is used here was captured by value: firstAnswer returns its task without
            // awaiting it, so its parameters may be gone by the time a lane thread gets here.
            return engine.firstAnswer(file, folder, seconds, context);
        });
    }
    Proposal duplicate(const FileUrl &file, const FileUrl &original, const FileUrl &folder) const override
    {
        return Pellamer::duplicate(file, original, folder);
    }
    QList<FileUrl> readingOrder(const QList<FileUrl> &files) const override { return Pellamer::readingOrder(files); }
    QCoro::Task<Proposal> sharpened(Proposal first, FileUrl folder, double seconds) const override
    {
        return m_engine.sharpened(std::move(first), std::move(folder), seconds);
    }
    QCoro::Task<Proposal> readAgain(Proposal waiting, FileUrl folder, bool last, double seconds) const override
    {
        return m_engine.readAgain(std::move(waiting), std::move(folder), last, seconds);
    }
    QCoro::Task<std::optional<Proposal>> proposal(FileUrl file, FileUrl folder, double seconds) const override
    {
        return m_engine.proposal(std::move(file), std::move(folder), seconds);
    }

private:
    Pellamer m_engine;
};

} // namespace

std::shared_ptr<const NamingEngine> NamingEngine::pellamer(const PellamSettings &settings, const Lessons &lessons)
{
    return std::make_shared<PellamerEngine>(Pellamer(settings, lessons));
}

} // namespace pellam
