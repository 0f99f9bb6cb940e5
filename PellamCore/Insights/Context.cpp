// The questions every insight builder asks of its files and of the calendar.
#include "Insights/Context.h"

#include "Insights/Payee.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {

Context::Context(QList<InsightFile> files, QDateTime now, Calendar calendar, const Keep &keep)
    : m_files(std::move(files)), m_now(std::move(now)), m_calendar(std::move(calendar)),
      m_today(m_calendar.dayOf(m_now)), m_titles(m_files.size())
{
    m_kept.reserve(m_files.size());
    for (const InsightFile &file : std::as_const(m_files)) {
        if (keep && !keep(file))
            continue;
        m_kept.append(&file);
        if (file.category)
            m_byKind[std::size_t(FileCategory::Value(*file.category))].append(&file);
    }
}

QList<const InsightFile *> Context::of(std::initializer_list<FileCategory> categories) const
{
    QList<const InsightFile *> found;
    qsizetype kinds = 0;
    for (auto category = categories.begin(); category != categories.end(); ++category) {
        if (std::find(categories.begin(), category, *category) != category)
            continue; // asked twice
        found.append(m_byKind[std::size_t(FileCategory::Value(*category))]);
        ++kinds;
    }
    // The pointers run in file order within each kind; across kinds the addresses give that order back.
    if (kinds > 1)
        std::sort(found.begin(), found.end(), std::less<const InsightFile *>());
    return found;
}

QString Context::title(const InsightFile &file) const
{
    // Compared as addresses: subtracting pointers into different arrays would be undefined.
    const auto at = reinterpret_cast<std::uintptr_t>(&file);
    const auto first = reinterpret_cast<std::uintptr_t>(m_files.constData());
    const std::uintptr_t offset = at - first;
    if (at < first || offset >= std::uintptr_t(m_files.size()) * sizeof(InsightFile) || offset % sizeof(InsightFile))
        return file.title();
    std::optional<QString> &kept = m_titles[qsizetype(offset / sizeof(InsightFile))];
    if (!kept)
        kept = file.title();
    return *kept;
}

std::optional<QString> Context::payee(const std::optional<QString> &vendor) const
{
    if (!vendor)
        return std::nullopt;
    auto kept = m_payees.constFind(*vendor);
    if (kept == m_payees.cend())
        kept = m_payees.insert(*vendor, Insights::payee(vendor));
    return *kept;
}

// Counted between the two calendar days, so a day of 23 or 25 hours is one day like any other.
int Context::daysUntil(const QDateTime &date) const
{
    const std::optional<QDate> day = m_calendar.dayOf(date);
    if (!m_today || !day)
        return 0;
    return int(m_today->daysTo(*day));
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
    const std::optional<int> counted = monthsUntil(date);
    const int months = counted && *counted >= 2 ? *counted : 1;
    if (months >= 24)
        return u"in "_s + QString::number(months / 12) + u" years"_s;
    return u"in "_s + QString::number(months) + u" months"_s;
}

// Design: the count is the most months now can be moved by without passing the date, as the calendar counts them.
// The months between the two calendar months give it or one more, so two or three boundaries, each asked of the
// calendar once per run, settle it; should they not, the calendar counts on its own.
std::optional<int> Context::monthsUntil(const QDateTime &date) const
{
    const std::optional<QDate> day = m_calendar.dayOf(date);
    if (!m_today || !day || date < m_now)
        return m_calendar.monthsBetween(m_now, date);
    const int apart = (day->year() - m_today->year()) * 12 + day->month() - m_today->month();
    const qint64 millis = date.toMSecsSinceEpoch();
    const std::optional<qint64> before = monthMark(apart - 1);
    const std::optional<qint64> at = monthMark(apart);
    const std::optional<qint64> after = monthMark(apart + 1);
    if (!before || !at || !after || *before > millis || *after <= millis)
        return m_calendar.monthsBetween(m_now, date);
    return *at <= millis ? apart : apart - 1;
}

std::optional<qint64> Context::monthMark(int months) const
{
    auto kept = m_monthMarks.constFind(months);
    if (kept == m_monthMarks.cend()) {
        const std::optional<QDateTime> moved = m_calendar.addingMonths(m_now, months);
        kept = m_monthMarks.insert(months, moved ? std::optional(moved->toMSecsSinceEpoch()) : std::nullopt);
    }
    return *kept;
}

// Design: the thirteen month boundaries are asked of the calendar once; each file then finds its month among them by
// a binary search, so a series over many files costs one comparison walk per file rather than calendar work.
QList<Insight::Month> Context::months(const QList<const InsightFile *> &files, const DateReader &date,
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
    for (const InsightFile *file : files) {
        const QDateTime when = date(*file);
        if (!when.isValid())
            continue;
        const qint64 millis = when.toMSecsSinceEpoch();
        const auto after = std::upper_bound(bounds.cbegin(), bounds.cend(), millis);
        if (after == bounds.cbegin())
            continue; // before the first month
        const int month = monthAt[std::distance(bounds.cbegin(), after) - 1];
        if (month < count)
            totals[month] += value(*file);
    }
    QList<Insight::Month> series;
    for (int index = 0; index < count; ++index) {
        if (starts[index])
            series.append({*starts[index], totals[index]});
    }
    return series;
}

} // namespace pellam::Insights
