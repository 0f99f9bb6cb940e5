// The date readers of papers and the day order of numeric dates.
#include "Understanding/DateReaders.h"

#include "Foundation/PlainText.h"
#include "Platform/MonthWords.h"
#include "Understanding/LanguageIdentifier.h"

#include <QSet>

#include <unicode/uchar.h>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TextClues {
namespace {

// The text with every decimal digit of the Basic Multilingual Plane written as an ASCII digit, so that the patterns'
// years ("19", "20") match in any script. Each digit stays one UTF-16 unit: positions do not move.
QString asciiDigits(const QString &text)
{
    QString ascii = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x80 && !QChar::isSurrogate(unit) && u_charType(unit) == U_DECIMAL_DIGIT_NUMBER)
            ascii[i] = QChar(u'0' + u_charDigitValue(unit));
    }
    return ascii;
}

const Regex &isoPattern()
{
    static const Regex pattern(uR"((?<![\d/.-])((?:19|20)\d{2})[/.-](\d{1,2})[/.-](\d{1,2})(?![\d/-]|\.\d))"_s);
    return pattern;
}

// Day, month word, year.
const Regex &dayMonthWordPattern()
{
    static const Regex pattern(
        uR"((?<![\p{L}\d])(\d{1,2})(?:\.|er|º|°)?\s*(?:de\s+)?([\p{L}\p{M}]{3,})\.?,?\s+(?:de\s+|del\s+)?((?:19|20)\d{2})(?!\d))"_s);
    return pattern;
}

const Regex &eastAsianPattern()
{
    static const Regex pattern(uR"(((?:19|20)\d{2})\s*[年년]\s*(\d{1,2})\s*[月월]\s*(\d{1,2})\s*[日일])"_s);
    return pattern;
}

const Regex &dottedYearFirstPattern()
{
    static const Regex pattern(uR"((?<![\d.])((?:19|20)\d{2})\.\s?(\d{1,2})\.\s?(\d{1,2})\.?(?![\d]))"_s);
    return pattern;
}

std::optional<qint64> groupNumber(const QString &text, const Regex::Match &match, int group)
{
    const Regex::Range range = match.ranges.value(group);
    return range.start < 0 ? std::nullopt : number(QStringView(text).sliced(range.start, range.length));
}

// A day of the calendar at noon, from numbers already checked to be small.
std::optional<QDateTime> noon(const LocalCalendar &calendar, qint64 year, qint64 month, qint64 day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return calendar.at(int(year), int(month), int(day));
}

void append(QList<DateAt> &dates, const Regex::Match &match, std::optional<QDateTime> date)
{
    if (date)
        dates.append({match.ranges.first().start, *date});
}

// Two numbers and a year in the given order, unless a number above 12 says which is the day.
std::optional<QDateTime> dayAndMonth(const LocalCalendar &calendar, qint64 year, qint64 a, qint64 b, bool dayFirst)
{
    const bool aIsDay = a >= 13 || (b <= 12 && dayFirst);
    return aIsDay ? noon(calendar, year, b, a) : noon(calendar, year, a, b);
}

qint64 fullYear(qint64 shortYear)
{
    return shortYear < 70 ? 2000 + shortYear : 1900 + shortYear;
}

const Regex &shortNumericPattern()
{
    static const Regex pattern(uR"((?<![\d/.-])(\d{1,2})([/.-])(\d{1,2})([/.-])(\d{2})(?![\d/:-]|\.\d))"_s);
    return pattern;
}

// A till pads day and month alike: one digit beside a padded "0x" is a day or month clipped by the scan ("9/06/17"
// for "19/06/17").
bool clippedPart(const Regex::Match &match, const QString &text)
{
    const QString first = match.captured(text, 1);
    const QString second = match.captured(text, 3);
    return (first.size() == 1 && second.startsWith(u'0')) || (second.size() == 1 && first.startsWith(u'0'));
}

// One separator throughout, and dots only between two-digit parts: "1.2.18" is more often a version than a date.
bool shopNumericDate(const Regex::Match &match, const QString &text)
{
    const QString separator = match.captured(text, 2);
    if (separator != match.captured(text, 4) || clippedPart(match, text))
        return false;
    return separator != u"."_s || (match.ranges[1].length == 2 && match.ranges[3].length == 2);
}

