// Calendar days in a time zone on ICU's time-zone data, the locale's day order and date formats from ICU's pattern
// generator, and calendar spans from ICU's Gregorian calendar.
#include "Platform/LocalCalendar.h"

#include "Foundation/Logging.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <mutex>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Converts between instants, calendar days, spans and written dates for one time zone and one
// locale. The constructor settles zone, locale and day order; at() and dayOf() then need just the
// zone's offset and millisecond arithmetic, while adding() and span() set up an ICU calendar per
// call, since they change it. Text comes from format(), whose results written() keeps per skeleton
// under a lock and DayWriter keeps for itself. ICU calls given a status that already holds a
// failure do nothing, so several can run before one check.
constexpr qint64 millisPerDay = 86'400'000;
// Julian day 2440588; taking it away turns QDate's day count into days since 1970, as ICU's
// milliseconds count.
const qint64 unixEpochDay = QDate(1970, 1, 1).toJulianDay();

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// A POSIX locale name ("de_DE.UTF-8@euro") as ICU names it ("de_DE").
QByteArray icuLocaleName(QByteArray name)
{
    // Both cuts are needed: "de_DE.UTF-8@euro" ends at the dot, "de_DE@euro" has just the "@".
    for (const char cut : {'.', '@'}) {
        if (const qsizetype at = name.indexOf(cut); at >= 0)
            name.truncate(at);
    }
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return "en_US_POSIX";
    return name;
}

// The locale dates are written in: the first of LC_ALL, LC_TIME and LANG that is set.
QByteArray timeLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

bool localeWritesDayFirst(const QString &localeName)
{
    const icu::Locale locale(icuLocaleName(localeName.toUtf8()).constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // The generator is touched only on success, as it may be null after a failure.
    const icu::UnicodeString pattern =
        U_SUCCESS(status) ? generator->getBestPattern(icu::UnicodeString(u"ddMMyyyy"), status) : icu::UnicodeString();
    if (U_FAILURE(status) || pattern.isEmpty()) {
        qCWarning(logPlatform) << "Numeric dates of locale" << localeName
                               << "read day first; ICU has no pattern for it:" << u_errorName(status);
        return LocalCalendar::dayFirstIn(u"dd/MM/yyyy"_s);
    }
    return LocalCalendar::dayFirstIn(fromIcu(pattern));
}

std::shared_ptr<const icu::TimeZone> zoneNamed(const QString &id)
{
    std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(id)));
    // ICU answers an unknown id with its unknown zone, which keeps GMT, and not with null; the
    // comparison is how that is noticed.
    if (*zone == icu::TimeZone::getUnknown())
        qCWarning(logPlatform) << "Dates are read in GMT; ICU does not know the time zone" << id;
    return zone;
}

QString idOf(const icu::TimeZone &zone)
{
    // Read back from the zone, so an id ICU didn't know shows as ICU's own id for the unknown zone
    // and not as the text asked for.
    icu::UnicodeString id;
    zone.getID(id);
    return fromIcu(id);
}

} // namespace

const LocalCalendar &LocalCalendar::user()
{
    // The language runs this initialiser once even when threads arrive together; a later change of
    // TZ or LANG has no effect on the running process.
    static const LocalCalendar calendar = [] {
        // Asked of the system afresh: ICU's default zone may have been fixed before the environment was read.
        const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
        return LocalCalendar(idOf(*zone), QString::fromUtf8(timeLocaleName()));
    }();
    return calendar;
}

// Shared by a calendar and its copies through one pointer. std::less<> lets written() look a
// skeleton up by view, without building a string for each call.
struct LocalCalendar::Formats
{
    std::mutex lock;
    std::map<std::u16string, std::unique_ptr<icu::DateFormat>, std::less<>> bySkeleton;
};

// Members are made in the order the header declares them: m_zone must stay before m_timeZoneId,
// which reads it.
LocalCalendar::LocalCalendar(const QString &timeZoneId, const QString &localeName)
    : m_zone(zoneNamed(timeZoneId)), m_formats(std::make_shared<Formats>()), m_timeZoneId(idOf(*m_zone)),
      m_localeName(QString::fromUtf8(icuLocaleName(localeName.toUtf8()))), m_dayFirst(localeWritesDayFirst(localeName))
{}

