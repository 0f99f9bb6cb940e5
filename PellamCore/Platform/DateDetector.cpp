// The date detector: one ICU pattern per way of writing a date, each run once over the text, then the leftmost and
// longest of overlapping finds kept.
#include "Platform/DateDetector.h"

#include "Foundation/Logging.h"
#include "Foundation/Regex.h"
#include "Platform/MonthWords.h"

#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Four groups, always the pattern's last: hour, minute, second, and "a" or "p". Written without the case-insensitive
// option, which makes ICU fold every character it compares.
#define TIME_AFTER                                                                                                     \
    R"((?:(?:\h*,?\h*(?:[Aa][Tt]\h+)?|T)([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?(?:\h*([AaPp])(?:[Mm]|\.[Mm]\.))?)?)"
#define RANGE_WORD R"((?:-|–|—|to|until|till|through|thru))"
#define ORDINAL R"((?:st|nd|rd|th)(?!\p{L}))"

struct Patterns
{
    Regex dayMonthYear{uR"((?<![\p{L}\p{N}/.\-])([0-9]{1,2})([/.\-])([0-9]{1,2})\2([0-9]{4}))" TIME_AFTER
                       R"((?![\p{L}\p{N}]|[/.\-][0-9]))"_s};
    Regex yearMonthDay{uR"((?<![\p{L}\p{N}/.\-])([0-9]{4})([/.\-])([0-9]{1,2})\2([0-9]{1,2}))" TIME_AFTER
                       R"((?![\p{L}\p{N}]|[/.\-][0-9]))"_s};
    // Groups: the first day of a range, the day, the month word, the year.
    Regex dayWord{uR"((?<![\p{L}\p{N}])(?:([0-9]{1,2})\.?\h*)" RANGE_WORD R"(\h*)?([0-9]{1,2}))"
                  R"((?:)" ORDINAL R"(|er(?!\p{L})|º|°|\.)?(?:\h*(?:of|de)\h+|[\h\-/.]\h*)?([\p{L}\p{M}]{3,})\.?)"
                  R"((?:(?:,?\h*(?:de\h+|del\h+)?|[\-/])([0-9]{4}))?)" TIME_AFTER R"((?![\p{L}\p{N}]))"_s,
                  Regex::caseInsensitive};
    // Groups: the month word, the day, the last day of a range, the year.
    Regex wordDay{uR"((?<![\p{L}\p{M}\p{N}])([\p{L}\p{M}]{3,})\.?[\h\-/]*([0-9]{1,2})(?:)" ORDINAL R"()?)"
                  R"((?:\h*)" RANGE_WORD R"(\h*([0-9]{1,2})(?:)" ORDINAL
                  R"()?)?(?:(?:,\h*|\h+|[\-/])([0-9]{4}))?)" TIME_AFTER R"((?![\p{L}\p{N}]))"_s,
                  Regex::caseInsensitive};
    Regex eastAsian{uR"(([0-9]{4})\h*[年년]\h*([0-9]{1,2})\h*[月월]\h*([0-9]{1,2})\h*[日일])"_s};
    // Groups: the day after tomorrow, the day before yesterday, a day word, a weekday's modifier, the weekday, a count
    // and unit ahead, a count and unit back.
    Regex relative{
        uR"((?<![\p{L}\p{N}])(?:(the\h+day\h+after\h+tomorrow)|(the\h+day\h+before\h+yesterday)|)"
        R"((today|tomorrow|yesterday)|(?:(next|this|last|coming)\h+)?)"
        R"((monday|tuesday|wednesday|thursday|friday|saturday|sunday)|)"
        R"(in\h+([0-9]{1,3})\h+(day|week|month)s?|([0-9]{1,3})\h+(day|week|month)s?\h+ago)(?![\p{L}\p{N}]))"_s,
        Regex::caseInsensitive};
    Regex weekdayBefore{uR"((?<![\p{L}\p{N}])(?:monday|tuesday|wednesday|thursday|friday|saturday|sunday|)"
                        R"(mon|tues?|wed|thu(?:rs?)?|fri|sat|sun)\.?,?\h+(?:the\h+)?)"_s,
                        Regex::caseInsensitive};
    Regex rangeJoin{uR"(^\h*)" RANGE_WORD R"(\h*$)"_s, Regex::caseInsensitive};

