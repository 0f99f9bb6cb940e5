// What every insight builder reads: the files left after the own-names filter, now, the calendar, and the shared
// questions about them (files of some kinds, their titles and payees, days until a date, words for a date, a
// twelve-month series).
#pragma once

#include "Insights/Calendar.h"
#include "Insights/Insight.h"
#include "Insights/InsightFile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QHash>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

namespace pellam::Insights {

// Made once per run of the engine and only read afterwards, on the thread of that run (its calendar is one
// thread's, and it keeps what it has worked out once — titles, payees, month boundaries — for the rest of the run).
// Nothing fails: what the calendar cannot answer is handled as each operation says.
class Context
{
public:
    using DateReader = std::function<QDateTime(const InsightFile &)>;
    using ValueReader = std::function<double(const InsightFile &)>;
    using Keep = std::function<bool(const InsightFile &)>;

    // The builders see the files `keep` accepts, every one when it is empty; the list is shared, not copied.
    Context(QList<InsightFile> files, QDateTime now, Calendar calendar, const Keep &keep = {});

    // The kept files, in order, as pointers into the list given.
    const QList<const InsightFile *> &files() const { return m_kept; }
    const QDateTime &now() const { return m_now; }
    const Calendar &calendar() const { return m_calendar; }

    // The files of one of these kinds, in order, as pointers into files(); a file without a kind is none of them.
    QList<const InsightFile *> of(std::initializer_list<FileCategory> categories) const;
    // InsightFile::title(), worked out once for each file of the list given and each time for any other.
    QString title(const InsightFile &file) const;
    // Insights::payee() of the vendor text, worked out once for each text.
    std::optional<QString> payee(const std::optional<QString> &vendor) const;
    // Whole calendar days from today to the day of `date`: 0 today, 1 tomorrow, negative before; 0 when the calendar
    // cannot tell.
    int daysUntil(const QDateTime &date) const;
    // "today", "tomorrow", "in 12 days", "3 days ago", "in 4 months", "in 2 years".
    QString when(const QDateTime &date) const;
    // Twelve months ending with the current one, oldest first, each with the sum of `value` over the files whose
    // `date` falls in it; empty when the calendar cannot count back eleven months.
    QList<Insight::Month> months(const QList<const InsightFile *> &files, const DateReader &date = fileDate,
                                 const ValueReader &value = oneEach) const;

    static QDateTime fileDate(const InsightFile &file) { return file.date; }
    static double oneEach(const InsightFile &) { return 1; }

private:
    // Whole calendar months from now to a date, as Calendar::monthsBetween counts them (quickly for a date after now).
    std::optional<int> monthsUntil(const QDateTime &date) const;
    // Now moved by whole months, in milliseconds; none where the calendar cannot tell.
    std::optional<qint64> monthMark(int months) const;

    QList<InsightFile> m_files; // as given, kept or not
    QList<const InsightFile *> m_kept;
    // The files of each kind, in order, as pointers into m_files: of() then reads only the files it returns.
    std::array<QList<const InsightFile *>, FileCategory::count> m_byKind;
    QDateTime m_now;
    Calendar m_calendar;
    std::optional<QDate> m_today; // the calendar day of now
    // Kept as they are first asked for.
    mutable QList<std::optional<QString>> m_titles;          // by index in m_files
    mutable QHash<QString, std::optional<QString>> m_payees; // by vendor text
    mutable QHash<int, std::optional<qint64>> m_monthMarks;  // monthMark() by its months
};

} // namespace pellam::Insights
