// What the main window's progress banners read.
#include "Model/Banners.h"

namespace pellam {

void Banners::setImporting(const std::optional<std::pair<int, int>> &value)
{
    if (m_importing == value)
        return;
    m_importing = value;
    emit importingChanged();
}

void Banners::setLookingInside(const std::optional<FileUrl> &value)
{
    if (m_lookingInside == value)
        return;
    m_lookingInside = value;
    emit lookingInsideChanged();
}

} // namespace pellam