// The first two numbers of the shop dates with two-digit years, for the day order: groups 1 and 2 as in the numeric
// pattern's matches.
QList<Regex::Match> shortNumericMatches(const QString &text)
{
    QList<Regex::Match> found;
    for (Regex::Match match : shortNumericPattern().matches(asciiDigits(text))) {
        if (!shopNumericDate(match, text))
            continue;
        match.ranges = {match.ranges[0], match.ranges[1], match.ranges[3], match.ranges[5]};
        found.append(match);
    }
    return found;
}

const Regex &shortMonthWordPattern()
{
    static const Regex pattern(
        uR"((?<![\p{L}\d])(\d{1,2})([-/ ]?)(\p{L}{3,9})\.?([-/ ]?)(\d{2}|(?:19|20)\d{2})(?![\d:]))"_s);
    return pattern;
}

int anyMonth(const QString &lowerWord)
{
    for (const QHash<QString, int> *table : {&MonthWords::english(), &MonthWords::world(), &malayMonths()}) {
        if (const int month = table->value(lowerWord, 0))
            return month;
    }
    return 0;
}

QList<DateAt> shortMonthWordDates(const QString &text, const LocalCalendar &calendar)
{
    QList<DateAt> dates;
    for (const Regex::Match &match : shortMonthWordPattern().matches(asciiDigits(text))) {
        const QString word = Classifier::lowered(match.captured(text, 3));
        const int month = anyMonth(word);
        const bool twoDigitYear = match.ranges[5].length == 2;
        if (month == 0 || match.captured(text, 2) != match.captured(text, 4) ||
            (!twoDigitYear && !malayMonths().contains(word)))
            continue;
        const std::optional<qint64> day = groupNumber(text, match, 1);
        const std::optional<qint64> year = groupNumber(text, match, 5);
        if (day && year)
            append(dates, match, noon(calendar, twoDigitYear ? fullYear(*year) : *year, month, *day));
    }
    return dates;
}

// Papers of countries that write the day first: their currency, their sales tax, a Malaysian company.
// Every language but English (written month first in America) and those that write the year first puts the day
// before the month.
bool writtenInADayFirstLanguage(const QString &text)
{
    static const QSet<QString> others{u"en"_s, u"zh-Hans"_s, u"zh-Hant"_s, u"ja"_s, u"ko"_s, u"hu"_s, u"lt"_s};
    const std::optional<LanguageIdentifier::Hypothesis> language = LanguageIdentifier::best(text);
    return language && language->probability >= 0.5 && !others.contains(language->language);
}

bool dayFirstCountry(const QString &text)
{
    static const Regex signs(
        uR"([€£₹]|\bRM\b|\b(MYR|EUR|GBP|INR|SGD|AUD|NZD)\b|\bRs\.?\s?\d|(?i:\b(gst|sst|vat)\b|\bsdn\.?\s?bhd\b))"_s);
    // Company forms and postcodes of countries that write the day first: "Ltd", "plc", "GmbH", "NR1 3QT".
    static const Regex places(
        uR"((?i:\b(ltd|limited|plc|gmbh|sarl|s\.a\.|s\.l\.|b\.v\.|s\.r\.l\.|s\.p\.a\.|pty)(?!\p{L}))|\b[A-Z]{1,2}\d[A-Z\d]? \d[A-Z]{2}\b)"_s);
    return signs.contains(text) || places.contains(text) || writtenInADayFirstLanguage(text);
}

// The dates of a pattern whose groups 1 to 3 are year, month and day.
QList<DateAt> yearMonthDayDates(const Regex &pattern, const QString &text, const LocalCalendar &calendar)
{
    QList<DateAt> dates;
    for (const Regex::Match &match : pattern.matches(asciiDigits(text))) {
        const std::optional<qint64> year = groupNumber(text, match, 1);
        const std::optional<qint64> month = groupNumber(text, match, 2);
        const std::optional<qint64> day = groupNumber(text, match, 3);
        if (year && month && day)
            append(dates, match, noon(calendar, *year, *month, *day));
    }
    return dates;
}

QList<DateAt> dayMonthWordDates(const QString &text, const LocalCalendar &calendar)
{
    QList<DateAt> dates;
    for (const Regex::Match &match : dayMonthWordPattern().matches(asciiDigits(text))) {
        const int month = monthNames().value(Classifier::lowered(match.captured(text, 2)), 0);
        const std::optional<qint64> year = groupNumber(text, match, 3);
        const std::optional<qint64> day = groupNumber(text, match, 1);
        if (month > 0 && year && day)
            append(dates, match, noon(calendar, *year, month, *day));
    }
    return dates;
}

