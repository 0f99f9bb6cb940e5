// Reminders made from a paper's key details: "Pay …" by its due date, "Renew …" ahead of its expiry.
#pragma once

#include "Foundation/FileUrl.h"
#include "Understanding/KeyDetails.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace pellam::Reminders {

// The user's calendar as reminders and the widget summary count days: a time zone and a locale (its first weekday,
// its date words). A plain value; any thread.
struct Calendar
{
    QTimeZone zone;
    QString locale; // "en_GB"

    // The system's time zone and locale, read at each call.
    static Calendar user();

    QDate dayOf(const QDateTime &instant) const { return instant.toTimeZone(zone).date(); }
    // The first moment of the week that holds `instant`, the week starting on the locale's first weekday.
    QDateTime weekStart(const QDateTime &instant) const;
    // One calendar month before `instant` at the same wall-clock time, the day cut to the month's last when it
    // lacks it.
    QDateTime monthBefore(const QDateTime &instant) const;
    // The date alone in the locale's abbreviated style ("Mar 5, 2025", "5 Mar 2025").
    QString abbreviated(const QDateTime &instant) const;
};

struct Reminder
{
    enum class Kind { pay, renew };

    Kind kind;
    QString title;
    QDateTime date;

    friend bool operator==(const Reminder &, const Reminder &) = default;
};

// A bill still to pay ("Pay " + subject, ", " + amount when there is one, at the due date) when `due` lies after
// `now`; otherwise a renewal ("Renew " + subject + " (runs out " + expiry + ")", a month before the expiry but not
// before `now`) when `expires` lies after `now`; otherwise nothing. The subject is the vendor, else the file's name
// without its extension. Pure: any thread.
std::optional<Reminder> title(const KeyDetails &details, const FileUrl &file,
                              const QDateTime &now = QDateTime::currentDateTimeUtc(),
                              const Calendar &calendar = Calendar::user());

} // namespace pellam::Reminders
