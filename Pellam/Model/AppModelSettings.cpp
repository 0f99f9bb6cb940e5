// The marks the sorting keeps beside the engine settings: when automatic sorting began and the files left alone.
#include "Model/AppModel.h"

#include "Platform/UserDefaults.h"

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Loading fills the members directly, so nothing is announced or written back, while the setters
// announce a change through assign and then write it to the stored settings.
void AppModel::loadSortingMarks()
{
    const UserDefaults &stored = *m_services.profile.defaults;
    m_automaticSince = stored.date(u"automaticSince"_s);
    const QStringList ignored = stored.strings(u"ignored"_s).value_or(QStringList());
    m_ignored = QSet<QString>(ignored.cbegin(), ignored.cend());
}

void AppModel::setAutomaticSince(const std::optional<QDateTime> &value)
{
    assign(m_automaticSince, value, &AppModel::automaticSinceChanged);
    // No value removes the key, so the next start finds no date.
    if (value)
        writeKey(u"automaticSince"_s, *value);
    else
        m_services.profile.defaults->remove(u"automaticSince"_s);
}

void AppModel::setIgnored(const QSet<QString> &value)
{
    assign(m_ignored, value, &AppModel::ignoredChanged);
    // A set has no fixed order; sorting makes equal sets write equal lists.
    QStringList sorted(m_ignored.cbegin(), m_ignored.cend());
    std::sort(sorted.begin(), sorted.end());
    writeKey(u"ignored"_s, sorted);
}

} // namespace pellam
