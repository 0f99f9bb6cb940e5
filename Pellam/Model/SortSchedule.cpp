#include "Model/SortSchedule.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

namespace pellam::SortSchedule {
namespace {

// 18:00:00 on the calendar day `daysAhead` after the day of `base`; none when ICU can't place it.
std::optional<QDateTime> eveningOf(const QDateTime &base, int daysAhead, const icu::TimeZone &zone)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(zone, status);
    if (U_FAILURE(status))
        return std::nullopt;
    calendar.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar.setTime(UDate(base.toMSecsSinceEpoch()), status);
    if (daysAhead != 0)
        calendar.add(UCAL_DATE, daysAhead, status);
    calendar.set(UCAL_HOUR_OF_DAY, evening.hour());
    calendar.set(UCAL_MINUTE, evening.minute());
    calendar.set(UCAL_SECOND, evening.second());
    calendar.set(UCAL_MILLISECOND, 0);
    const UDate moment = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(moment), Qt::UTC);
}

} // namespace

std::optional<QDateTime> due(PellamSettings::Timing timing, const QDateTime &base, const icu::TimeZone &zone)
{
    switch (timing) {
    case PellamSettings::Timing::arrival:
        return std::nullopt;
    case PellamSettings::Timing::hourly:
        return base.addSecs(hourly.count());
    case PellamSettings::Timing::evening:
        break;
    }
    // Without a place for today's evening the base stands in for it; without a next day, today's evening is used.
    const QDateTime today = eveningOf(base, 0, zone).value_or(base);
    if (today > base)
        return today;
    return eveningOf(base, 1, zone).value_or(today);
}

std::optional<QDateTime> due(PellamSettings::Timing timing, const QDateTime &base, const QString &zoneId)
{
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
        icu::UnicodeString(reinterpret_cast<const char16_t *>(zoneId.utf16()), int32_t(zoneId.size()))));
    return due(timing, base, *zone);
}

} // namespace pellam::SortSchedule
