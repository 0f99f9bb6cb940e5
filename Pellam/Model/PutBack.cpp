// Moving the files of an undo back through the organizer.
#include "Model/PutBack.h"

#include "Foundation/PellamError.h"
#include "Moving/Organizer.h"

namespace pellam {

PutBack PutBack::run(const QList<HistoryEntry> &entries, const FileMover &mover)
{
    PutBack outcome;
    for (const HistoryEntry &entry : entries) {
        try {
            outcome.places.append(Organizer::undo(entry, mover));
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
