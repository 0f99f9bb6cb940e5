// Field readers of fixed-layout papers: labels found as plain substrings of lower-cased lines, values read from the
// line as printed.
#include "Understanding/KnownDocumentFields.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/TextDates.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::KnownDocuments {

namespace {

// Reads single fields from the text of papers with a known layout: labelled values, names, routes,
// sums and dates. Most searches go line by line, seeking lower-case labels in a lower-cased copy
// and taking the value from the printed line. The train readers build on the general ones:
// trainName() on value(), trainRoute() on match() and station(). A field that is not found, or
// does not look like its kind, comes back as none, so that callers can leave it out, for which
// join() skips absent parts.
bool isAscii(QChar c)
{
    return c.unicode() < 0x80;
}

// The label counts after its own translation: only spaces, "/" and non-ASCII characters, at least one of them.
bool translatedBefore(const QString &before)
{
    // Empty text gives false here; value() accepts a label at the start of a line by a test of its
    // own.
    return std::ranges::any_of(before, [](QChar c) { return !isAscii(c); }) &&
           std::ranges::all_of(before, [](QChar c) { return c == u' ' || c == u'/' || !isAscii(c); });
}

QString trimmedValue(const QString &value)
{
    // Takes off the marks between label and value and any at the end: ": Acme Ltd." gives "Acme
    // Ltd". The last trimmed() removes other white space, such as tabs.
    static const QString marks = u" :.-–"_s;
    qsizetype from = 0;
    qsizetype to = value.size();
    while (from < to && marks.contains(value[from]))
        ++from;
    while (to > from && marks.contains(value[to - 1]))
        --to;
    return value.mid(from, to - from).trimmed();
}

bool allLetters(const QString &word, QStringView also = {})
{
    // Works on code points, since the halves of a surrogate pair are not letters by themselves. An
    // empty word would pass, so callers hand in words that are not empty.
    const QList<uint> codePoints = word.toUcs4();
    return std::ranges::all_of(codePoints, [also](uint c) {
        return QChar::isLetter(c) || (c < 0x10000 && also.contains(QChar(char16_t(c))));
    });
}

QStringList words(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

QString capitalizedJoined(const QStringList &list)
{
    QStringList out;
    for (const QString &word : list)
        out.append(capitalized(word));
    return out.join(u' ');
}

std::optional<QString> fewCapitalized(const QStringList &list, qsizetype most)
{
    // A list that is too long is refused, not cut: many words suggest running text and not a name.
    if (list.isEmpty() || list.size() > most)
        return std::nullopt;
    return capitalizedJoined(list);
}

bool isStationCode(const QString &word)
{
    // A short word in capitals, such as "NDLS", reads as a code. "NEW" and "OLD" are excepted so
    // that "NEW DELHI" keeps both words.
    return graphemeCount(word) <= 4 && word == word.toUpper() && word != u"NEW"_s && word != u"OLD"_s;
}

// The rupee amount on a line holding a sum phrase: after "₹", "Rs" or "INR", else a labelled number ending the line.
std::optional<QString> rupees(const QString &line)
{
    static const Regex symbolFirst(u"(?i)(?:₹|\\bRs\\.?|\\bINR)\\s?(\\d[\\d,]*(?:\\.\\d{1,2})?)"_s);
    static const Regex labelled(
        u"(?i)(?:amount|payable|due|paid|total|fare)\\s*:?\\s*(\\d{1,3}(?:,\\d{2,3})*(?:\\.\\d{1,2})?)\\s*$"_s);
    // A sum with a currency mark goes before a bare number at the end of the line. Either way the
    // result carries "₹": "Total fare: 1,250.00" gives "₹1,250.00".
    for (const Regex *pattern : {&symbolFirst, &labelled})
        if (const auto found = pattern->firstMatch(line))
            return u"₹"_s + found->captured(line, 1).trimmed();
    return std::nullopt;
}

} // namespace

QString capitalized(const QString &word)
{
    // Takes the first whole character, not the first code unit, so a letter stays together with
    // its combining marks.
    const QString first = leadingGraphemes(word, 1);
    return first.toUpper() + word.mid(first.size()).toLower();
}

std::optional<QString> value(const QString &text, const QStringList &labels)
{
    const QStringList lines = Classifier::lines(text);
    // Lines are the outer loop, so the label highest on the paper wins, whatever its place in the
    // list. Labels must be lower case.
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QString lower = lines[at].toLower();
        for (const QString &label : labels) {
            const qsizetype found = lower.indexOf(label);
            if (found < 0)
                continue;
            const QString before = lower.left(found);
            const bool translated = translatedBefore(before);
            // Other words in front mean the label is part of a sentence: "Your train name" does
            // not count.
            if (!translated && !before.trimmed().isEmpty())
                continue;
            // Only non-ASCII text stands before a label that counts, and lower-casing such text keeps its length
            // ("İ" lower-cased holds an ASCII "i"), so the printed line's value starts where the lower-cased one's
            // does.
            QString result = trimmedValue(lines[at].mid(found + label.size()));
            // Only after a translated label may the value stand on the next line; an empty value
            // after a plain label lets the search go on.
            if (result.isEmpty() && translated && at + 1 < lines.size())
                result = lines[at + 1].trimmed();
            if (!result.isEmpty())
                return result;
        }
    }
    return std::nullopt;
}

