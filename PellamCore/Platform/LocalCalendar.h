// The user's calendar for dates read from text: Gregorian days in the user's time zone, and whether the user's
// locale writes the day before the month.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <unicode/uversion.h>

#include <memory>
#include <optional>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace pellam {

// A value made once and only read afterwards: any thread may call it at any time. Nothing fails: an unknown time zone
// is GMT and an unknown locale writes its dates as ICU's root locale does; both leave a log line.
class LocalCalendar
{
public:
    // The user's, worked out once per process on first use: the host's time zone (TZ, else the system's setting)
    // and the locale of LC_ALL, else LC_TIME, else LANG (en_US_POSIX for "C", "POSIX" or none).
    static const LocalCalendar &user();

    // A calendar for an ICU time zone ("Europe/Berlin") and an ICU or POSIX locale name ("en_GB", "de_DE.UTF-8").
    LocalCalendar(const QString &timeZoneId, const QString &localeName);

    // True when the locale's numeric date (its best pattern for "ddMMyyyy") puts the day before the month.
    bool dayFirst() const { return m_dayFirst; }
    QString timeZoneId() const { return m_timeZoneId; }

    // The instant of that wall-clock time on that day here; none for a day the calendar lacks (31 April, 29 February
    // 2023) or a time that is no time. A local time that a clock change skips counts in the offset before the change.
    std::optional<QDateTime> at(QDate day, QTime time = QTime(12, 0)) const;
    std::optional<QDateTime> at(int year, int month, int day, QTime time = QTime(12, 0)) const
    {
        return at(QDate(year, month, day), time);
    }
    // The calendar day the instant falls on here; a null date for an invalid instant.
    QDate dayOf(const QDateTime &instant) const;
    bool sameDay(const QDateTime &a, const QDateTime &b) const { return dayOf(a) == dayOf(b); }

    // Whether a date pattern (ICU or Unicode date symbols) puts its first "d" before its first "M"; a pattern without
    // "d" counts its day at the start, one without "M" its month at the end.
    static bool dayFirstIn(const QString &pattern);

private:
    std::shared_ptr<const icu::TimeZone> m_zone;
    QString m_timeZoneId;
    bool m_dayFirst = true;
};

} // namespace pellam
