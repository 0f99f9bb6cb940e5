// The questions every insight builder asks of its files and of the calendar.
#include "Insights/Context.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {

Context::Context(QList<InsightFile> files, QDateTime now, Calendar calendar)
    : m_files(std::move(files)), m_now(std::move(now)), m_calendar(std::move(calendar)),
      m_today(m_calendar.startOfDay(m_now))
{}

QList<InsightFile> Context::of(std::initializer_list<FileCategory> categories) const
{
    QList<InsightFile> found;
    for (const InsightFile &file : m_files) {
        if (file.category && std::find(categories.begin(), categories.end(), *file.category) != categories.end())
            found.append(file);
    }
    return found;
}

int Context::daysUntil(const QDateTime &date) const
{
    const std::optional<QDateTime> day = m_calendar.startOfDay(date);
    if (!m_today || !day)
        return 0;
    return m_calendar.daysBetween(*m_today, *day).value_or(0);
}

QString Context::when(const QDateTime &date) const
{
    const int days = daysUntil(date);
    if (days == -1)
        return u"yesterday"_s;
    if (days == 0)
        return u"today"_s;
    if (days == 1)
        return u"tomorrow"_s;
    if (days < -1)
        return QString::number(-qint64(days)) + u" days ago"_s;
    if (days <= 60)
        return u"in "_s + QString::number(days) + u" days"_s;
    // Counted from now itself: the months a person would say, at least one (never "in 1 month").
    const std::optional<int> counted = m_calendar.monthsBetween(m_now, date);
    const int months = counted && *counted >= 2 ? *counted : 1;
    if (months >= 24)
        return u"in "_s + QString::number(months / 12) + u" years"_s;
    return u"in "_s + QString::number(months) + u" months"_s;
}

// Design: the thirteen month boundaries are asked of the calendar once; each file then finds its month among them by
// a binary search, so a series over many files costs one comparison walk per file rather than calendar work.
QList<Insight::Month> Context::months(const QList<InsightFile> &files, const DateReader &date,
                                      const ValueReader &value) const
{
    constexpr int count = 12;
    const QDateTime base = m_calendar.startOfMonth(m_now).value_or(m_now);
    const std::optional<QDateTime> first = m_calendar.addingMonths(base, -(count - 1));
    if (!first)
        return {};
    // starts[i] is month i; starts[count] ends the current month. A month the calendar cannot give is left out.
    std::array<std::optional<QDateTime>, count + 1> starts;
    for (int index = 0; index <= count; ++index) {
        const std::optional<QDateTime> moved = m_calendar.addingMonths(*first, index);
        starts[index] = moved ? m_calendar.startOfMonth(*moved) : std::nullopt;
    }
    QList<qint64> bounds; // the known boundaries in milliseconds, ascending
    QList<int> monthAt;   // the month each bound starts
    for (int index = 0; index <= count; ++index) {
        if (starts[index]) {
            bounds.append(starts[index]->toMSecsSinceEpoch());
            monthAt.append(index);
        }
    }
    std::array<double, count> totals{};
    for (const InsightFile &file : files) {
        const QDateTime when = date(file);
        if (!when.isValid())
            continue;
        const qint64 millis = when.toMSecsSinceEpoch();
        const auto after = std::upper_bound(bounds.cbegin(), bounds.cend(), millis);
        if (after == bounds.cbegin())
            continue; // before the first month
        const int month = monthAt[std::distance(bounds.cbegin(), after) - 1];
        if (month < count)
            totals[month] += value(file);
    }
    QList<Insight::Month> series;
    for (int index = 0; index < count; ++index) {
        if (starts[index])
            series.append({*starts[index], totals[index]});
    }
    return series;
}

} // namespace pellam::Insights
