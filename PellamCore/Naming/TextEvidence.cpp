// Printed dates, sums and text evidence: what the file itself prints, held against the model's answer and a paper
// kind.
#include "Naming/Pellamer.h"

#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/Amounts.h"
#include "Understanding/Letterhead.h"
#include "Understanding/TextDates.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Holds claims about a file against the text it prints. printedDate() and printedSum() settle a
// single date or amount, billLike() and plausible() test whether the words fit a paper kind, and
// excerpt() shortens a text at a word. The expressions they search with are built on first use and
// kept, and no result depends on an earlier call.
constexpr double sameSum = 0.005;
constexpr qsizetype fewestContractWords = 20;

Regex ignoringCase(const QString &pattern)
{
    return Regex(pattern, Regex::caseInsensitive);
}

const Regex &money()
{
    // Three forms count as money: a currency sign or code before a digit ("Rs. 500"), a number
    // with two decimals ("1200.50"), or comma groups of two or three digits, so "1,25,000" counts
    // as well as "125,000". A bare "500" does not.
    static const Regex pattern =
        ignoringCase(u"([$€£₹¥]|\\b(rs|inr|usd|eur)\\.?)\\s?\\d|\\d[\\d,]*\\.\\d{2}\\b|\\b\\d{1,3}(,\\d{2,3})+\\b"_s);
    return pattern;
}

const Regex &taxWords()
{
    static const Regex pattern = ignoringCase(u"\\b(form|itr|pan|tds|gst|assessment year)\\b"_s);
    return pattern;
}

const Regex &identity()
{
    static const Regex pattern = ignoringCase(
        u"\\b[A-Z]{5}\\d{4}[A-Z]\\b|\\b\\d{4}\\s\\d{4}\\s\\d{4}\\b|\\b[A-Z]{1,3}\\d{6,}\\b|passport|licen[cs]e|identity"_s);
    return pattern;
}

const Regex &travel()
{
    static const Regex pattern = ignoringCase(
        u"\\b\\d{1,2}[/ .-](\\d{1,2}|jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)\\w*[/ .-]\\d{2,4}\\b|"
        u"\\b(pnr|booking|seat|gate|flight|train)\\b"_s);
    return pattern;
}

const Regex &travelWorld()
{
    // No word boundaries here, as Chinese and Japanese run words together without spaces; "bilet"
    // also matches inside longer forms.
    static const Regex pattern = ignoringCase(
        u"(19|20)\\d{2}\\s*[年년.]\\s*\\d{1,2}|搭乗|乗車|座席|登机|车票|座位|탑승|승차|좌석|билет|место|bilet|"
        u"billet|billete|biglietto|bilhete|fahrkarte|bordkarte|tiket|تذكرة|المقعد"_s);
    return pattern;
}

const Regex &billWords()
{
    static const Regex pattern = ignoringCase(u"\\b(total|subtotal|amount|paid|payment|cash|change|balance|due|bill|"
                                              u"invoice|receipt|gst|vat|tax|upi|rs|inr)\\b|कुल|राशि|रसीद|बिल"_s);
    return pattern;
}

const Regex &numberRun()
{
    // A run must end in a digit, which keeps the full stop of a sentence out of the number; the
    // second alternative takes a lone digit.
    static const Regex pattern(u"\\d[\\d.,]*\\d|\\d"_s);
    return pattern;
}

// Words split at white space.
qsizetype wordCount(const QString &text)
{
    return text.simplified().split(u' ', Qt::SkipEmptyParts).size();
}

} // namespace

std::optional<QDateTime> Pellamer::printedDate(const std::optional<QDateTime> &date, const FileContent &content,
                                               FileCategory category, const QDateTime &now,
                                               const LocalCalendar &calendar)
{
    // For these kinds the given date stands, whatever the text prints.
    if (category.datedByCreation())
        return date;
    if (date) {
        const QList<QDateTime> printed = TextClues::dates(content.text, now, false, calendar);
        if (std::any_of(printed.cbegin(), printed.cend(),
                        [&](const QDateTime &day) { return calendar.sameDay(day, *date); }))
            return date;
    }
    // Reached with no date, or with one the text doesn't print: a date found in the text replaces
    // it, and it survives only when none is found.
    if (std::optional<QDateTime> first = TextClues::firstDate(content.text, now, calendar))
        return first;
    return date;
}

std::optional<QString> Pellamer::printedSum(const std::optional<QString> &amount, const QString &text)
{
    if (!amount)
        return std::nullopt;
    QString digits;
    // Keeps just the number: "₹1,250.00" becomes "1,250.00".
    for (const QChar character : *amount) {
        if (character.isNumber() || character == u'.' || character == u',')
            digits.append(character);
    }
    const std::optional<double> value = TextClues::amount(digits);
    if (!value)
        return std::nullopt;
    for (const Regex::Match &match : numberRun().matches(text)) {
        const std::optional<double> printed = TextClues::amount(match.captured(text));
        // Compared as values, so the spelling may differ. The tolerance absorbs floating-point
        // rounding yet keeps 12.50 and 12.51 apart. The amount is returned as it was given, not as
        // printed.
        if (printed && std::abs(*printed - *value) < sameSum)
            return amount;
    }
    return std::nullopt;
}

bool Pellamer::billLike(const FileContent &content)
{
    // Decided before the money search, so a prescription that also prints a price is still not
    // like a bill.
    if (Letterhead::kindHeading(content) == u"prescription"_s)
        return false;
    return money().contains(content.text) || billWords().contains(content.text);
}

bool Pellamer::plausible(FileCategory category, const QString &text)
{
    // An empty text fails the kinds listed here; a kind that isn't listed needs no printed proof
    // and passes.
    switch (category) {
    case FileCategory::invoice:
    case FileCategory::receipt:
    case FileCategory::bankStatement:
        return money().contains(text);
    case FileCategory::taxDocument:
        return money().contains(text) || taxWords().contains(text);
    case FileCategory::contract:
        return wordCount(text) >= fewestContractWords;
    case FileCategory::idDocument:
        return identity().contains(text);
    case FileCategory::ticket:
        return travel().contains(text) || travelWorld().contains(text);
    default:
        return true;
    }
}

QString Pellamer::excerpt(const QString &text, qsizetype length)
{
    if (graphemeCount(text) <= length)
        return text;
    QString cut = leadingGraphemes(text, length);
    // Drops the word the cut may have split: "Rent for March" at length 10 is cut to "Rent for M"
    // and becomes "Rent for…". Without a space the cut stays whole, and the ellipsis then comes on
    // top of `length`.
    const qsizetype space = cut.lastIndexOf(u' ');
    if (space >= 0)
        cut.truncate(space);
    return cut + u'…';
}

} // namespace pellam
