// The period a tax pack covers: a calendar year, a financial year from April, or one month.
#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace pellam::TaxPack {

// A plain value. Titles and month arithmetic use the user's locale, calendar and time zone at the time of the call;
// any thread. Nothing fails.
class Period
{
public:
    enum class Kind { calendar, financial, month };

    static Period calendar(qint64 year) { return Period(Kind::calendar, year, 0); }
    // April of `startYear` to March of the year after.
    static Period financial(qint64 startYear) { return Period(Kind::financial, startYear, 0); }
    static Period month(qint64 year, int month) { return Period(Kind::month, year, month); }
    // The month `ago` months before the one `from` falls in here (31 March, one month ago: February).
    static Period monthAgo(int ago, const QDateTime &from);

    Kind kind() const { return m_kind; }
    qint64 year() const { return m_year; }
    // 1 to 12 for a month; 0 otherwise.
    int monthNumber() const { return m_month; }
    bool isMonth() const { return m_kind == Kind::month; }

    // "2025", "FY 2025–26", "April 2025" (in English; "2025-4" when the month has no date).
    QString title() const;
    // The pack's folder: "Tax pack 2025", "Tax pack FY 2025–26", "Receipts April 2025".
    QString packName() const;
    // Whether a paper date ("2025-04", "2025-04-17") falls in the period; false for one that does not read.
    bool contains(const QString &paperDate) const;

    friend bool operator==(const Period &, const Period &) = default;

private:
    Period(Kind kind, qint64 year, int month) : m_kind(kind), m_year(year), m_month(month) {}

    Kind m_kind;
    qint64 m_year;
    int m_month;
};

size_t qHash(const Period &period, size_t seed = 0) noexcept;

// The year of a paper date (its first four characters), and its month (the two after the fifth), when they read.
std::optional<qint64> yearOf(const QString &paperDate);
std::optional<int> monthOf(const QString &paperDate);

} // namespace pellam::TaxPack
