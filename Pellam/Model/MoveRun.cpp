// One run of moves, one file after another on a pool thread, each outcome passed to the main thread.
#include "Model/MoveRun.h"

#include "Foundation/PellamError.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <chrono>
#include <utility>
#include <vector>

namespace pellam {

namespace {

// Quick moves are passed on a few at a time; a slower one passes what it follows at once after it.
constexpr std::chrono::milliseconds passEvery{2};

} // namespace

bool MoveRun::Outcome::missing() const
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const PellamError &error) {
        return error.kind() == PellamError::Kind::missing;
    } catch (...) {
        return false;
    }
}

bool MoveRun::Outcome::endsRun() const
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Organizer::NotRecorded &) {
        return true;
    } catch (...) {
        return false;
    }
}

void MoveRun::run(OutcomeQueue<Outcome> &outcomes, const CancelToken &stop) const
{
    std::vector<Outcome> held;
    QElapsedTimer sincePassed;
    sincePassed.start();
    const auto pass = [&] {
        outcomes.push(std::exchange(held, {}));
        sincePassed.restart();
    };
    for (const Proposal &proposal : proposals) {
        if (stop.isCancelled())
            break;
        held.push_back(carryOut(proposal));
        if (held.back().endsRun())
            break;
        if (sincePassed.elapsed() >= passEvery.count())
            pass();
    }
    pass();
    outcomes.finish();
}

std::shared_ptr<OutcomeQueue<MoveRun::Outcome>> MoveRun::start(const CancelToken &stop) const
{
    auto outcomes = std::make_shared<OutcomeQueue<Outcome>>();
    QThreadPool::globalInstance()->start([run = *this, outcomes, stop] { run.run(*outcomes, stop); });
    return outcomes;
}

// Without a check, a file no longer there is told by the organizer itself (PellamError::missing): no look first.
MoveRun::Outcome MoveRun::carryOut(const Proposal &proposal) const
{
    Outcome outcome{proposal, std::nullopt, nullptr};
    try {
        const Verdict verdict = check ? check(proposal) : Verdict::move;
        if (verdict == Verdict::gone)
            outcome.failure = std::make_exception_ptr(PellamError::missing(proposal.original()));
        else if (verdict == Verdict::move)
            outcome.applied = Organizer::apply(proposal, batch, settings, FileMover(), folder);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

} // namespace pellam