QString company(const QString &text)
{
    // Only a form at the end comes off: "Acme Foods Pvt. Ltd., Mumbai" is first cut at the comma
    // and then leaves "Acme Foods".
    static const Regex form(u"(?i)\\s+(pvt\\.?|private)?\\s*(ltd\\.?|limited|llp)$"_s);
    QString name = text.section(u',', 0, 0).trimmed();
    // Text that begins with a comma has nothing before it, so the whole text is used instead.
    if (name.isEmpty())
        name = text.trimmed();
    return words(form.replacing(name, QString())).mid(0, 5).join(u' ');
}

QString join(std::initializer_list<std::optional<QString>> parts)
{
    // Absent and blank parts are skipped, so no double spaces arise; with no part left the result
    // is an empty string.
    QStringList kept;
    for (const std::optional<QString> &part : parts)
        if (part && !part->trimmed().isEmpty())
            kept.append(part->trimmed());
    return kept.join(u' ');
}

std::optional<QString> match(const QString &pattern, const QString &text)
{
    const Regex regex(pattern);
    const auto found = regex.firstMatch(text);
    if (!found)
        return std::nullopt;
    // Gives group 1 when the pattern has groups, else the whole match, so a pattern passed in must
    // put the wanted part in its first group.
    return found->captured(text, found->ranges.size() > 1 ? 1 : 0).trimmed();
}

std::optional<QString> person(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QStringList list = words(*text);
    // A single word is taken only if Classifier::joinsWords() accepts it and it has two to five
    // characters, and it is kept as printed.
    if (list.size() == 1) {
        const QString &word = list.front();
        const qsizetype count = graphemeCount(word);
        if (count >= 2 && count <= 5 && Classifier::joinsWords(word) && allLetters(word))
            return word;
        return std::nullopt;
    }
    // Full stops are allowed for initials: "R. K. SHARMA" gives "R. K. Sharma".
    if (list.size() < 2 || list.size() > 4 ||
        !std::ranges::all_of(list, [](const QString &word) { return allLetters(word, u"."); }))
        return std::nullopt;
    return capitalizedJoined(list);
}

std::optional<QString> trainName(const QString &text)
{
    static const QStringList labels = {u"train no./name"_s, u"train no. / name"_s, u"train name"_s, u"train no/name"_s};
    const std::optional<QString> printed = value(text, labels);
    if (!printed)
        return std::nullopt;
    // Numbers and marks become spaces, so "12951 / MUMBAI RAJDHANI" gives "Mumbai Rajdhani"; more
    // than three words left give none.
    static const Regex notLetters(u"[^\\p{L} ]+"_s);
    return fewCapitalized(words(notLetters.replacing(*printed, u" "_s)), 3);
}

std::optional<QString> station(const std::optional<QString> &field)
{
    static const QSet<QString> stationWords = {u"jn"_s,       u"junction"_s, u"central"_s, u"cantt"_s,
                                               u"terminus"_s, u"terminal"_s, u"city"_s,    u"rd"_s,
                                               u"road"_s,     u"stn"_s,      u"station"_s};
    if (!field)
        return std::nullopt;
    QStringList kept;
    for (const QString &word : words(*field))
        if (!stationWords.contains(word.toLower()) && allLetters(word))
            kept.append(word);
    QStringList names;
    // Codes are dropped only when another word remains: "NEW DELHI NDLS" gives "New Delhi", while
    // "PUNE", which looks like a code itself, still gives "Pune".
    std::ranges::copy_if(kept, std::back_inserter(names), [](const QString &word) { return !isStationCode(word); });
    return fewCapitalized(names.isEmpty() ? kept : names, 3);
}

