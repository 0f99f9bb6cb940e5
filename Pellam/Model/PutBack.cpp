// Moving the files of an undo back through the organizer.
#include "Model/PutBack.h"

#include "Foundation/PellamError.h"
#include "Moving/Organizer.h"
#include "Platform/Trash.h"

namespace pellam {

PutBack PutBack::run(const QList<HistoryEntry> &entries, const FileMover &mover)
{
    PutBack outcome;
    const QList<Organizer::Returned> returned = Organizer::undo(entries, mover);
    for (qsizetype n = 0; n < entries.size(); ++n) {
        const HistoryEntry &entry = entries[n];
        try {
            if (returned[n].failure)
                std::rethrow_exception(returned[n].failure);
            outcome.places.append(*returned[n].place);
            // Back from the Trash: the Trash should no longer list it.
            Trash::forget(entry.to);
            outcome.entries.append(entry);
        } catch (const PellamError &error) {
            if (error.kind() == PellamError::Kind::missing)
                outcome.missing.append(error.url());
            else
                outcome.failed.append({entry.to, std::current_exception()});
        } catch (...) {
            outcome.failed.append({entry.to, std::current_exception()});
        }
    }
    return outcome;
}

} // namespace pellam
