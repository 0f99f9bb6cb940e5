// Deadline reminders for the rows of the bills and expiring-papers insights.
#include "Model/Deadlines.h"

#include "Model/Consent.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Deadlines {

Planned plan(const Insight::Row &row, InsightKind kind, const QDateTime &date, const QDateTime &now,
             const Reminders::Calendar &calendar)
{
    const bool expiring = kind == InsightKind::expiring;
    const QString text = expiring
                             ? QStringLiteral("Renew %1").arg(row.title)
                             : QStringLiteral("Pay %1%2")
                                   .arg(row.title, row.value.isEmpty() ? QString() : QStringLiteral(" ") + row.value);
    // Days are counted on the calendar's own dates, not in hours from the instant. A bill due on
    // 20 March gives 18 March, a paper expiring on 31 March gives 1 March.
    const QDate day = calendar.dayOf(date).addDays(expiring ? -30 : -2);
    QDateTime moment = calendar.at(day, QTime(9, 0));
    // With no valid 9:00 to be had, the deadline itself becomes the moment, and the check below
    // still applies to it.
    if (!moment.isValid())
        moment = date;
    // For the bill due on 20 March, a `now` of 10:00 on 18 March is past 9:00, so the moment
    // becomes 11:00 that day. A moment equal to `now` stays.
    if (moment < now)
        moment = now.addSecs(3600);
    return Planned{text, moment.toTimeZone(calendar.zone)};
}

QCoro::Task<QString> remind(Insight::Row row, InsightKind kind, QDateTime date, bool testing, Consent &consent,
                            QDateTime now, Reminders::Calendar calendar)
{
    const Planned planned = plan(row, kind, date, now, calendar);
    // Returns before the consent is touched, so testing opens no question and writes nothing.
    if (testing)
        co_return QStringLiteral("Would remind you: “%1”, %2.")
            .arg(planned.text, calendar.abbreviated(planned.moment, true));
    // `consent` is a plain reference that may dangle once the coroutine has waited; from the first
    // wait on, only the guard is used.
    QPointer<Consent> guard(&consent);
    const bool allowed = co_await consent.request(Consent::Store::reminders);
    // Starts as a refusal, so a no or a consent gone meanwhile falls through to the sentence about
    // access. Only add() can empty it, which is what success means below.
    std::optional<PersonalStores::Failure> failure = PersonalStores::Failure::notAllowed;
    if (guard && allowed)
        failure = co_await guard->stores().add(
            NewReminder{.title = planned.text,
                        .file = row.files.isEmpty() ? std::nullopt : std::optional<FileUrl>(row.files.first()),
                        .notes = row.detail,
                        .due = planned.moment});
    else if (guard && !guard->stores().hasReminderList())
        failure = PersonalStores::Failure::noList; // no access for want of a list: say what is missing
    if (!guard || failure == PersonalStores::Failure::notAllowed)
        co_return u"Quillory can't add reminders. Allow it in "_s + Consent::privacyPlace() + u'.';
    if (failure)
        co_return QStringLiteral("Quillory couldn't add the reminder: %1").arg(Reminders::failureText(*failure));
    co_return QStringLiteral("Added to Reminders: “%1”, %2.").arg(planned.text, calendar.abbreviated(planned.moment));
}

} // namespace pellam::Deadlines
