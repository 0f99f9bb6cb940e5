// The user's calendar: Gregorian days in the user's time zone, whether the user's locale writes the day before the
// month, calendar spans (the week from the locale's first weekday) and dates written the locale's way.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <unicode/uversion.h>

#include <QHash>

#include <memory>
#include <optional>

U_NAMESPACE_BEGIN
class Calendar;
class DateFormat;
class TimeZone;
U_NAMESPACE_END

namespace pellam {

// A span of time from its start up to, not including, its end.
struct DateSpan
{
    QDateTime start;
    QDateTime end;

    bool contains(const QDateTime &instant) const { return start <= instant && instant < end; }
    friend bool operator==(const DateSpan &, const DateSpan &) = default;
};

// The calendar units a span can cover or a date can be moved by.
enum class CalendarUnit { day, weekOfYear, month, year };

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

    // The instant moved by whole units by calendar addition (one month after 31 January is the end of February);
    // none for an invalid instant or a move the calendar cannot make.
    std::optional<QDateTime> adding(CalendarUnit unit, int count, const QDateTime &instant) const;
    // The whole unit holding the instant here: its day, its week from the locale's first weekday, its month, its
    // year. None for an invalid instant.
    std::optional<DateSpan> span(CalendarUnit unit, const QDateTime &instant) const;
    // The month and year of the instant in the locale's words ("March 2024", "März 2024").
    QString monthAndYear(const QDateTime &instant) const;
    // The instant written the locale's way for an ICU skeleton ("yMMMd", "jmm", "EEE").
    QString written(const QDateTime &instant, const char16_t *skeleton) const;

    // Writes instants as their days in the locale's abbreviated style ("Feb 15, 2024"), remembering each day it
    // wrote. One writer belongs to one thread at a time; make one per pass (it is cheap until it first writes). The
    // calendar outlives its writers.
    class DayWriter
    {
    public:
        explicit DayWriter(const LocalCalendar &calendar);
        ~DayWriter();
        DayWriter(DayWriter &&) noexcept;
        QString operator()(const QDateTime &instant);

    private:
        const LocalCalendar *m_calendar;
        std::unique_ptr<icu::DateFormat> m_format;
        QHash<qint64, QString> m_written;
    };

private:
    struct Formats;

    // A new format for the skeleton: its pattern is costly to work out (about a millisecond), and a format keeps a
    // calendar of its own that every call changes.
    std::unique_ptr<icu::DateFormat> format(const char16_t *skeleton) const;

    std::shared_ptr<const icu::TimeZone> m_zone;
    // The formats written() made, kept for the calendar's life and its copies; each used under their lock.
    std::shared_ptr<Formats> m_formats;
    QString m_timeZoneId;
    QString m_localeName;
    bool m_dayFirst = true;
};

} // namespace pellam
