// Reminders made from a paper's key details: "Pay …" by its due date, "Renew …" ahead of its expiry.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/PersonalStores.h"
#include "Understanding/KeyDetails.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace pellam {
class Consent;
}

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
    // The date alone in the locale's abbreviated style ("Mar 5, 2025", "5 Mar 2025"); with the short time after it
    // when `withTime` ("Mar 5, 2025, 9:00 AM").
    QString abbreviated(const QDateTime &instant, bool withTime = false) const;
    // That wall-clock time on that day here: where the clocks skip it, the first time after the skip; where they
    // show it twice, the first of the two.
    QDateTime at(QDate day, QTime time) const;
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

// Why a reminder wasn't added, in the user's words.
QString notAllowedText();
QString noListText();
QString failureText(PersonalStores::Failure failure);

// What adding a reminder came to: the moment it is due (its alarm rings then), or why it wasn't added.
struct Added
{
    std::optional<QDateTime> due;
    QString problem;
};

// Asks the user (once) and adds one reminder to the list: `title`, the file's URL, its path as notes, due at 9:00 on
// `date`'s day with an alarm then; when that time has passed, due and alarm are one hour after `now`, so no alarm
// lies in the past. Main thread between its waits; `consent` outlives the call.
QCoro::Task<Added> add(QString title, QDateTime date, FileUrl file, Consent &consent,
                       QDateTime now = QDateTime::currentDateTimeUtc(), Calendar calendar = Calendar::user());

} // namespace pellam::Reminders