std::optional<QDateTime> LocalCalendar::at(QDate day, QTime time) const
{
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    // The wall-clock time counted as if it were UTC; the zone's offset comes off below.
    const UDate wallClock = double((day.toJulianDay() - unixEpochDay) * millisPerDay + time.msecsSinceStartOfDay());
    int32_t rawOffset = 0;
    int32_t daylightOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_zone->getOffset(wallClock, true, rawOffset, daylightOffset, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Noon on 15 July 2024 in Berlin has one hour of raw and one of daylight offset, so it becomes
    // 10:00 UTC.
    return QDateTime::fromMSecsSinceEpoch(qint64(wallClock) - rawOffset - daylightOffset, Qt::UTC);
}

QDate LocalCalendar::dayOf(const QDateTime &instant) const
{
    if (!instant.isValid())
        return {};
    const qint64 millis = instant.toMSecsSinceEpoch();
    int32_t rawOffset = 0;
    int32_t daylightOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_zone->getOffset(double(millis), false, rawOffset, daylightOffset, status);
    // Should ICU give no offset, the day is the one in UTC.
    const qint64 wallClock = millis + (U_SUCCESS(status) ? rawOffset + daylightOffset : 0);
    // Division rounds towards zero, so days before 1970 need a step down: -1 ms gives 0, then -1,
    // which is 31 December 1969. An exact -86,400,000 has no remainder and stays -1.
    const qint64 days = wallClock / millisPerDay - (wallClock % millisPerDay < 0 ? 1 : 0);
    return QDate::fromJulianDay(unixEpochDay + days);
}

bool LocalCalendar::dayFirstIn(const QString &pattern)
{
    const qsizetype day = pattern.indexOf(u'd');
    const qsizetype month = pattern.indexOf(u'M');
    // "MM/dd/yyyy" compares 3 < 0 and is false; "dd.MM.yyyy" compares 0 < 3 and is true. A
    // non-empty pattern with neither letter counts as day first.
    return (day < 0 ? 0 : day) < (month < 0 ? pattern.size() : month);
}

namespace {

UCalendarDateFields icuField(CalendarUnit unit)
{
    switch (unit) {
    case CalendarUnit::day:
        return UCAL_DATE;
    case CalendarUnit::weekOfYear:
        return UCAL_WEEK_OF_YEAR;
    case CalendarUnit::month:
        return UCAL_MONTH;
    case CalendarUnit::year:
        return UCAL_YEAR;
    }
    return UCAL_DATE;
}

// A Gregorian calendar in the zone with the locale's first weekday; Gregorian back to year 1 too, as QDate counts,
// where ICU would switch to the Julian calendar before 1582.
std::unique_ptr<icu::Calendar> gregorian(const icu::TimeZone &zone, const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, locale, status);
    // The switch date moves to ICU's earliest date. On a failed status this does nothing, and the
    // check below returns null.
    calendar->setGregorianChange(U_DATE_MIN, status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

std::unique_ptr<icu::Calendar> calendarAt(const icu::TimeZone &zone, const QString &localeName,
                                          const QDateTime &instant)
{
    std::unique_ptr<icu::Calendar> calendar = gregorian(zone, icu::Locale(localeName.toUtf8().constData()));
    if (!calendar)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(double(instant.toMSecsSinceEpoch()), status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

std::optional<QDateTime> calendarInstant(const icu::Calendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    // Asking for the time makes ICU work out the fields changed by set(), so span() relies on this
    // call to settle them.
    const UDate millis = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(millis), Qt::UTC);
}

} // namespace

std::optional<QDateTime> LocalCalendar::adding(CalendarUnit unit, int count, const QDateTime &instant) const
{
    if (!instant.isValid())
        return std::nullopt;
    const std::unique_ptr<icu::Calendar> calendar = calendarAt(*m_zone, m_localeName, instant);
    if (!calendar)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Days move by the calendar and not by 24 hours: in Berlin, noon on 30 March 2024 plus one day
    // is noon on the 31st, 23 hours later. A negative count moves back.
    calendar->add(icuField(unit), count, status);
    return U_SUCCESS(status) ? calendarInstant(*calendar) : std::nullopt;
}

std::optional<DateSpan> LocalCalendar::span(CalendarUnit unit, const QDateTime &instant) const
{
    if (!instant.isValid())
        return std::nullopt;
    const std::unique_ptr<icu::Calendar> calendar = calendarAt(*m_zone, m_localeName, instant);
    if (!calendar)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Back to the unit's first day first, then to that day's first moment: midnight may not exist on a day a clock
    // change starts, and ICU then takes the first moment there is.
    switch (unit) {
    case CalendarUnit::day:
        break;
    case CalendarUnit::weekOfYear: {
        const int weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
        // Days since the week began; the 7 keeps the remainder from going negative. ICU counts
        // Sunday as 1, so with weeks from Monday (2) a Sunday gives (1 - 2 + 7) % 7 = 6 days back,
        // and a Wednesday (4) gives 2.
        calendar->add(UCAL_DATE, -((weekday - calendar->getFirstDayOfWeek(status) + 7) % 7), status);
        break;
    }
    case CalendarUnit::month:
        calendar->set(UCAL_DATE, 1);
        break;
    case CalendarUnit::year:
        calendar->set(UCAL_DAY_OF_YEAR, 1);
        break;
    }
    for (const UCalendarDateFields field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND})
        calendar->set(field, 0);
    // Taken before the next line moves the same calendar on to the end.
    const std::optional<QDateTime> start = calendarInstant(*calendar);
    // A calendar step, so lengths follow the clock: 31 March 2024 in Berlin runs from 23:00 UTC
    // the day before to 22:00 UTC, 23 hours.
    calendar->add(icuField(unit), 1, status);
    const std::optional<QDateTime> end = calendarInstant(*calendar);
    if (U_FAILURE(status) || !start || !end)
        return std::nullopt;
    return DateSpan{*start, *end};
}

std::unique_ptr<icu::DateFormat> LocalCalendar::format(const char16_t *skeleton) const
{
    const icu::Locale locale(m_localeName.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    const icu::UnicodeString pattern =
        U_SUCCESS(status) ? generator->getBestPattern(icu::UnicodeString(skeleton), status) : icu::UnicodeString();
    auto format = std::make_unique<icu::SimpleDateFormat>(U_SUCCESS(status) ? pattern : icu::UnicodeString(skeleton),
                                                          locale, status);
    if (U_FAILURE(status)) {
        qCWarning(logPlatform) << "Dates are written in ICU's root locale; it has no format for" << m_localeName
                               << u_errorName(status);
        // Cleared because ICU would refuse to build the second format with the failure still in
        // place. That format takes the skeleton itself as its pattern.
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(skeleton), icu::Locale::getRoot(), status);
    }
    // Replaces the format's own calendar so that dates before 1582 are written as Gregorian too.
    // The format becomes the owner, hence release().
    if (std::unique_ptr<icu::Calendar> calendar = gregorian(*m_zone, locale))
        format->adoptCalendar(calendar.release());
    // Set after the calendar is replaced, since the zone is kept in the calendar; it also covers
    // the case where no replacement could be made.
    format->setTimeZone(*m_zone);
    return format;
}

QString LocalCalendar::monthAndYear(const QDateTime &instant) const
{
    return written(instant, u"MMMMy");
}

QString LocalCalendar::written(const QDateTime &instant, const char16_t *skeleton) const
{
    icu::UnicodeString text;
    // Held through the formatting as well, because a format changes its calendar while it writes.
    // Threads writing different skeletons therefore wait for each other, also while a new format
    // is made.
    const std::scoped_lock held(m_formats->lock);
    auto kept = m_formats->bySkeleton.find(std::u16string_view(skeleton));
    if (kept == m_formats->bySkeleton.end())
        kept = m_formats->bySkeleton.emplace(skeleton, format(skeleton)).first;
    kept->second->format(double(instant.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

LocalCalendar::DayWriter::DayWriter(const LocalCalendar &calendar) : m_calendar(&calendar) {}

// Defined here, where ICU's full type is known: the header only declares icu::DateFormat, which
// the unique_ptr must be able to delete.
LocalCalendar::DayWriter::~DayWriter() = default;
LocalCalendar::DayWriter::DayWriter(DayWriter &&) noexcept = default;

QString LocalCalendar::DayWriter::operator()(const QDateTime &instant)
{
    // The key is the day in the calendar's zone, so instants at 09:00 and 17:00 of one day share
    // an entry. This holds only while the skeleton below writes no time of day.
    const qint64 day = m_calendar->dayOf(instant).toJulianDay();
    auto written = m_written.find(day);
    if (written == m_written.end()) {
        // Made on first use: building a format reads the locale's data, and most passes write no day at all.
        if (!m_format)
            m_format = m_calendar->format(u"yMMMd");
        icu::UnicodeString text;
        m_format->format(double(instant.toMSecsSinceEpoch()), text);
        written = m_written.insert(day, fromIcu(text));
    }
    return *written;
}

} // namespace pellam
