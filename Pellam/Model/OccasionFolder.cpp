// Where an occasion's pictures go.
#include "Model/OccasionFolder.h"

#include "Foundation/SafeNames.h"
#include "Records/Proposal.h"

namespace pellam {

std::optional<FileUrl> occasionFolder(const FileUrl &folder, const QString &name)
{
    const QString cleaned = SafeNames::sanitize(name);
    // "." and ".." would name "Events" itself or the folder above it, and a slash would name more
    // than one level.
    if (cleaned.isEmpty() || cleaned == u"." || cleaned == u".." || cleaned.contains(u'/'))
        return std::nullopt;
    const FileUrl events = folder.appending(Proposal::eventsFolder);
    const FileUrl made = events.appending(cleaned);
    // Checks the joined path as well: the result must lie directly inside "Events".
    if (made.parent() != events)
        return std::nullopt;
    return made;
}

} // namespace pellam