void sortByPosition(QList<DateAt> &dates)
{
    std::stable_sort(dates.begin(), dates.end(), [](const DateAt &a, const DateAt &b) { return a.at < b.at; });
}

const Regex &americanStateAndZip()
{
    static const Regex pattern(
        uR"(\b(A[LKZR]|C[AOT]|D[EC]|FL|GA|HI|I[ADLN]|K[SY]|LA|M[ADEINOST]|N[CDEHJMVY]|O[HKR]|PA|RI|S[CD]|T[NX]|UT|V[AT]|W[AIVY])\s\d{5}(-\d{4})?\b)"_s);
    return pattern;
}

// No day-first or month-first evidence: an American paper (a state with its ZIP code, dollars and no other currency)
// whose dates are written with "/" is month first.
bool americanSlashDates(const QList<Regex::Match> &matches, const QString &text)
{
    static const Regex otherCurrency(
        uR"([₹€£¥₩₽₺]|R\$|A\$|NZ\$|S\$|HK\$|C\$|CA\$|AU\$|\b(AUD|NZD|SGD|HKD|CAD|INR|EUR|GBP|Rs\.?)\b)"_s);
    const bool allSlashed = std::all_of(matches.begin(), matches.end(),
                                        [&](const Regex::Match &match) { return match.captured(text).contains(u'/'); });
    return allSlashed && text.contains(u'$') && americanStateAndZip().contains(text) && !otherCurrency.contains(text);
}

// What text recognition prints for a digit it misread, in a date's place.
QChar lookAlikeDigit(QChar c)
{
    static const QHash<QChar, QChar> digits{
        {u'O', u'0'}, {u'o', u'0'}, {u'D', u'0'}, {u'Q', u'0'}, {u'C', u'0'}, {u'I', u'1'},
        {u'l', u'1'}, {u'|', u'1'}, {u'Z', u'2'}, {u'S', u'5'}, {u'G', u'6'}, {u'B', u'8'},
    };
    return digits.value(c, c);
}

// Day, month and year as a till prints them, with look-alike letters allowed: groups 1 to 3.
const Regex &misreadDatePattern()
{
    static const Regex pattern(
        uR"((?<![\p{L}\p{N}/.|-])([0-9ODQCIlZSGB|]{2})([/.-])([0-9ODQCIlZSGB|]{2})\2([0-9]{2}|[0-9]{4})(?![\p{L}\p{N}/.-]))"_s);
    return pattern;
}

// A part of two characters that holds a digit and only look-alike letters besides.
bool plainShape(const QString &part)
{
    return std::any_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void repairPart(QString &text, const Regex::Range &range)
{
    for (qsizetype i = range.start; i < range.start + range.length; ++i)
        text[i] = lookAlikeDigit(text[i]);
}

// Text recognition reads a 0 as a 6 too: "19/62/2018" and "30/09/2617" hold no date, and only a 0 makes one.
void repairSixes(QString &text, const Regex::Match &match)
{
    const Regex::Range first = match.ranges[1];
    const Regex::Range second = match.ranges[3];
    const Regex::Range year = match.ranges[4];
    const auto valueAt = [&](const Regex::Range &range) { return text.mid(range.start, range.length).toInt(); };
    if (valueAt(first) > 12 && valueAt(second) > 12) {
        for (const Regex::Range &part : {first, second}) {
            if (text[part.start] == u'6')
                text[part.start] = u'0';
        }
    }
    if (year.length == 4 && text.mid(year.start, 2) == u"26"_s)
        text[year.start + 1] = u'0';
}

} // namespace

QString repairedDates(const QString &text)
{
    QString repaired = text;
    for (const Regex::Match &match : misreadDatePattern().matches(repaired)) {
        if (!plainShape(match.captured(repaired, 1)) || !plainShape(match.captured(repaired, 3)))
            continue;
        repairPart(repaired, match.ranges[1]);
        repairPart(repaired, match.ranges[3]);
        repairSixes(repaired, match);
    }
    return repaired;
}

// A full stop after the year ends the sentence; one before more digits makes the figure something else.
const Regex &numericPattern()
{
    static const Regex pattern(uR"((?<![\d/.-])(\d{1,2})[/.-](\d{1,2})[/.-]((?:19|20)\d{2})(?![\d/-]|\.\d))"_s);
    return pattern;
}

