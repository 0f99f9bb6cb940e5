// The proposals made without reading a file.
#include "Naming/UnreadProposal.h"

#include "Understanding/TypeCategories.h"

namespace pellam::UnreadProposal {

FileCategory categoryOf(const FileFacts &facts)
{
    return Classifier::fixedCategory(facts).value_or(Classifier::fallbackCategory(facts));
}

std::optional<FileUrl> categoryFolder(const PellamSettings &settings, FileCategory category, const FileUrl &folder)
{
    if (!settings.sortIntoFolders)
        return std::nullopt;
    const std::optional<QString> name = settings.folderName(category);
    return name ? std::optional(folder.appending(*name)) : std::nullopt;
}

Proposal unchanged(const FileFacts &facts, FileCategory category, std::optional<FileUrl> destination)
{
    return Proposal(facts.url, facts.name, std::move(destination), category, category.label(),
                    Proposal::Source::unchanged, std::nullopt);
}

} // namespace pellam::UnreadProposal
