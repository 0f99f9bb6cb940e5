// The moves of one folder page's sort, one after another on a pool thread, each outcome passed to the page.
#include "Model/SortApplier.h"

#include "Foundation/PellamError.h"
#include "Foundation/SafeNames.h"

#include <QElapsedTimer>

#include <chrono>
#include <utility>
#include <vector>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// Quick moves are passed on a few at a time; a slower one passes what it follows at once after it.
constexpr std::chrono::milliseconds passEvery{2};

} // namespace

bool SortOutcome::missing() const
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

void SortApplier::run(OutcomeQueue<SortOutcome> &outcomes, const CancelToken &stop) const
{
    std::vector<SortOutcome> held;
    QElapsedTimer sincePassed;
    sincePassed.start();
    const auto pass = [&] {
        outcomes.push(std::exchange(held, {}));
        sincePassed.restart();
    };
    for (const Proposal &planned : proposals) {
        if (stop.isCancelled())
            break;
        const QString name = SafeNames::sanitize(planned.newName);
        if (name.isEmpty())
            continue;
        // A file no longer there is told by the organizer itself (PellamError::missing): no look of our own first.
        SortOutcome outcome{planned, labels.value(planned.original(), u"Renamed in place"_s), std::nullopt, nullptr};
        outcome.proposal.newName = name;
        bool stopped = false;
        try {
            outcome.applied = Organizer::apply(outcome.proposal, batch, settings, FileMover(), folder);
        } catch (const Organizer::NotRecorded &) {
            outcome.failure = std::current_exception();
            stopped = true;
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        held.push_back(std::move(outcome));
        if (stopped)
            break;
        if (sincePassed.elapsed() >= passEvery.count())
            pass();
    }
    pass();
    outcomes.finish();
}

} // namespace pellam
