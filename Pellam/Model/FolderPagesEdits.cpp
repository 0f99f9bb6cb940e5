// Editing proposals before a sort: leaving files out, renaming them, moving them between cards, teaching their kind.
#include "Model/FolderPages.h"
#include "Model/UserEdits.h"

#include "Naming/Pellamer.h"

#include <algorithm>

namespace pellam {

namespace {

// The card a waiting proposal is on: where the user put it, else the card of its destination.
QString cardOf(const FolderPages &pages, const FolderState &state, const Proposal &proposal)
{
    const auto placed = state.groups.constFind(proposal.original());
    if (placed != state.groups.cend())
        return *placed;
    return pages.group(proposal.moves() ? proposal.destinationFolder : std::nullopt);
}

// The user's word on the kind is sure and wants no closer look; it leads the reasons, replacing any earlier one.
void takeKind(Proposal &proposal, FileCategory category, std::optional<FileUrl> destination)
{
    proposal.category = category;
    proposal.destinationFolder = std::move(destination);
    proposal.sure = true;
    proposal.sharpens = false;
    QList<Reason> why{Reason(Reason::Kind::learned, category.label())};
    std::copy_if(proposal.why.cbegin(), proposal.why.cend(), std::back_inserter(why),
                 [](const Reason &reason) { return reason.kind != Reason::Kind::learned; });
    proposal.why = why;
}

} // namespace

void FolderPages::skip(const Proposal &proposal, const FileUrl &folder)
{
    emit leftAlone(proposal.original().path());
    m_userEdits->forget(proposal.original());
    const auto found = m_states.find(folder);
    if (found == m_states.end())
        return;
    const auto removed = found->proposals.removeIf(
        [&proposal](const Proposal &waiting) { return waiting.original() == proposal.original(); });
    if (removed > 0)
        m_sources.withSpring("float", [&] { tellState(folder); });
}

void FolderPages::rename(const Proposal &proposal, const QString &name, const FileUrl &folder)
{
    const auto found = m_states.find(folder);
    if (found == m_states.end())
        return;
    const FileUrl &file = proposal.original();
    const auto waiting = std::find_if(found->proposals.begin(), found->proposals.end(),
                                      [&file](const Proposal &candidate) { return candidate.original() == file; });
    if (waiting == found->proposals.end())
        return;
    if (name == file.fileName() && proposal.newName != file.fileName())
        emit nameKept(proposal.category);
    // The engine's own name stays for the rename lesson at sort time, however often the user changes it.
    if (!found->edited.contains(file))
        found->edited.insert(file, proposal.newName);
    waiting->newName = name;
    m_userEdits->rename(file, name);
    tellState(folder);
}

bool FolderPages::move(const QList<FileUrl> &files, const QString &card, const FileUrl &folder)
{
    m_draggingInside.reset();
    if (card == Proposal::duplicatesFolder || !m_states.contains(folder))
        return false;
    FolderState state = m_states.value(folder);
    const auto model = std::find_if(state.proposals.cbegin(), state.proposals.cend(),
                                    [&](const Proposal &waiting) { return cardOf(*this, state, waiting) == card; });
    if (model == state.proposals.cend())
        return false;
    const FileCategory category = model->category;
    const std::optional<FileUrl> destination = model->destinationFolder;
    // File URLs are standardized when made ("." and ".." resolved, the disk untouched), so they compare as they are.
    const QSet<FileUrl> dropped(files.cbegin(), files.cend());
    bool changed = false;
    for (Proposal &proposal : state.proposals) {
        if (!dropped.contains(proposal.original()) || cardOf(*this, state, proposal) == card)
            continue;
        emit kindTaught(proposal, category);
        m_userEdits->teach(proposal.original(), category);
        takeKind(proposal, category, destination);
        state.groups.insert(proposal.original(), card);
        changed = true;
    }
    if (changed)
        m_sources.withSpring("settle", [&] { storeState(folder, state); });
    return changed;
}

void FolderPages::teach(const Proposal &proposal, FileCategory category, const FileUrl &folder)
{
    // The lesson and the file's edit hold whatever became of the page meanwhile.
    emit kindTaught(proposal, category);
    m_userEdits->teach(proposal.original(), category);
    if (!m_states.contains(folder))
        return;
    FolderState state = m_states.value(folder);
    const auto waiting =
        std::find_if(state.proposals.begin(), state.proposals.end(),
                     [&proposal](const Proposal &candidate) { return candidate.original() == proposal.original(); });
    if (waiting == state.proposals.end())
        return;
    takeKind(
        *waiting, category,
        Pellamer(m_sources.settings(), m_sources.lessons()).destination(category, folder, std::nullopt, std::nullopt));
    // The taught kind decides the card, over an earlier move to another one.
    state.groups.insert(waiting->original(), group(waiting->moves() ? waiting->destinationFolder : std::nullopt));
    m_sources.withSpring("settle", [&] { storeState(folder, state); });
}

// As the user's own changes did: the kind first (its place, a card of its own), then the name over the engine's, which
// stays for the rename lesson at sort time.
void FolderPages::takeUserEdits(QList<Proposal> &proposals, FolderState &state, const FileUrl &folder) const
{
    for (Proposal &proposal : proposals) {
        const std::optional<UserEdits::Edit> edit = m_userEdits->edit(proposal.original());
        if (!edit)
            continue;
        if (edit->kind)
            takeKind(proposal, *edit->kind,
                     Pellamer(m_sources.settings(), m_sources.lessons())
                         .destination(*edit->kind, folder, std::nullopt, std::nullopt));
        if (edit->name && *edit->name != proposal.newName) {
            if (!state.edited.contains(proposal.original()))
                state.edited.insert(proposal.original(), proposal.newName);
            proposal.newName = *edit->name;
        }
    }
}

bool FolderPages::isWaiting(const FileUrl &file) const
{
    // File URLs are standardized when made, so a path written with "." or ".." parts matches here.
    return std::any_of(m_states.cbegin(), m_states.cend(), [&file](const FolderState &state) {
        return std::any_of(state.proposals.cbegin(), state.proposals.cend(),
                           [&file](const Proposal &proposal) { return proposal.original() == file; });
    });
}

} // namespace pellam
