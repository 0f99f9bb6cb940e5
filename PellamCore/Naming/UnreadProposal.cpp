// The proposals made without reading a file.
#include "Naming/UnreadProposal.h"

#include "Understanding/TypeCategories.h"

namespace pellam::UnreadProposal {

FileCategory categoryOf(const FileFacts &facts)
{
    // value_or takes its argument already worked out, so the fallback is computed even when the
    // type settles the category; the settled category still wins whenever there is one.
    return Classifier::fixedCategory(facts).value_or(Classifier::fallbackCategory(facts));
}

Proposal unchanged(const FileFacts &facts, FileCategory category, std::optional<FileUrl> destination)
{
    return Proposal(facts.url, facts.name, std::move(destination), category, category.label(),
                    Proposal::Source::unchanged, std::nullopt);
}

} // namespace pellam::UnreadProposal
