// The folder pages' states: storing them and telling who follows them, the counts over them, the sorting stages.
#include "Model/FolderPages.h"

#include "Model/DestinationGroups.h"
#include "Model/Observed.h"
#include "Model/UserEdits.h"

#include "Records/PellamSettings.h"

namespace pellam {

FolderPages::FolderPages(Sources sources, QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_userEdits(std::make_unique<UserEdits>(m_sources.supportFolder))
{}

FolderPages::~FolderPages() = default;

void FolderPages::setStates(const QHash<FileUrl, FolderState> &value)
{
    // Starts from the old folders so that those about to vanish are told too. Going from A and B
    // to B and C tells A, B and C once each, then statesChanged once.
    QList<FileUrl> told = m_states.keys();
    for (auto state = value.cbegin(); state != value.cend(); ++state) {
        if (!m_states.contains(state.key()))
            told.append(state.key());
    }
    // The new states are in place before the first signal, so a listener reads them already. The
    // loop below runs over `told`, not the hash, so a listener that changes the states doesn't
    // upset it.
    m_states = value;
    for (const FileUrl &folder : std::as_const(told))
        emit stateChanged(folder);
    emit statesChanged();
}

void FolderPages::tellState(const FileUrl &folder)
{
    emit stateChanged(folder);
    emit statesChanged();
}

void FolderPages::storeState(const FileUrl &folder, const FolderState &state)
{
    m_states.insert(folder, state);
    tellState(folder);
}

void FolderPages::forgetSeen(const FileUrl &folder, const QList<FileUrl> &files)
{
    // Edits the stored state in place and emits nothing, unlike storeState(); a folder without a
    // page is left without one.
    const auto state = m_states.find(folder);
    if (state == m_states.end())
        return;
    for (const FileUrl &file : files)
        state->seen.remove(file);
}

void FolderPages::removePage(const FileUrl &folder)
{
    // Tells listeners only when a page was really there. The folder's deck stays in m_decks, so
    // deck() gives the same one if the page returns.
    if (m_states.remove(folder))
        tellState(folder);
}

int FolderPages::waitingCount() const
{
    int count = 0;
    // Sums the proposals of every page: pages with 2, 0 and 3 give 5.
    for (const auto &state : m_states)
        count += int(state.proposals.size());
    return count;
}

FlightDeck &FolderPages::deck(const FileUrl &folder)
{
    // The lookup adds an empty entry for a new folder, which the next lines fill. Later calls find
    // that deck, so its pond and tallies carry on.
    auto &made = m_decks[folder];
    if (!made)
        made = m_sources.makeDeck();
    return *made;
}

void FolderPages::setOpenGroup(const std::optional<QString> &value)
{
    assignObserved(*this, m_openGroup, value, &FolderPages::openGroupChanged);
}

void FolderPages::setFocusedCard(const std::optional<QString> &value)
{
    assignObserved(*this, m_focusedCard, value, &FolderPages::focusedCardChanged);
}

QString FolderPages::group(const std::optional<FileUrl> &destination) const
{
    // Settings are asked for on each call rather than kept, so the folder names used are those the
    // source gives at that moment.
    return DestinationGroups::group(destination, m_sources.settings().folderNames);
}

} // namespace pellam
