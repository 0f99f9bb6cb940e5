// One run of moves, one file after another on a pool thread, each outcome passed to the main thread.
#include "Model/MoveRun.h"

#include "Foundation/PellamError.h"
#include "Model/MoveRecorder.h"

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
    const auto hold = [&](Outcome &&outcome) {
        held.push_back(std::move(outcome));
        if (sincePassed.elapsed() >= passEvery.count())
            pass();
    };
    const auto halted = [&] { return stop.isCancelled() || MoveJournal::current() != journal; };
    PlaceNumbers numbers;
    for (qsizetype next = 0; next < proposals.size() && !halted();) {
        // One group: the check's verdicts up to a group's worth of files to move, each outcome in its proposal's place.
        std::vector<Outcome> group;
        QList<Proposal> moving;
        std::vector<size_t> placeOf;
        for (; next < proposals.size() && moving.size() < Organizer::changesPerSync && !halted(); ++next) {
            if (std::optional<Outcome> decided = judge(proposals[next])) {
                group.push_back(std::move(*decided));
                continue;
            }
            placeOf.push_back(group.size());
            moving.append(proposals[next]);
            group.push_back(Outcome{proposals[next], std::nullopt, nullptr});
        }
        // The checks took their time: with the journal gone meanwhile, even the group's first file stays put.
        if (MoveJournal::current() != journal)
            break;
        size_t told = 0;
        qsizetype tried = 0;
        bool ended = false;
        const auto done = [&](qsizetype index, Organizer::Attempt attempt) {
            Outcome &outcome = group[placeOf[size_t(index)]];
            outcome.applied = std::move(attempt.applied);
            outcome.failure = attempt.failure;
            ended = outcome.endsRun();
            ++tried;
            for (; told <= placeOf[size_t(index)]; ++told)
                hold(std::move(group[told]));
        };
        if (mode == Mode::trash)
            Organizer::trash(moving, batch, FileMover(), halted, done);
        else
            Organizer::apply(moving, batch, settings, FileMover(), folder, halted, done, &numbers);
        // Stopped or refused part-way: the verdicts after the last file tried are not passed on, as if not asked.
        if (ended || tried < moving.size())
            break;
        for (; told < group.size(); ++told)
            hold(std::move(group[told]));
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

QCoro::Task<MoveRun::Moved> MoveRun::inTurn(QList<MoveRun> runs, CancelToken stop)
{
    // The caller adds the entries to the history once every run is over; a file no longer there is told.
    MoveRecorder recorder({}, 0, MoveRecorder::Missing::tell);
    for (const MoveRun &run : runs) {
        const auto outcomes = run.start(stop);
        bool ended = false;
        while (const std::optional<Outcome> outcome = co_await outcomes->next(stop)) {
            recorder.take(*outcome);
            ended = ended || outcome->endsRun();
        }
        if (ended || stop.isCancelled())
            break;
    }
    co_return Moved{recorder.entries(), recorder.sentences()};
}

// Without a check, a file no longer there is told by the organizer itself (PellamError::missing): no look first.
std::optional<MoveRun::Outcome> MoveRun::judge(const Proposal &proposal) const
{
    try {
        switch (check ? check(proposal) : Verdict::move) {
        case Verdict::move:
            return std::nullopt;
        case Verdict::leave:
            return Outcome{proposal, std::nullopt, nullptr};
        case Verdict::gone:
            return Outcome{proposal, std::nullopt, std::make_exception_ptr(PellamError::missing(proposal.original()))};
        }
    } catch (...) {
        return Outcome{proposal, std::nullopt, std::current_exception()};
    }
    return std::nullopt;
}

} // namespace pellam
