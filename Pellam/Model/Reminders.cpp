// Titles and dates of reminders.
#include "Model/Reminders.h"

#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace pellam::Reminders {

Calendar Calendar::user()
{
    return Calendar{.zone = QTimeZone::systemTimeZone(), .locale = QLocale::system().name()};
}

QDateTime Calendar::weekStart(const QDateTime &instant) const
{
    const QDate day = dayOf(instant);
    const int back = (day.dayOfWeek() - int(QLocale(locale).firstDayOfWeek()) + 7) % 7;
    return day.addDays(-back).startOfDay(zone);
}

QDateTime Calendar::monthBefore(const QDateTime &instant) const
{
    return instant.toTimeZone(zone).addMonths(-1);
}

QString Calendar::abbreviated(const QDateTime &instant) const
{
    // Making a formatter costs far more than using one: each thread keeps the last one it made.
    struct Formatter
    {
        QString locale;
        QByteArray zone;
        std::unique_ptr<icu::DateFormat> format;
    };
    thread_local Formatter last;
    if (!last.format || last.locale != locale || last.zone != zone.id()) {
        last = Formatter{locale, zone.id(),
                         std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(
                             icu::DateFormat::kMedium, icu::Locale(locale.toUtf8().constData())))};
        if (last.format)
            last.format->adoptTimeZone(
                icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(last.zone.constData())));
    }
    const auto &format = last.format;
    if (!format)
        return QLocale(locale).toString(instant.toTimeZone(zone).date(), QLocale::ShortFormat);
    icu::UnicodeString written;
    format->format(UDate(instant.toMSecsSinceEpoch()), written);
    return QString(reinterpret_cast<const QChar *>(written.getBuffer()), written.length());
}

std::optional<Reminder> title(const KeyDetails &details, const FileUrl &file, const QDateTime &now,
                              const Calendar &calendar)
{
    const QString subject = details.vendor.value_or(file.baseName());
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
        return Reminder{Reminder::Kind::renew, text, std::max(date, now)};
    }
    return std::nullopt;
}

} // namespace pellam::Reminders
