// The search index's refreshes as the model asks for them: after a delay, or owed while the computer is easy-going.
#pragma once

#include "Foundation/FileUrl.h"

#include <chrono>
#include <functional>
#include <memory>

namespace pellam {

class SearchBody;

// Made and owned by the application model over its search body, which outlives it; main thread only. It owns the
// mark of a refresh owed. Nothing fails here: the body runs its refreshes and reports its own failures.
class IndexRefreshing
{
public:
    IndexRefreshing(std::shared_ptr<SearchBody> search, std::function<bool()> easyGoing);

    // A refresh is owed until the computer is no longer easy-going.
    bool waitsForPower() const { return m_waitsForPower; }
    // Refreshes the whole index `after` from now, or owes the refresh while the computer is easy-going.
    void refreshSoon(std::chrono::seconds after = std::chrono::seconds(2));
    // The same for the folder's part of the index alone; owed as a whole refresh while the computer is easy-going.
    void refreshFolderSoon(const FileUrl &folder, std::chrono::seconds after);
    // The refresh owed goes ahead now, unless the computer has become easy-going again; nothing when none is owed.
    void refreshOwed();

private:
    std::shared_ptr<SearchBody> m_search;
    std::function<bool()> m_easyGoing;
    bool m_waitsForPower = false;
};

} // namespace pellam
