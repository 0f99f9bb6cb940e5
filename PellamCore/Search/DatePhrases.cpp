// Time spans in a typed search: relative phrases, month names and years, reckoned in the caller's calendar.
#include "Search/DatePhrases.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::QueryReader {
namespace {

struct Relative
{
    QLatin1StringView phrase;
    CalendarUnit unit;
    int offset;
    QLatin1StringView label;
};

// Tried in this order: a week phrase beats a year phrase wherever each stands in the text.
const std::array<Relative, 8> relatives{{
    {"today"_L1, CalendarUnit::day, 0, "Today"_L1},
    {"yesterday"_L1, CalendarUnit::day, -1, "Yesterday"_L1},
    {"this week"_L1, CalendarUnit::weekOfYear, 0, "This week"_L1},
    {"last week"_L1, CalendarUnit::weekOfYear, -1, "Last week"_L1},
    {"this month"_L1, CalendarUnit::month, 0, "This month"_L1},
    {"last month"_L1, CalendarUnit::month, -1, "Last month"_L1},
    {"this year"_L1, CalendarUnit::year, 0, "This year"_L1},
    {"last year"_L1, CalendarUnit::year, -1, "Last year"_L1},
}};

const std::array<QLatin1StringView, 12> monthNames{
    "january"_L1, "february"_L1, "march"_L1,     "april"_L1,   "may"_L1,      "june"_L1,
    "july"_L1,    "august"_L1,   "september"_L1, "october"_L1, "november"_L1, "december"_L1,
};

// 0 to 11: a whole month name, else three or more letters that begin one ("sept", "dec"; "ma" is no month).
std::optional<int> month(const QString &token)
{
    for (int index = 0; index < int(monthNames.size()); ++index) {
        if (token == monthNames[index])
            return index;
    }
    if (token.size() < 3)
        return std::nullopt;
    for (int index = 0; index < int(monthNames.size()); ++index) {
        if (monthNames[index].startsWith(token))
            return index;
    }
    return std::nullopt;
}

std::optional<DatePhrase> relative(const QStringList &tokens, const QDateTime &now, const LocalCalendar &calendar)
{
    const QString joined = tokens.join(u' ');
    for (const Relative &row : relatives) {
        if (!joined.contains(row.phrase))
            continue;
        const std::optional<QDateTime> moved = calendar.adding(row.unit, row.offset, now);
        const std::optional<DateSpan> span = moved ? calendar.span(row.unit, *moved) : std::nullopt;
        if (!span)
            continue;
        const QStringList words = QString(row.phrase).split(u' ');
        return DatePhrase{*span, row.label, QSet<QString>(words.begin(), words.end())};
    }
    return std::nullopt;
}

// Four characters, "19" or "20" first, all digits.
std::optional<int> year(const QStringList &tokens)
{
    for (const QString &token : tokens) {
        if (token.size() != 4 || !(token.startsWith("19"_L1) || token.startsWith("20"_L1)))
            continue;
        bool number = false;
        const int value = token.toInt(&number);
        if (number)
            return value;
    }
    return std::nullopt;
}

std::optional<DatePhrase> monthSpan(const QString &token, int index, std::optional<int> year, const QDateTime &now,
                                    const LocalCalendar &calendar)
{
    std::optional<QDateTime> start =
        calendar.at(QDate(year.value_or(calendar.dayOf(now).year()), index + 1, 1), QTime(0, 0));
    if (!start)
        return std::nullopt;
    // A month alone means its latest one that has begun.
    if (!year && *start > now)
        start = calendar.adding(CalendarUnit::year, -1, *start).value_or(*start);
    const std::optional<DateSpan> span = calendar.span(CalendarUnit::month, *start);
    if (!span)
        return std::nullopt;
    QSet<QString> used{token};
    if (year)
        used.insert(QString::number(*year));
    return DatePhrase{*span, calendar.monthAndYear(*start), used};
}

std::optional<DatePhrase> yearSpan(int year, const LocalCalendar &calendar)
{
    const std::optional<QDateTime> start = calendar.at(QDate(year, 1, 1), QTime(0, 0));
    const std::optional<DateSpan> span = start ? calendar.span(CalendarUnit::year, *start) : std::nullopt;
    if (!span)
        return std::nullopt;
    const QString written = QString::number(year);
    return DatePhrase{*span, written, {written}};
}

} // namespace

std::optional<DatePhrase> dates(const QStringList &tokens, const QDateTime &now, const LocalCalendar &calendar)
{
    if (std::optional<DatePhrase> phrase = relative(tokens, now, calendar))
        return phrase;
    const std::optional<int> typedYear = year(tokens);
    for (const QString &token : tokens) {
        if (const std::optional<int> index = month(token))
            return monthSpan(token, *index, typedYear, now, calendar);
    }
    if (typedYear)
        return yearSpan(*typedYear, calendar);
    return std::nullopt;
}

} // namespace pellam::QueryReader
