// Reminders ahead of a bill's due date or a paper's expiry, made from one row of an insight card.
#pragma once

#include "Model/Reminders.h"

#include "Insights/Insight.h"
#include "Insights/InsightKind.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

namespace pellam {

class Consent;

// Main thread; gives it up while the user answers or the list is written. Never fails: the returned sentence says
// what happened, for the model's one-line message.
namespace Deadlines {

// "Renew <title>" for an expiring paper, 30 days ahead; "Pay <title>[ <value>]" for any other kind, 2 days ahead;
// at 9:00 that day (the next existing time in a clock change's gap, the first of two in an overlap), or one hour
// after `now` once that moment has passed. With `testing` only the sentence naming the moment comes back; otherwise
// the user is asked (once) and the reminder is added to the list.
QCoro::Task<QString> remind(Insight::Row row, InsightKind kind, QDateTime date, bool testing, Consent &consent,
                            QDateTime now = QDateTime::currentDateTimeUtc(),
                            Reminders::Calendar calendar = Reminders::Calendar::user());

// The text and moment of that reminder (pure; any thread).
struct Planned
{
    QString text;
    QDateTime moment;
};
Planned plan(const Insight::Row &row, InsightKind kind, const QDateTime &date, const QDateTime &now,
             const Reminders::Calendar &calendar);

} // namespace Deadlines

} // namespace pellam
