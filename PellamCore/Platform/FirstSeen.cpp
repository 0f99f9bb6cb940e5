// The registry of first sightings, behind one lock.
#include "Platform/FirstSeen.h"

namespace pellam {

FirstSeen &FirstSeen::shared()
{
    static FirstSeen registry;
    return registry;
}

void FirstSeen::note(const FileUrl &file, FileTime when)
{
    const std::lock_guard lock(m_mutex);
    const auto known = m_sightings.find(file);
    if (known == m_sightings.end())
        m_sightings.insert(file, when);
    else if (when < *known)
        *known = when;
}

void FirstSeen::forget(const FileUrl &file)
{
    const std::lock_guard lock(m_mutex);
    m_sightings.remove(file);
}

std::optional<FileTime> FirstSeen::firstSeen(const FileUrl &file) const
{
    const std::lock_guard lock(m_mutex);
    const auto known = m_sightings.constFind(file);
    return known == m_sightings.cend() ? std::nullopt : std::optional(*known);
}

} // namespace pellam
