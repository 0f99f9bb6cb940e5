// Time spans in a typed search: relative phrases, month names and years, reckoned in the caller's calendar.
#include "Search/DatePhrases.h"

#include <algorithm>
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

const std::array<QLatin1StringView, 7> weekdayNames{
    "monday"_L1, "tuesday"_L1, "wednesday"_L1, "thursday"_L1, "friday"_L1, "saturday"_L1, "sunday"_L1,
};

// A word before a month or weekday that says which one: "last march", "this friday", "past june".
enum class Which { latestBegun, latestOver, thisOne };

Which whichBefore(const QStringList &tokens, qsizetype index)
{
    const QString before = index > 0 ? tokens.at(index - 1) : QString();
    if (before == "last"_L1 || before == "past"_L1)
        return Which::latestOver;
    return before == "this"_L1 ? Which::thisOne : Which::latestBegun;
}

// The token with the word before it that belongs to the phrase.
QSet<QString> usedWords(const QStringList &tokens, qsizetype index)
{
    QSet<QString> used{tokens.at(index)};
    if (whichBefore(tokens, index) != Which::latestBegun)
        used.insert(tokens.at(index - 1));
    return used;
}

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

// 0 (Monday) to 6: a whole weekday name.
std::optional<int> weekday(const QString &token)
{
    const auto found = std::find(weekdayNames.cbegin(), weekdayNames.cend(), token);
    return found == weekdayNames.cend() ? std::nullopt : std::optional(int(found - weekdayNames.cbegin()));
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

// A typed year decides alone; else "this" is this year's month, "last" or "past" the latest one that is over, and a
// month alone its latest one that has begun.
std::optional<DatePhrase> monthSpan(const QStringList &tokens, qsizetype at, int index, std::optional<int> year,
                                    const QDateTime &now, const LocalCalendar &calendar)
{
    const std::optional<QDateTime> start =
        calendar.at(QDate(year.value_or(calendar.dayOf(now).year()), index + 1, 1), QTime(0, 0));
    std::optional<DateSpan> span = start ? calendar.span(CalendarUnit::month, *start) : std::nullopt;
    if (!span)
        return std::nullopt;
    const Which which = whichBefore(tokens, at);
    const bool tooLate = which == Which::latestOver ? span->end > now : span->start > now;
    if (!year && which != Which::thisOne && tooLate) {
        const std::optional<QDateTime> earlier = calendar.adding(CalendarUnit::year, -1, *start);
        if (const std::optional<DateSpan> before = earlier ? calendar.span(CalendarUnit::month, *earlier) : span)
            span = before;
    }
    QSet<QString> used = usedWords(tokens, at);
    if (year)
        used.insert(QString::number(*year));
    return DatePhrase{*span, calendar.monthAndYear(span->start), used};
}

// "this friday" is the one in this week; "last friday" the latest before today; "friday" alone the latest that has
// begun, today included.
std::optional<DatePhrase> weekdaySpan(const QStringList &tokens, qsizetype at, int weekday, const QDateTime &now,
                                      const LocalCalendar &calendar)
{
    const Which which = whichBefore(tokens, at);
    std::optional<QDateTime> from = now;
    int step = -1;
    if (which == Which::thisOne) {
        const std::optional<DateSpan> week = calendar.span(CalendarUnit::weekOfYear, now);
        from = week ? std::optional(week->start) : std::nullopt;
        step = 1;
    } else if (which == Which::latestOver) {
        from = calendar.adding(CalendarUnit::day, -1, now);
    }
    for (int days = 0; from && days < 7; ++days) {
        const std::optional<QDateTime> day = calendar.adding(CalendarUnit::day, step * days, *from);
        if (!day || calendar.dayOf(*day).dayOfWeek() != weekday + 1)
            continue;
        const std::optional<DateSpan> span = calendar.span(CalendarUnit::day, *day);
        if (!span)
            return std::nullopt;
        return DatePhrase{*span, calendar.written(span->start, u"EEEEMMMMd"), usedWords(tokens, at)};
    }
    return std::nullopt;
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
    for (qsizetype at = 0; at < tokens.size(); ++at) {
        if (const std::optional<int> index = month(tokens.at(at)))
            return monthSpan(tokens, at, *index, typedYear, now, calendar);
    }
    for (qsizetype at = 0; at < tokens.size(); ++at) {
        if (const std::optional<int> index = weekday(tokens.at(at)))
            return weekdaySpan(tokens, at, *index, now, calendar);
    }
    if (typedYear)
        return yearSpan(*typedYear, calendar);
    return std::nullopt;
}

bool isTimeWord(const QString &token)
{
    static const QSet<QString> words{
        u"last"_s,  u"this"_s,   u"past"_s,    u"next"_s,      u"ago"_s,      u"day"_s,      u"days"_s,
        u"week"_s,  u"weeks"_s,  u"month"_s,   u"months"_s,    u"year"_s,     u"years"_s,    u"weekend"_s,
        u"today"_s, u"todays"_s, u"tonight"_s, u"yesterday"_s, u"tomorrow"_s, u"weekends"_s,
    };
    return words.contains(token) || month(token) || weekday(token);
}

} // namespace pellam::QueryReader