    Patterns()
    {
        for (const Regex *pattern :
             {&dayMonthYear, &yearMonthDay, &dayWord, &wordDay, &eastAsian, &relative, &weekdayBefore, &rangeJoin}) {
            if (!pattern->isValid())
                qCWarning(logPlatform) << "A date pattern finds nothing; ICU cannot compile it:"
                                       << pattern->errorText();
        }
    }
};

#undef TIME_AFTER
#undef RANGE_WORD
#undef ORDINAL

const Patterns &patterns()
{
    static const Patterns made;
    return made;
}

// One date found by one pattern.
struct Found
{
    qsizetype start = 0;
    qsizetype end = 0;
    QDateTime date;
    qint64 durationSeconds = 0;
    bool relative = false;
};

std::optional<int> numberIn(const QString &text, const Regex::Match &match, int group)
{
    const Regex::Range range = match.ranges.value(group);
    if (range.start < 0)
        return std::nullopt;
    bool ok = false;
    const int value = QStringView(text).sliced(range.start, range.length).toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The time written after a date (the pattern's last four groups); noon when there is none or it is no time.
QTime timeIn(const QString &text, const Regex::Match &match)
{
    const int last = int(match.ranges.size()) - 1;
    const std::optional<int> hour = numberIn(text, match, last - 3);
    if (!hour)
        return QTime(12, 0);
    int hours = *hour;
    const QString half = match.captured(text, last).toLower();
    if (!half.isEmpty() && (hours < 1 || hours > 12))
        return QTime(12, 0);
    if (half == u"p" && hours < 12)
        hours += 12;
    else if (half == u"a" && hours == 12)
        hours = 0;
    const QTime time(hours, numberIn(text, match, last - 2).value_or(-1), numberIn(text, match, last - 1).value_or(0));
    return time.isValid() ? time : QTime(12, 0);
}

std::optional<int> monthOf(const QString &word)
{
    const QString lower = word.toLower();
    const int month = MonthWords::english().value(lower, MonthWords::world().value(lower, 0));
    return month > 0 ? std::optional(month) : std::nullopt;
}

// Every relative phrase holds one of these: weekdays, "today" and "yesterday" end in "day".
bool hasRelativeWord(const QString &lowerText)
{
    return lowerText.contains(u"day") || lowerText.contains(u"week") || lowerText.contains(u"month") ||
           lowerText.contains(u"tomorrow");
}

class Reading
{
public:
    Reading(const QString &text, const QDateTime &now, const LocalCalendar &calendar)
        : m_text(text), m_calendar(calendar), m_today(calendar.dayOf(now))
    {}

    std::vector<Found> found() &&
    {
        // Each pattern runs only on a text that holds what it needs; running one costs far more than looking.
        const Patterns &p = patterns();
        for (const Regex::Match &match : p.dayMonthYear.matches(m_text))
            readDayMonthYear(match);
        for (const Regex::Match &match : p.yearMonthDay.matches(m_text))
            add(match, dayOf(match, 1, 3, 4), timeIn(m_text, match));
        const QString lower = m_text.toLower();
        if (MonthWords::anyIn(MonthWords::english(), lower) || MonthWords::anyIn(MonthWords::world(), lower)) {
            for (const Regex::Match &match : p.dayWord.matches(m_text))
                readDayWord(match);
            for (const Regex::Match &match : p.wordDay.matches(m_text))
                readWordDay(match);
        }
        if (m_text.contains(u'年') || m_text.contains(u'년')) {
            for (const Regex::Match &match : p.eastAsian.matches(m_text))
                add(match, dayOf(match, 1, 2, 3), QTime(12, 0));
        }
        if (m_today.isValid() && hasRelativeWord(lower)) {
            for (const Regex::Match &match : p.relative.matches(m_text))
                readRelative(match);
        }
        return std::move(m_found);
    }

private:
    QDate dayOf(const Regex::Match &match, int yearGroup, int monthGroup, int dayGroup) const
    {
        const std::optional<int> year = numberIn(m_text, match, yearGroup);
        const std::optional<int> month = numberIn(m_text, match, monthGroup);
        const std::optional<int> day = numberIn(m_text, match, dayGroup);
        return year && month && day ? QDate(*year, *month, *day) : QDate();
    }

    // A day and month without a year, in the year that puts it nearest to today.
    QDate nearest(int month, int day) const
    {
        QDate best;
        for (int year = m_today.year() - 1; year <= m_today.year() + 1; ++year) {
            const QDate candidate(year, month, day);
            if (candidate.isValid() &&
                (!best.isValid() || std::abs(m_today.daysTo(candidate)) < std::abs(m_today.daysTo(best))))
                best = candidate;
        }
        return best;
    }

    void add(const Regex::Match &match, QDate day, QTime time, QDate rangeEnd = {}, bool relative = false)
    {
        const std::optional<QDateTime> date = m_calendar.at(day, time);
        if (!date)
            return;
        const Regex::Range whole = match.ranges.first();
        Found found{whole.start, whole.start + whole.length, *date, 0, relative};
        if (const std::optional<QDateTime> end = m_calendar.at(rangeEnd, time); end && *end > *date)
            found.durationSeconds = date->secsTo(*end);
        m_found.push_back(found);
    }

    void readDayMonthYear(const Regex::Match &match)
    {
        const int a = numberIn(m_text, match, 1).value_or(0);
        const int b = numberIn(m_text, match, 3).value_or(0);
        const int year = numberIn(m_text, match, 4).value_or(0);
        const bool dayFirst = a > 12 || (b <= 12 && m_calendar.dayFirst());
        add(match, dayFirst ? QDate(year, b, a) : QDate(year, a, b), timeIn(m_text, match));
    }

    // A month word with its day; without a year only an English word, and only when there is a today.
    QDate wordDate(const QString &word, int day, std::optional<int> year) const
    {
        const std::optional<int> month = monthOf(word);
        if (!month)
            return {};
        if (year)
            return QDate(*year, *month, day);
        if (!m_today.isValid() || !MonthWords::english().contains(word.toLower()))
            return {};
        return nearest(*month, day);
    }

    void readDayWord(const Regex::Match &match)
    {
        const QDate last =
            wordDate(match.captured(m_text, 3), numberIn(m_text, match, 2).value_or(0), numberIn(m_text, match, 4));
        const std::optional<int> firstDay = numberIn(m_text, match, 1);
        if (!firstDay) {
            add(match, last, timeIn(m_text, match));
        } else if (const QDate first(last.year(), last.month(), *firstDay); last.isValid() && first < last) {
            // A range that runs backwards ("5-1 May") is no date.
            add(match, first, timeIn(m_text, match), last);
        }
    }

    void readWordDay(const Regex::Match &match)
    {
        const QString word = match.captured(m_text, 1);
        const QDate first = wordDate(word, numberIn(m_text, match, 2).value_or(0), numberIn(m_text, match, 4));
        const std::optional<int> lastDay = numberIn(m_text, match, 3);
        add(match, first, timeIn(m_text, match),
            lastDay && first.isValid() ? QDate(first.year(), first.month(), *lastDay) : QDate());
    }

    void readRelative(const Regex::Match &match)
    {
        const auto group = [&](int index) { return match.captured(m_text, index).toLower(); };
        QDate day;
        if (!group(1).isEmpty())
            day = m_today.addDays(2);
        else if (!group(2).isEmpty())
            day = m_today.addDays(-2);
        else if (const QString word = group(3); !word.isEmpty())
            day = m_today.addDays(word == u"today" ? 0 : word == u"tomorrow" ? 1 : -1);
        else if (const QString weekday = group(5); !weekday.isEmpty())
            day = weekdayDate(weekday, group(4));
        else if (const std::optional<int> ahead = numberIn(m_text, match, 6))
            day = shifted(*ahead, group(7));
        else if (const std::optional<int> back = numberIn(m_text, match, 8))
            day = shifted(-*back, group(9));
        add(match, day, QTime(12, 0), {}, true);
    }

    QDate weekdayDate(const QString &weekday, const QString &modifier) const
    {
        static const QStringList names = u"monday tuesday wednesday thursday friday saturday sunday"_s.split(u' ');
        const int wanted = int(names.indexOf(weekday)) + 1;
        const int ahead = (wanted - m_today.dayOfWeek() + 7) % 7;
        if (modifier == u"last")
            return m_today.addDays(-((7 - ahead) % 7 == 0 ? 7 : (7 - ahead) % 7));
        if (modifier == u"next")
            return m_today.addDays(ahead == 0 ? 7 : ahead);
        return m_today.addDays(ahead);
    }

    QDate shifted(int count, const QString &unit) const
    {
        if (unit == u"month")
            return m_today.addMonths(count);
        return m_today.addDays(qint64(count) * (unit == u"week" ? 7 : 1));
    }

    const QString &m_text;
    const LocalCalendar &m_calendar;
    const QDate m_today;
    std::vector<Found> m_found;
};

bool writesYear(const QString &text, const Found &date)
{
    static const Regex fullYear(u"[0-9]{4}"_s);
    return fullYear.contains(text.mid(date.start, date.end - date.start));
}

// 1 (Monday) to 7 for a weekday word or its abbreviation.
int weekdayNumber(const QString &word)
{
    static const QStringList starts{u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s, u"sat"_s, u"sun"_s};
    return int(starts.indexOf(word.left(3).toLower())) + 1;
}

// A date read without a year whose written weekday it does not fall on: the same day in the year nearest to `today`
// where it does, so "Friday 7 June" is never a Monday.
QDateTime onWeekday(const QDateTime &date, int weekday, const QDate &today)
{
    QDate best;
    for (int year = today.year() - 7; year <= today.year() + 7; ++year) {
        const QDate candidate(year, date.date().month(), date.date().day());
        if (candidate.isValid() && candidate.dayOfWeek() == weekday &&
            (!best.isValid() || std::abs(today.daysTo(candidate)) < std::abs(today.daysTo(best))))
            best = candidate;
    }
    return best.isValid() ? QDateTime(best, date.time(), date.timeZone()) : date;
}

// A weekday written right before a date ("Friday, ", "Fri ", "Friday the ") becomes part of it, and places a date
// written without a year in a year where the day falls on that weekday.
void joinWeekdays(const QString &text, std::vector<Found> &found, const QDate &today)
{
    if (found.empty())
        return;
    QHash<qsizetype, qsizetype> startByEnd;
    for (const Regex::Match &match : patterns().weekdayBefore.matches(text))
        startByEnd.insert(match.ranges.first().start + match.ranges.first().length, match.ranges.first().start);
    for (Found &date : found) {
        if (date.relative || !startByEnd.contains(date.start))
            continue;
        const qsizetype weekdayStart = startByEnd.value(date.start);
        const int weekday = weekdayNumber(text.mid(weekdayStart, date.start - weekdayStart));
        const bool yearless = !writesYear(text, date);
        if (yearless && weekday > 0 && date.date.date().dayOfWeek() != weekday && today.isValid())
            date.date = onWeekday(date.date, weekday, today);
        date.start = weekdayStart;
    }
}

// The leftmost find wins over those it overlaps, and of two that begin together the longer.
std::vector<Found> leftmostLongest(std::vector<Found> found)
{
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    std::vector<Found> kept;
    for (const Found &date : found) {
        if (kept.empty() || date.start >= kept.back().end)
            kept.push_back(date);
    }
    return kept;
}

// A range's start written without a year ("April 1 - April 30, 2024") shares its end's year, or the year before when
// it would fall after the end ("Dec 20 - Jan 5, 2025").
QDateTime rangeStart(const QString &text, const Found &start, const Found &end)
{
    if (start.relative || end.relative || writesYear(text, start) || !writesYear(text, end))
        return start.date;
    const QDate day = start.date.date();
    for (const int year : {end.date.date().year(), end.date.date().year() - 1}) {
        const QDateTime moved(QDate(year, day.month(), day.day()), start.date.time(), start.date.timeZone());
        if (moved.isValid() && moved < end.date)
            return moved;
    }
    return start.date;
}

// Two dates joined by a range word ("1 May 2024 to 5 May 2024") become one range from the first to the second.
QList<DateMatch> joinedRanges(const QString &text, const std::vector<Found> &found)
{
    constexpr qsizetype longestJoin = 16;
    QList<DateMatch> matches;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Found &date = found[i];
        DateMatch match{date.start, date.end - date.start, date.date, date.durationSeconds};
        if (i + 1 < found.size()) {
            const Found &next = found[i + 1];
            const QDateTime start = rangeStart(text, date, next);
            const bool joinable = !date.relative && !next.relative && date.durationSeconds == 0 &&
                                  next.start - date.end <= longestJoin && next.date > start;
            if (joinable && patterns().rangeJoin.contains(text.sliced(date.end, next.start - date.end))) {
                match.length = next.end - date.start;
                match.date = start;
                match.durationSeconds = start.secsTo(next.date);
                ++i;
            }
        }
        matches.append(match);
    }
    return matches;
}

} // namespace

DateDetector::DateDetector(LocalCalendar calendar) : m_calendar(std::move(calendar)) {}

QList<DateMatch> DateDetector::matches(const QString &text, const QDateTime &now) const
{
    std::vector<Found> found = Reading(text, now, m_calendar).found();
    joinWeekdays(text, found, now.isValid() ? m_calendar.dayOf(now) : QDate());
    return joinedRanges(text, leftmostLongest(std::move(found)));
}

} // namespace pellam