std::optional<QString> trainRoute(const QString &text)
{
    // "From: NEW DELHI (NDLS) To: MUMBAI CENTRAL (MMCT)" gives "New Delhi to Mumbai": the patterns
    // leave out the codes in brackets and station() drops "CENTRAL".
    const std::optional<QString> from =
        station(match(u"(?im)\\bfrom\\s*:?\\s*([A-Za-z .]+?)\\s*(?:\\([A-Z]+\\))?\\s*(?:\\bto\\b|$)"_s, text));
    // "to" is a common word, so it needs a colon here; without one the whole line must have the
    // form "from X to Y".
    std::optional<QString> toField = match(u"(?im)\\bto\\s*:\\s*([A-Za-z .]+?)\\s*(?:\\([A-Z]+\\))?\\s*$"_s, text);
    if (!toField)
        toField =
            match(u"(?im)^\\s*from\\s*:?\\s*[A-Za-z .]+?\\s+to\\s+([A-Za-z .]+?)\\s*(?:\\([A-Z]+\\))?\\s*$"_s, text);
    const std::optional<QString> to = station(toField);
    // Equal ends are no journey, so they give none.
    if (!from || !to || *from == *to)
        return std::nullopt;
    return *from + u" to "_s + *to;
}

std::optional<QString> route(const QString &text)
{
    // One or two words of letters only, which keeps most sentences with " to " in them from
    // passing as a route.
    const auto isPlace = [](const QString &side) {
        const QString place = side.trimmed();
        return !place.isEmpty() && words(place).size() <= 2 && allLetters(place, u" ");
    };
    for (const QString &line : Classifier::lines(text)) {
        const QStringList sides = line.split(u" to "_s);
        // Exactly two sides are needed: "Pune to Goa to Delhi" splits into three and is skipped.
        if (sides.size() == 2 && isPlace(sides[0]) && isPlace(sides[1]))
            return sides[0].trimmed() + u" to "_s + sides[1].trimmed();
    }
    return std::nullopt;
}

std::optional<QString> airportRoute(const QString &text)
{
    // Case counts here: two codes of three capitals with a lower-case "to", as in "DEL to BOM".
    static const Regex codes(u"\\b([A-Z]{3})\\s+to\\s+([A-Z]{3})\\b"_s);
    const auto found = codes.firstMatch(text);
    if (!found)
        return std::nullopt;
    return found->captured(text, 1) + u" to "_s + found->captured(text, 2);
}

std::optional<QString> sum(const QString &text)
{
    // Tiers and their phrases go before line order: with "Grand total Rs. 500" above "Paid via UPI
    // Rs. 450" the result is "₹450". Broad words such as "total" come last, as they also occur
    // inside the longer phrases.
    static const QList<QStringList> tiers = {
        {u"paid via"_s, u"paid with"_s, u"paid using"_s, u"amount paid"_s, u"total paid"_s},
        {u"net payable"_s, u"amount payable"_s, u"total payable"_s, u"total amount due"_s, u"amount due"_s,
         u"bill amount"_s, u"payable"_s},
        {u"grand total"_s, u"total fare"_s, u"total amount"_s, u"order total"_s, u"amount"_s, u"total"_s},
    };
    const QStringList lines = Classifier::lines(text);
    // Runs parallel to lines, index for index: phrases are sought here, amounts read from the
    // printed line.
    QStringList lower;
    for (const QString &line : lines)
        lower.append(line.toLower());
    for (const QStringList &tier : tiers)
        for (const QString &phrase : tier)
            for (qsizetype at = 0; at < lines.size(); ++at)
                if (lower[at].contains(phrase))
                    if (auto found = rupees(lines[at]))
                        return found;
    return std::nullopt;
}

std::optional<QDateTime> labelledDate(const QString &text, const QStringList &labels, const QDateTime &now,
                                      const LocalCalendar &calendar)
{
    const QStringList lines = Classifier::lines(text);
    // Unlike in value(), labels are the outer loop: an earlier label wins even when a later one
    // stands higher on the paper.
    for (const QString &label : labels)
        for (const QString &line : lines) {
            const QString lower = line.toLower();
            qsizetype start = 0;
            while (start < lower.size() && (lower[start] == u' ' || lower[start] == u'\t'))
                ++start;
            // The label must open the line, apart from spaces and tabs.
            if (!QStringView(lower).mid(start).startsWith(label))
                continue;
            const QList<QDateTime> first = TextClues::dates(line, now, true, calendar);
            if (first.isEmpty())
                continue;
            // A line can hold the wanted date and a due date side by side. The first date that
            // falls on no due day is returned; if each one does, the line's first date is returned
            // all the same.
            const QList<QDateTime> dues = TextClues::dueDates(line, now, calendar);
            const auto onDueDay = [&](const QDateTime &date) {
                return std::ranges::any_of(dues, [&](const QDateTime &due) { return calendar.sameDay(date, due); });
            };
            if (!onDueDay(first.front()))
                return first.front();
            for (const QDateTime &date : TextClues::dates(line, now, false, calendar))
                if (!onDueDay(date))
                    return date;
            return first.front();
        }
    return std::nullopt;
}

} // namespace pellam::KnownDocuments
