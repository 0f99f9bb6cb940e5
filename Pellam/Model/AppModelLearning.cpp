#include "Model/AppModel.h"

#include <algorithm>

namespace pellam {

void AppModel::learnFromYourChanges() {}

bool AppModel::busyMoving() const
{
    return !m_arrivalRuns.empty() ||
           std::any_of(m_states.cbegin(), m_states.cend(), [](const FolderState &state) { return state.sorting; });
}

} // namespace pellam
