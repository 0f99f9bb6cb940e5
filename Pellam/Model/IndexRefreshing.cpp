/*
 * Passes refresh requests on to the search body or, while the easy-going check holds, keeps a
 * single flag for them, so that several requests, folder ones included, collapse into one whole
 * refresh.
 */
#include "Model/IndexRefreshing.h"

#include "Model/SearchParts.h"

#include <utility>

namespace pellam {

namespace {

// An owed refresh waits this long once the computer is no longer easy-going.
constexpr std::chrono::seconds releasedRefreshDelay{2};

} // namespace

IndexRefreshing::IndexRefreshing(std::shared_ptr<SearchBody> search, std::function<bool()> easyGoing)
    : m_search(std::move(search)), m_easyGoing(std::move(easyGoing))
{}

void IndexRefreshing::refreshSoon(std::chrono::seconds after)
{
    if (m_easyGoing())
        m_waitsForPower = true;
    else
        m_search->refreshIndex(after);
}

void IndexRefreshing::refreshFolderSoon(const FileUrl &folder, std::chrono::seconds after)
{
    if (m_easyGoing())
        m_waitsForPower = true;
    else
        m_search->refreshFolder(folder, after);
}

void IndexRefreshing::refreshOwed()
{
    // The flag is cleared before the retry, because refreshSoon sets it again when the check still
    // holds.
    if (std::exchange(m_waitsForPower, false))
        refreshSoon(releasedRefreshDelay);
}

} // namespace pellam
