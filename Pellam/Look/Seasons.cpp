// Resolving the automatic season from the month and the hemisphere.
#include "Look/Seasons.h"

#include <QLocale>

namespace pellam {

const char *Season::rawName(Value value)
{
    // Indexed by the enum's value, so the order must match SeasonCases.
    static constexpr const char *names[] = {"automatic", "spring", "summer", "autumn", "winter"};
    return names[value];
}

const QSet<QString> &Season::southern()
{
    static const QSet<QString> regions{"AU", "NZ", "ZA", "AR", "CL", "UY", "PY", "BO", "PE", "BR", "NA",
                                       "BW", "LS", "SZ", "MZ", "ZW", "ZM", "MG", "MU", "FJ", "NC", "PG"};
    return regions;
}

Season Season::resolved(const QDateTime &on, const std::optional<QString> &region) const
{
    if (m_value != automatic)
        return *this;
    // January comes first, so winter takes the first two places and the last.
    static constexpr Value byMonth[] = {winter, winter, spring, spring, spring, summer,
                                        summer, summer, autumn, autumn, autumn, winter};
    const Value northern = byMonth[on.toLocalTime().date().month() - 1];
    if (!region || !southern().contains(*region))
        return northern;
    // Indexed by the northern season; the first entry only keeps the indexes aligned. July in "AU"
    // is summer by month, index 2, and so becomes winter.
    static constexpr Value opposite[] = {automatic, autumn, winter, spring, summer};
    return opposite[northern];
}

std::optional<QString> Season::currentRegion()
{
    const QLocale system = QLocale::system();
    // Without a real territory there is no region, and `resolved` then keeps the northern season.
    if (system.language() == QLocale::C || system.territory() == QLocale::AnyTerritory)
        return std::nullopt;
    return QLocale::territoryToCode(system.territory());
}

} // namespace pellam
