// Titles and dates of reminders.
#include "Model/Reminders.h"

#include "Model/Consent.h"

#include <QLocale>
#include <QPointer>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Reminders {

// Words reminders from a paper's dates and saves them, with the calendar arithmetic this needs.
// title() chooses between paying and renewing from its arguments alone; add() takes a title and
// date, asks for consent, settles the hour through Calendar::at() and returns a refusal or failed
// save as text for the user. Calendar works in its own zone and locale, which user() reads afresh
// from the system. The one thing kept between calls is the date formatter in abbreviated(), held
// per thread.
Calendar Calendar::user()
{
    return Calendar{.zone = QTimeZone::systemTimeZone(), .locale = QLocale::system().name()};
}

QDateTime Calendar::weekStart(const QDateTime &instant) const
{
    const QDate day = dayOf(instant);
    // Adding 7 keeps the remainder from going negative: for a Wednesday (3), a week starting on
    // Monday (1) gives 2 days back, one starting on Sunday (7) gives 3.
    const int back = (day.dayOfWeek() - int(QLocale(locale).firstDayOfWeek()) + 7) % 7;
    return day.addDays(-back).startOfDay(zone);
}

QDateTime Calendar::monthBefore(const QDateTime &instant) const
{
    // Converted first, since the month is counted from the local day: 23:30 UTC on 31 May is
    // already 1 June two hours further east, and gives 1 May there, not 30 April.
    return instant.toTimeZone(zone).addMonths(-1);
}

QString Calendar::abbreviated(const QDateTime &instant, bool withTime) const
{
    // Making a formatter costs far more than using one: each thread keeps the last one it made.
    struct Formatter
    {
        QString locale;
        QByteArray zone;
        bool withTime = false;
        std::unique_ptr<icu::DateFormat> format;
    };
    thread_local Formatter last;
    // Any difference in locale, zone or style replaces the cached formatter; a failed creation
    // leaves it null and is tried again on the next call.
    if (!last.format || last.locale != locale || last.zone != zone.id() || last.withTime != withTime) {
        const icu::Locale icuLocale(locale.toUtf8().constData());
        last = Formatter{locale, zone.id(), withTime,
                         std::unique_ptr<icu::DateFormat>(
                             withTime ? icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium,
                                                                                icu::DateFormat::kShort, icuLocale)
                                      : icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icuLocale))};
        // The formatter takes ownership of the time zone, so it is not freed here.
        if (last.format)
            last.format->adoptTimeZone(
                icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(last.zone.constData())));
    }
    const auto &format = last.format;
    if (!format)
        return QLocale(locale).toString(instant.toTimeZone(zone).date(), QLocale::ShortFormat);
    icu::UnicodeString written;
    format->format(UDate(instant.toMSecsSinceEpoch()), written);
    // Both sides hold UTF-16, and the text is copied because `written` ends with this call.
    return QString(reinterpret_cast<const QChar *>(written.getBuffer()), written.length());
}

QDateTime Calendar::at(QDate day, QTime time) const
{
    // The wall time is written as if it were UTC, so that subtracting an offset gives the real
    // instant.
    const QDateTime wall(day, time, QTimeZone::utc());
    std::optional<QDateTime> first;
    // The offsets in force around that day: a wall time exists under an offset the zone has at that instant.
    for (const qint64 probe : {-86400LL, 86400LL}) {
        const int offset = zone.offsetFromUtc(wall.addSecs(probe));
        const QDateTime candidate = wall.addSecs(-offset);
        // When clocks go back from +2 to +1 at 3:00, 2:30 fits both offsets, as 0:30 and 1:30 UTC,
        // and the earlier is kept. When they go forward from 2:00 to 3:00, 2:30 fits neither and
        // `first` stays empty.
        if (zone.offsetFromUtc(candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    if (first)
        return first->toTimeZone(zone);
    // Skipped: the jump itself is the next time that exists. Read under the later offset the wall time lies before
    // the jump (it may be the jump's own instant under the earlier one, which previousTransition would pass over).
    const auto jump = zone.nextTransition(wall.addSecs(-zone.offsetFromUtc(wall.addSecs(86400))));
    // Invalid when the zone has no later transition; add() checks for that.
    return jump.atUtc.isValid() ? jump.atUtc.toTimeZone(zone) : QDateTime();
}

std::optional<Reminder> title(const KeyDetails &details, const FileUrl &file, const QDateTime &now,
                              const Calendar &calendar)
{
    const QString subject = details.vendor.value_or(file.baseName());
    // A bill due exactly now or earlier falls through to the expiry check.
    if (details.due && *details.due > now) {
        QString text = QStringLiteral("Pay ") + subject;
        if (details.amount)
            text += QStringLiteral(", ") + *details.amount;
        return Reminder{Reminder::Kind::pay, text, *details.due};
    }
    if (details.expires && *details.expires > now) {
        const QString text =
            QStringLiteral("Renew %1 (runs out %2)").arg(subject, calendar.abbreviated(*details.expires));
        QDateTime date = calendar.monthBefore(*details.expires);
        if (!date.isValid())
            date = *details.expires;
        // With an expiry on 25 May and now at 10 May, a month before would be 25 April, so the
        // reminder is dated now.
        return Reminder{Reminder::Kind::renew, text, std::max(date, now)};
    }
    return std::nullopt;
}

QString notAllowedText()
{
    return u"Quillory isn't allowed to add reminders. Turn it on in "_s + Consent::privacyPlace() + u'.';
}

QString noListText()
{
    return QStringLiteral("There's no Reminders list to add it to.");
}

QString failureText(PersonalStores::Failure failure)
{
    switch (failure) {
    case PersonalStores::Failure::notAllowed:
        return notAllowedText();
    case PersonalStores::Failure::noList:
        return noListText();
    case PersonalStores::Failure::writeFailed:
        break;
    }
    // Reached through the break of writeFailed.
    return QStringLiteral("The reminder couldn't be saved to the Reminders list.");
}

QCoro::Task<Added> add(QString title, QDateTime date, FileUrl file, Consent &consent, QDateTime now, Calendar calendar)
{
    // Becomes null if the consent object is destroyed during the wait, where the reference would
    // dangle.
    QPointer<Consent> guard(&consent);
    const bool allowed = co_await consent.request(Consent::Store::reminders);
    if (!guard)
        co_return Added{.due = std::nullopt, .problem = notAllowedText()};
    // The request gives only yes or no, so whether a list exists decides which reason the user
    // reads.
    if (!allowed)
        co_return Added{.due = std::nullopt,
                        .problem = guard->stores().hasReminderList() ? notAllowedText() : noListText()};
    // Only the day of `date` counts. Asked at 14:00 for today, 9:00 has passed and the reminder is
    // due at 15:00.
    QDateTime due = calendar.at(calendar.dayOf(date), QTime(9, 0));
    if (!due.isValid() || due < now)
        due = now.addSecs(3600).toTimeZone(calendar.zone);
    const auto failure =
        co_await guard->stores().add(NewReminder{.title = title, .file = file, .notes = file.path(), .due = due});
    if (failure)
        co_return Added{.due = std::nullopt, .problem = failureText(*failure)};
    co_return Added{.due = due, .problem = {}};
}

} // namespace pellam::Reminders
