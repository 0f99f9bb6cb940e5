/*
 * Keeps two marks in memory and mirrors them in the preferences, so reads never touch the store.
 * The constructor fills both from it; each setter updates the member first, then writes the key.
 */
#include "Model/SortingMarks.h"

#include "Model/Observed.h"

#include "Platform/UserDefaults.h"

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

SortingMarks::SortingMarks(std::shared_ptr<UserDefaults> defaults) : m_defaults(std::move(defaults))
{
    m_automaticSince = m_defaults->date(u"automaticSince"_s);
    const QStringList ignored = m_defaults->strings(u"ignored"_s).value_or(QStringList());
    m_ignored = QSet<QString>(ignored.cbegin(), ignored.cend());
}

void SortingMarks::setAutomaticSince(const std::optional<QDateTime> &value)
{
    assignObserved(*this, m_automaticSince, value, &SortingMarks::automaticSinceChanged);
    if (value)
        m_defaults->set(u"automaticSince"_s, *value);
    else
        m_defaults->remove(u"automaticSince"_s);
}

void SortingMarks::setIgnored(const QSet<QString> &value)
{
    assignObserved(*this, m_ignored, value, &SortingMarks::ignoredChanged);
    QStringList sorted(m_ignored.cbegin(), m_ignored.cend());
    // A QSet has no fixed iteration order, so sorting gives equal sets the same stored list.
    std::sort(sorted.begin(), sorted.end());
    m_defaults->set(u"ignored"_s, sorted);
}

void SortingMarks::leaveAlone(const QString &path)
{
    // Edits a copy, so the member still holds the old set when `setIgnored` compares.
    QSet<QString> ignored = m_ignored;
    ignored.insert(path);
    setIgnored(ignored);
}

} // namespace pellam
