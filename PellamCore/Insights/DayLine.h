// A day boundary counted from today, so that a card sorts many dates against it with one calendar question.
#pragma once

#include "Insights/Context.h"

#include <QDateTime>

#include <optional>

namespace pellam::Insights {

// Made and read on the thread of its context, which it refers to and must not outlive. Asking the calendar for the
// day difference of every file is slow; comparing with the first moment of the boundary day gives the same answer.
// Where the calendar cannot give that moment, or the date is invalid, it asks Context::daysUntil, whose rules hold.
class DayLine
{
public:
    // The boundary `days` calendar days from today (0: today, -3: three days ago).
    DayLine(const Context &context, int days);

    // Whether the date lies on the boundary day or after it: context.daysUntil(date) >= days.
    bool reaches(const QDateTime &date) const;

private:
    const Context &m_context;
    int m_days;
    std::optional<QDateTime> m_start; // the first moment of the boundary day
};

} // namespace pellam::Insights
