// Calendar days in a time zone on ICU's time-zone data, and the locale's day order from ICU's pattern generator.
#include "Platform/LocalCalendar.h"

#include "Foundation/Logging.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

constexpr qint64 millisPerDay = 86'400'000;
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
    if (*zone == icu::TimeZone::getUnknown())
        qCWarning(logPlatform) << "Dates are read in GMT; ICU does not know the time zone" << id;
    return zone;
}

QString idOf(const icu::TimeZone &zone)
{
    icu::UnicodeString id;
    zone.getID(id);
    return fromIcu(id);
}

} // namespace

const LocalCalendar &LocalCalendar::user()
{
    static const LocalCalendar calendar = [] {
        // Asked of the system afresh: ICU's default zone may have been fixed before the environment was read.
        const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
        return LocalCalendar(idOf(*zone), QString::fromUtf8(timeLocaleName()));
    }();
    return calendar;
}

LocalCalendar::LocalCalendar(const QString &timeZoneId, const QString &localeName)
    : m_zone(zoneNamed(timeZoneId)), m_timeZoneId(idOf(*m_zone)), m_dayFirst(localeWritesDayFirst(localeName))
{}

std::optional<QDateTime> LocalCalendar::at(QDate day, QTime time) const
{
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    const UDate wallClock = double((day.toJulianDay() - unixEpochDay) * millisPerDay + time.msecsSinceStartOfDay());
    int32_t rawOffset = 0;
    int32_t daylightOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    m_zone->getOffset(wallClock, true, rawOffset, daylightOffset, status);
    if (U_FAILURE(status))
        return std::nullopt;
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
    const qint64 wallClock = millis + (U_SUCCESS(status) ? rawOffset + daylightOffset : 0);
    const qint64 days = wallClock / millisPerDay - (wallClock % millisPerDay < 0 ? 1 : 0);
    return QDate::fromJulianDay(unixEpochDay + days);
}

bool LocalCalendar::dayFirstIn(const QString &pattern)
{
    const qsizetype day = pattern.indexOf(u'd');
    const qsizetype month = pattern.indexOf(u'M');
    return (day < 0 ? 0 : day) < (month < 0 ? pattern.size() : month);
}

} // namespace pellam
