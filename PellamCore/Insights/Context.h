// What every insight builder reads: the files left after the own-names filter, now, the calendar, and the shared
// questions about them (files of some kinds, days until a date, words for a date, a twelve-month series).
#pragma once

#include "Insights/Calendar.h"
#include "Insights/Insight.h"
#include "Insights/InsightFile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

namespace pellam::Insights {

// Made once per run of the engine and only read afterwards, on the thread of that run (its calendar is one
// thread's). Nothing fails: what the calendar cannot answer is handled as each operation says.
class Context
{
public:
    using DateReader = std::function<QDateTime(const InsightFile &)>;
    using ValueReader = std::function<double(const InsightFile &)>;

    Context(QList<InsightFile> files, QDateTime now, Calendar calendar);

    const QList<InsightFile> &files() const { return m_files; }
    const QDateTime &now() const { return m_now; }
    const Calendar &calendar() const { return m_calendar; }

    // The files of one of these kinds, in order; a file without a kind is none of them.
    QList<InsightFile> of(std::initializer_list<FileCategory> categories) const;
    // Whole calendar days from today to the day of `date`: 0 today, 1 tomorrow, negative before; 0 when the calendar
    // cannot tell.
    int daysUntil(const QDateTime &date) const;
    // "today", "tomorrow", "in 12 days", "3 days ago", "in 4 months", "in 2 years".
    QString when(const QDateTime &date) const;
    // Twelve months ending with the current one, oldest first, each with the sum of `value` over the files whose
    // `date` falls in it; empty when the calendar cannot count back eleven months.
    QList<Insight::Month> months(const QList<InsightFile> &files, const DateReader &date = fileDate,
                                 const ValueReader &value = oneEach) const;

    static QDateTime fileDate(const InsightFile &file) { return file.date; }
    static double oneEach(const InsightFile &) { return 1; }

private:
    QList<InsightFile> m_files;
    QDateTime m_now;
    Calendar m_calendar;
    std::optional<QDateTime> m_today; // the start of the day of now
};

} // namespace pellam::Insights
