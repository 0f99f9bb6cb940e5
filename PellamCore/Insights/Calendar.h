// Calendar arithmetic for the insight cards: days, months and month boundaries in the user's time zone, on ICU's
// Gregorian calendar, never with fixed 24-hour days.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <unicode/uversion.h>

#include <memory>
#include <optional>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace pellam::Insights {

// A value that works on a calendar of its own: one thread uses one value at a time, and copies are independent (the
// engine copies the caller's into each run). Nothing fails: an answer ICU cannot give is none, and an unknown time
// zone is GMT, with a log line.
class Calendar
{
public:
    // In the time zone of LocalCalendar::user().
    static Calendar user();
    // In an ICU time zone ("Asia/Kolkata").
    explicit Calendar(const QString &timeZoneId);
    Calendar(const Calendar &other);
    Calendar &operator=(const Calendar &other);
    Calendar(Calendar &&) noexcept;
    Calendar &operator=(Calendar &&) noexcept;
    ~Calendar();

    QString timeZoneId() const;

    // The calendar day an instant falls on here.
    std::optional<QDate> dayOf(const QDateTime &instant) const;
    // The first moment of a calendar day here.
    std::optional<QDateTime> startOf(QDate day) const;
    std::optional<QDateTime> startOfDay(const QDateTime &instant) const;
    // The first moment of the calendar month that holds the instant.
    std::optional<QDateTime> startOfMonth(const QDateTime &instant) const;
    // Moved by whole calendar days or months (a month end clamps: 31 January plus one month is 28 or 29 February).
    std::optional<QDateTime> addingDays(const QDateTime &instant, int days) const;
    std::optional<QDateTime> addingMonths(const QDateTime &instant, int months) const;
    // Whole calendar days or months from one instant to another; negative when `to` is earlier.
    std::optional<int> daysBetween(const QDateTime &from, const QDateTime &to) const;
    std::optional<int> monthsBetween(const QDateTime &from, const QDateTime &to) const;

private:
    // `field` is an ICU UCalendarDateFields.
    std::optional<int> difference(const QDateTime &from, const QDateTime &to, int field) const;

    std::unique_ptr<icu::Calendar> m_calendar; // set and read by every operation, hence one thread at a time
};

} // namespace pellam::Insights
