// The user's rules decide a proposal last; the waiting proposals of a file left unread or not read in time.
#include "Files/FileInspector.h"
#include "Naming/Pellamer.h"
#include "Naming/UnreadProposal.h"
#include "Understanding/TypeCategories.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// The first rule in the user's order that `fits` accepts; later rules are not looked at.
template <typename Fits> const Rule *firstFitting(const QList<Rule> &rules, Fits fits)
{
    const auto found = std::find_if(rules.cbegin(), rules.cend(), fits);
    return found == rules.cend() ? nullptr : &*found;
}

QString aboutText(const QStringList &parts)
{
    return parts.join(u' ');
}

} // namespace

Proposal Pellamer::following(const Proposal &proposal, const FileUrl &folder) const
{
    const QList<Rule> &rules = settings.rules;
    if (rules.isEmpty())
        return proposal;
    const FileFacts facts = FileInspector::facts(proposal.original());
    const QString about = aboutText({proposal.newName, proposal.summary, aboutText(facts.origins)});
    const Rule *rule = firstFitting(rules, [&](const Rule &candidate) {
        return candidate.fits(facts.name, about, proposal.category, facts.fileExtension, folder.fileName());
    });
    if (!rule)
        return proposal;
    Proposal decided = rule->apply(proposal, folder);
    decided.sharpens = false;
    decided.sure = true;
    return decided;
}

// A file left unread has only its name, type, origins and place to go by: a rule about kinds counts only when the
// type settles the kind, and its summary (a kind guessed from the type) is no evidence for a rule's words. A rule
// that keeps the name leaves the folder a guess, so the file still waits for the user.
Proposal Pellamer::waiting(const FileUrl &file, const FileUrl &folder) const
{
    const FileFacts facts = FileInspector::facts(file);
    const FileCategory category = UnreadProposal::categoryOf(facts);
    Proposal proposal =
        UnreadProposal::unchanged(facts, category, destination(category, folder, std::nullopt, std::nullopt));
    proposal.sure = false;

    const bool kindKnown = Classifier::fixedCategory(facts).has_value();
    const QString about = aboutText({facts.name, aboutText(facts.origins)});
    const Rule *rule = firstFitting(settings.rules, [&](const Rule &candidate) {
        return (kindKnown || candidate.kinds.isEmpty()) &&
               candidate.fits(facts.name, about, category, facts.fileExtension, folder.fileName());
    });
    if (!rule)
        return proposal;
    Proposal decided = rule->apply(proposal, folder);
    decided.sure = rule->action != Rule::Action::keepName;
    return decided;
}

// A rule that settles the file without reading it leaves nothing to wait for.
Proposal Pellamer::awaitingReading(const FileUrl &file, const FileUrl &folder) const
{
    Proposal proposal = waiting(file, folder);
    if (proposal.sure)
        return proposal;
    proposal.reading = Proposal::Reading::waiting;
    proposal.doubts = {u"Waiting for its reading"_s};
    return proposal;
}

} // namespace pellam
