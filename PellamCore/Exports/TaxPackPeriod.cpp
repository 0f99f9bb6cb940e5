// Periods of a tax pack: titles, date tests and months back, all on paper-date texts.
#include "Exports/TaxPackPeriod.h"

#include "Exports/MonthText.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::TaxPack {

// addMonths() moves to the last day of a shorter month, so one month back from 31 March is still
// February. When the move gives no valid date the starting day's month is used, and for an invalid
// `from` a fixed month, so a period always results.
Period Period::monthAgo(int ago, const QDateTime &from)
{
    const QDate day = from.toLocalTime().date();
    const QDate moved = day.addMonths(-ago);
    const QDate chosen = moved.isValid() ? moved : day;
    if (!chosen.isValid())
        return month(2026, 1);
    return month(chosen.year(), chosen.month());
}

QString Period::title() const
{
    switch (m_kind) {
    case Kind::calendar:
        return QString::number(m_year);
    case Kind::financial: {
        // The closing year in two digits: 2024 gives "FY 2024–25" and 1999 gives "FY 1999–00".
        // Adding 100 before the second remainder keeps it from going negative for years below
        // zero.
        const qint64 next = ((m_year + 1) % 100 + 100) % 100;
        return u"FY "_s + QString::number(m_year) + u'\u2013' + QStringLiteral("%1").arg(next, 2, 10, QChar(u'0'));
    }
    case Kind::month:
        break;
    }
    const QString worded = MonthText::full(m_year, m_month);
    // Falls back to plain numbers when the month has no wording, so the title is never empty.
    return worded.isEmpty() ? QString::number(m_year) + u'-' + QString::number(m_month) : worded;
}

QString Period::packName() const
{
    return (isMonth() ? u"Receipts "_s : u"Tax pack "_s) + title();
}

bool Period::contains(const QString &paperDate) const
{
    const std::optional<qint64> year = yearOf(paperDate);
    if (!year)
        return false;
    const std::optional<int> month = monthOf(paperDate);
    switch (m_kind) {
    case Kind::calendar:
        return *year == m_year;
    case Kind::financial: {
        // A date with a year only counts as January, so "2025" falls into the financial year that
        // began in 2024.
        const int m = month.value_or(1);
        return (*year == m_year && m >= 4) || (*year == m_year + 1 && m <= 3);
    }
    case Kind::month:
        // A missing month equals no number, so a date with a year only is in no month's period.
        return *year == m_year && month == m_month;
    }
    return false;
}

size_t qHash(const Period &period, size_t seed) noexcept
{
    // The month goes into the hash for month periods only; for the other kinds only kind and year
    // count.
    if (period.isMonth())
        return qHashMulti(seed, int(period.kind()), period.year(), period.monthNumber());
    return qHashMulti(seed, int(period.kind()), period.year());
}

std::optional<qint64> yearOf(const QString &paperDate)
{
    bool read = false;
    // first() must not be asked for more than the text holds, hence the minimum. An empty text
    // fails to read and gives no year.
    const qint64 year = paperDate.first(std::min<qsizetype>(4, paperDate.size())).toLongLong(&read);
    return read ? std::optional(year) : std::nullopt;
}

std::optional<int> monthOf(const QString &paperDate)
{
    bool read = false;
    // Characters six and seven, after "2024-"; a text that ends before them gives an empty piece,
    // which does not read as a number.
    const int month = paperDate.mid(5, 2).toInt(&read);
    return read ? std::optional(month) : std::nullopt;
}

} // namespace pellam::TaxPack
