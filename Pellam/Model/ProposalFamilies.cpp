// The folder names that group destinations into cards.
#include "Model/ProposalFamilies.h"

#include "Records/FileCategory.h"
#include "Records/Proposal.h"

namespace pellam::ProposalFamilies {

// Collects the events folder and each category's default folder into one set, leaving out
// categories without a folder. The static local is built on the first call, once even when threads
// race.
const QSet<QString> &families()
{
    static const QSet<QString> names = [] {
        QSet<QString> made{Proposal::eventsFolder};
        for (const FileCategory category : FileCategory::allCases()) {
            if (const auto folder = category.folderName())
                made.insert(*folder);
        }
        return made;
    }();
    return names;
}

} // namespace pellam::ProposalFamilies
