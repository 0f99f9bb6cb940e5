// A day boundary counted from today.
#include "Insights/DayLine.h"

namespace pellam::Insights {

DayLine::DayLine(const Context &context, int days) : m_context(context), m_days(days)
{
    const Calendar &calendar = context.calendar();
    if (const std::optional<QDateTime> today = calendar.startOfDay(context.now())) {
        // Taken to the start of the day again, since a clock change can make that day begin at
        // another hour.
        if (const std::optional<QDateTime> moved = calendar.addingDays(*today, days))
            m_start = calendar.startOfDay(*moved);
    }
}

bool DayLine::reaches(const QDateTime &date) const
{
    if (m_start && date.isValid())
        return date >= *m_start;
    // A day the calendar can't tell counts as 0, which reaches a boundary of -30 but not 61.
    return m_context.daysUntil(date) >= m_days;
}

} // namespace pellam::Insights