QList<Regex::Match> numericMatches(const QString &text)
{
    return numericPattern().matches(asciiDigits(text));
}

QList<DateAt> numericDates(const QString &text, const LocalCalendar &calendar)
{
    return numericDates(numericMatches(text), text, calendar);
}

QList<DateAt> numericDates(const QList<Regex::Match> &matches, const QString &text, const LocalCalendar &calendar)
{
    const bool dayFirst = paperDayFirst(matches, text).value_or(calendar.dayFirst());
    QList<DateAt> dates;
    for (const Regex::Match &match : matches) {
        const std::optional<qint64> a = groupNumber(text, match, 1);
        const std::optional<qint64> b = groupNumber(text, match, 2);
        const std::optional<qint64> year = groupNumber(text, match, 3);
        if (!a || !b || !year)
            continue;
        append(dates, match, dayAndMonth(calendar, *year, *a, *b, dayFirst));
    }
    return dates;
}

QList<DateAt> shortDates(const QString &text, bool dayFirst, const LocalCalendar &calendar)
{
    QList<DateAt> dates = shortMonthWordDates(text, calendar);
    for (const Regex::Match &match : shortNumericMatches(text)) {
        const std::optional<qint64> a = groupNumber(text, match, 1);
        const std::optional<qint64> b = groupNumber(text, match, 2);
        const std::optional<qint64> year = groupNumber(text, match, 3);
        if (a && b && year)
            append(dates, match, dayAndMonth(calendar, fullYear(*year), *a, *b, dayFirst));
    }
    sortByPosition(dates);
    return dates;
}

QList<DateAt> isoDates(const QString &text, const LocalCalendar &calendar)
{
    return yearMonthDayDates(isoPattern(), text, calendar);
}

QList<DateAt> worldDates(const QString &text, const LocalCalendar &calendar)
{
    // The month-word and East Asian patterns run only on a text that holds what they need: looking costs far less.
    QList<DateAt> dates;
    if (MonthWords::anyIn(monthNames(), Classifier::lowered(text)))
        dates = dayMonthWordDates(text, calendar);
    if (text.contains(u'年') || text.contains(u'년'))
        dates.append(yearMonthDayDates(eastAsianPattern(), text, calendar));
    dates.append(yearMonthDayDates(dottedYearFirstPattern(), text, calendar));
    sortByPosition(dates);
    return dates;
}

std::optional<bool> paperDayFirst(const QList<Regex::Match> &matches, const QString &text)
{
    bool anyPair = false;
    bool dayEvidence = false;
    bool monthEvidence = false;
    for (const Regex::Match &match : matches + shortNumericMatches(text)) {
        const std::optional<qint64> first = groupNumber(text, match, 1);
        const std::optional<qint64> second = groupNumber(text, match, 2);
        if (!first || !second)
            continue;
        anyPair = true;
        dayEvidence = dayEvidence || (*first > 12 && *second <= 12);
        monthEvidence = monthEvidence || (*second > 12 && *first <= 12);
    }
    if (dayEvidence != monthEvidence)
        return dayEvidence;
    // Without a numeric date the order tells nothing: the place and language are not looked for.
    if (dayEvidence || monthEvidence || !anyPair)
        return std::nullopt;
    if (americanSlashDates(matches, text))
        return false;
    if (dayFirstCountry(text) && !americanStateAndZip().contains(text))
        return true;
    return std::nullopt;
}

bool dayFirst()
{
    return LocalCalendar::user().dayFirst();
}

std::optional<qint64> number(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char32_t codePoint : digits.toUcs4()) {
        const double digit = u_getNumericValue(UChar32(codePoint));
        if (digit == U_NO_NUMERIC_VALUE || digit < 0 || digit > 9 || digit != double(qint64(digit)))
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - qint64(digit)) / 10)
            return std::nullopt;
        value = value * 10 + qint64(digit);
    }
    return value;
}

const QHash<QString, int> &monthNames()
{
    return MonthWords::world();
}

const QHash<QString, int> &malayMonths()
{
    static const QHash<QString, int> words{{u"mac"_s, 3}, {u"julai"_s, 7}, {u"ogos"_s, 8},
                                           {u"ogo"_s, 8}, {u"dis"_s, 12},  {u"disember"_s, 12}};
    return words;
}

} // namespace pellam::TextClues
