// Day and month arithmetic on ICU's Gregorian calendar in one time zone.
#include "Insights/Calendar.h"

#include "Foundation/Logging.h"
#include "Platform/LocalCalendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace pellam::Insights {
namespace {

// Both libraries hold UTF-16, so the units are copied as they are, without conversion.
icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

std::unique_ptr<icu::Calendar> gregorianIn(const QString &timeZoneId)
{
    // ICU answers an ID it doesn't know with its "unknown" zone, which behaves as GMT, and not
    // with null; hence the comparison below.
    icu::TimeZone *zone = icu::TimeZone::createTimeZone(toIcu(timeZoneId));
    if (*zone == icu::TimeZone::getUnknown())
        qCWarning(logInsights) << "Insight dates are counted in GMT; ICU does not know the time zone" << timeZoneId;
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone.
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status);
    if (U_FAILURE(status)) {
        qCWarning(logInsights) << "No Gregorian calendar in" << timeZoneId << u_errorName(status);
        return std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), status));
    }
    return calendar;
}

// Fields changed with set() are resolved into an instant here, by getTime, so a bad combination
// shows up as a failed status at this point. The result is in UTC whatever the calendar's zone.
std::optional<QDateTime> instantOf(const icu::Calendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(millis), Qt::UTC);
}

// Sets the calendar to the instant; false for an invalid one.
bool setTo(icu::Calendar &calendar, const QDateTime &instant)
{
    if (!instant.isValid())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(UDate(instant.toMSecsSinceEpoch()), status);
    return U_SUCCESS(status);
}

// The hour of the day is set and not the 12-hour field, which would depend on AM or PM. Where the
// clocks skip midnight, ICU by default resolves 00:00 to 01:00, still the first moment of that
// day.
void clearTimeOfDay(icu::Calendar &calendar)
{
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

} // namespace

Calendar Calendar::user()
{
    return Calendar(LocalCalendar::user().timeZoneId());
}

Calendar::Calendar(const QString &timeZoneId) : m_calendar(gregorianIn(timeZoneId)) {}

// The clone brings its own zone and fields, so work on one copy never shows in the other.
Calendar::Calendar(const Calendar &other) : m_calendar(other.m_calendar->clone()) {}

Calendar &Calendar::operator=(const Calendar &other)
{
    if (this != &other)
        m_calendar.reset(other.m_calendar->clone());
    return *this;
}

// A moved-from value has no calendar left: assign to it or destroy it, but don't copy or ask it
// anything, since those dereference the pointer.
Calendar::Calendar(Calendar &&) noexcept = default;
Calendar &Calendar::operator=(Calendar &&) noexcept = default;
// Defaulted here and not in the header, where icu::Calendar is just declared and unique_ptr could
// not delete it.
Calendar::~Calendar() = default;

// For a zone ICU did not know this is ICU's own ID for it, not the text the value was made with.
QString Calendar::timeZoneId() const
{
    icu::UnicodeString id;
    m_calendar->getTimeZone().getID(id);
    return QString(reinterpret_cast<const QChar *>(id.getBuffer()), id.length());
}

// The zone decides the day: 20:00 UTC on 31 March is 01:30 on 1 April in Asia/Kolkata, so the
// answer there is 1 April.
std::optional<QDate> Calendar::dayOf(const QDateTime &instant) const
{
    icu::Calendar &calendar = *m_calendar;
    if (!setTo(calendar, instant))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The extended year runs on across eras, where UCAL_YEAR counts within one. ICU calls do
    // nothing once the status has failed, so one check after the three is enough.
    const int year = calendar.get(UCAL_EXTENDED_YEAR, status);
    // ICU counts months from 0, QDate from 1.
    const int month = calendar.get(UCAL_MONTH, status) + 1;
    const int day = calendar.get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<QDateTime> Calendar::startOf(QDate day) const
{
    if (!day.isValid())
        return std::nullopt;
    icu::Calendar &calendar = *m_calendar;
    // Clears what the last operation left; stale fields such as the week could otherwise compete
    // with the ones set here.
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, day.year());
    calendar.set(UCAL_MONTH, day.month() - 1);
    calendar.set(UCAL_DATE, day.day());
    clearTimeOfDay(calendar);
    return instantOf(calendar);
}

std::optional<QDateTime> Calendar::startOfDay(const QDateTime &instant) const
{
    icu::Calendar &calendar = *m_calendar;
    if (!setTo(calendar, instant))
        return std::nullopt;
    clearTimeOfDay(calendar);
    return instantOf(calendar);
}

std::optional<QDateTime> Calendar::startOfMonth(const QDateTime &instant) const
{
    icu::Calendar &calendar = *m_calendar;
    if (!setTo(calendar, instant))
        return std::nullopt;
    calendar.set(UCAL_DATE, 1);
    clearTimeOfDay(calendar);
    return instantOf(calendar);
}

std::optional<QDateTime> Calendar::addingDays(const QDateTime &instant, int days) const
{
    icu::Calendar &calendar = *m_calendar;
    if (!setTo(calendar, instant))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Adding to the date field keeps the time of day over a clock change: 09:00 plus one day is
    // 09:00, even when that day has 23 hours.
    calendar.add(UCAL_DATE, days, status);
    return U_SUCCESS(status) ? instantOf(calendar) : std::nullopt;
}

std::optional<QDateTime> Calendar::addingMonths(const QDateTime &instant, int months) const
{
    icu::Calendar &calendar = *m_calendar;
    if (!setTo(calendar, instant))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Clamping doesn't undo itself: 31 January 2023 plus one month twice is 28 March, but plus two
    // months is 31 March. Count repeated steps from the first instant.
    calendar.add(UCAL_MONTH, months, status);
    return U_SUCCESS(status) ? instantOf(calendar) : std::nullopt;
}

std::optional<int> Calendar::daysBetween(const QDateTime &from, const QDateTime &to) const
{
    return difference(from, to, UCAL_DATE);
}

std::optional<int> Calendar::monthsBetween(const QDateTime &from, const QDateTime &to) const
{
    return difference(from, to, UCAL_MONTH);
}

// Counts the complete units that fit between the instants: from 1 March 18:00 to 3 March 09:00 is
// 1 day, not 2. For a difference of calendar dates, pass starts of days.
std::optional<int> Calendar::difference(const QDateTime &from, const QDateTime &to, int field) const
{
    icu::Calendar &calendar = *m_calendar;
    if (!setTo(calendar, from) || !to.isValid())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // fieldDifference also moves the calendar towards the target; that does no harm, as each
    // operation sets the calendar anew first.
    const int32_t count = calendar.fieldDifference(UDate(to.toMSecsSinceEpoch()), UCalendarDateFields(field), status);
    return U_SUCCESS(status) ? std::optional<int>(count) : std::nullopt;
}

} // namespace pellam::Insights
