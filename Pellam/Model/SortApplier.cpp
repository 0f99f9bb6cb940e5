#include "Model/SortApplier.h"

#include "Foundation/PellamError.h"
#include "Foundation/SafeNames.h"

#include <QFileInfo>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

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
    for (const Proposal &planned : proposals) {
        if (stop.isCancelled())
            break;
        const QString name = SafeNames::sanitize(planned.newName);
        if (name.isEmpty())
            continue;
        SortOutcome outcome{planned, {}, std::nullopt, nullptr};
        const QFileInfo file(planned.original().path());
        if (!file.exists() && !file.isSymLink()) {
            outcome.failure = std::make_exception_ptr(PellamError::missing(planned.original()));
            outcomes.push(std::move(outcome));
            continue;
        }
        outcome.proposal.newName = name;
        outcome.label = labels.value(planned.original(), u"Renamed in place"_s);
        bool stopped = false;
        try {
            outcome.applied = Organizer::apply(outcome.proposal, batch, settings, FileMover(), folder);
        } catch (const Organizer::NotRecorded &) {
            outcome.failure = std::current_exception();
            stopped = true;
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        outcomes.push(std::move(outcome));
        if (stopped)
            break;
    }
    outcomes.finish();
}

} // namespace pellam
