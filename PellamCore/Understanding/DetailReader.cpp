// Key details by labels: a date takes the kind of the label nearest in front of it, an amount the rank of the words
// in front of it.
#include "Understanding/DetailReader.h"

#include "Foundation/UnicodeText.h"
#include "Platform/DateDetector.h"
#include "Understanding/TextDates.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::DetailReader {

namespace {

// Fills key details by running four separate searches over the same text: amount, dates, reference
// number and vendor. The amount and date searches work alike: each match is judged by a short
// lower-cased window of the text in front of it, which gives an amount its rank and a date its
// kind. The vendor comes from a chain of sources tried in turn, where the first that settles the
// question ends the search. The searches share only constant tables, so their order in read() does
// not matter.
constexpr qsizetype dateWindow = 24;
// Counted in code units, while rank() then keeps the last 22 whole characters; the wider cut
// leaves room for characters that take more than one unit.
constexpr qsizetype amountWindow = 28;
constexpr qsizetype rankWindow = 22;
constexpr qsizetype vendorLines = 5;

enum class DateKind { due, expiry, issue };

struct DateLabel
{
    QString label;
    DateKind kind;
};

// In this order: a tie between two labels ending at the same place goes to the earlier one.
const std::array<DateLabel, 18> &dateLabels()
{
    // Labels must be lower case, since they are sought in a lower-cased window. They match inside
    // words, so the stem "expir" serves "expires", "expiry" and "expiration", and "renew" serves
    // "renewal".
    static const std::array<DateLabel, 18> labels = {{
        {u"due"_s, DateKind::due},
        {u"pay by"_s, DateKind::due},
        {u"payable by"_s, DateKind::due},
        {u"return by"_s, DateKind::due},
        {u"submit by"_s, DateKind::due},
        {u"before"_s, DateKind::due},
        {u"expir"_s, DateKind::expiry},
        {u"valid until"_s, DateKind::expiry},
        {u"valid till"_s, DateKind::expiry},
        {u"valid thru"_s, DateKind::expiry},
        {u"valid through"_s, DateKind::expiry},
        {u"renew"_s, DateKind::expiry},
        {u"invoice date"_s, DateKind::issue},
        {u"order date"_s, DateKind::issue},
        {u"bill date"_s, DateKind::issue},
        {u"date of issue"_s, DateKind::issue},
        {u"issued"_s, DateKind::issue},
        {u"dated"_s, DateKind::issue},
    }};
    return labels;
}

// The label that ends nearest the end of the window, if any.
const DateLabel *nearestLabel(const QString &window)
{
    // Compares where labels end, not where they begin, so a long label and a short one are
    // measured by their distance from the date.
    const DateLabel *nearest = nullptr;
    qsizetype nearestEnd = -1;
    for (const DateLabel &label : dateLabels()) {
        const qsizetype at = window.lastIndexOf(label.label);
        // The test for at >= 0 is needed: a label that is missing gives -1, and -1 plus its size
        // would still exceed the starting end of -1.
        if (at >= 0 && at + label.label.size() > nearestEnd) {
            nearest = &label;
            nearestEnd = at + label.label.size();
        }
    }
    return nearest;
}

// The up to `size` code units in front of `start`, lower-cased.
QString lowerBefore(const QString &text, qsizetype start, qsizetype size)
{
    // A match near the start of the text gets a shorter window: start 10 and size 24 give the
    // first ten units. The cut comes before lower-casing, so its positions are those of the
    // printed text.
    const qsizetype from = std::max<qsizetype>(0, start - size);
    return text.mid(from, start - from).toLower();
}

// Keeps the first date of a kind in the order the matches come; later ones of that kind are
// dropped.
void fillOnce(std::optional<QDateTime> &slot, const QDateTime &date)
{
    if (!slot)
        slot = date;
}

std::optional<QString> fromLabel(const QString &text)
{
    // The value runs to a line end, a comma or "·", at most 40 characters: "Seller: Acme Ltd,
    // London" gives "Acme Ltd". White space after the label may include a line break, so a name
    // printed below its label is found too. The result still needs clean().
    static const Regex labelled(
        u"(?i)(?:landlord|merchant|seller|sold by|billed by|vendor|supplier|issued by)\\s*:?\\s*([^\\n·,]{2,40})"_s);
    if (const auto found = labelled.firstMatch(text))
        return found->captured(text, 1);
    return std::nullopt;
}

std::optional<QString> fromFileName(const QString &text, const QString &name)
{
    // The lazy group stops at the first " to ", a currency symbol after a space, the extension or
    // the end: "Receipt from Acme to Bob.pdf" gives "Acme".
    static const Regex named(u"(?i)\\bfrom\\s+(.+?)(?:\\s+to\\s+|\\s+[₹$€£¥]|\\.[a-z0-9]+$|$)"_s);
    const auto found = named.firstMatch(name);
    if (!found)
        return std::nullopt;
    const std::optional<QString> candidate = clean(found->captured(name, 1));
    // A file name can be given by anyone, so its vendor counts only when the paper's own text
    // holds it, in either case.
    if (candidate && text.contains(*candidate, Qt::CaseInsensitive))
        return candidate;
    return std::nullopt;
}

// The text's lines cut at line feeds; a carriage return before one belongs to the break, not to the line.
QStringList feedLines(const QString &text)
{
    // Empty lines are left out so that they do not use up the few top lines vendor() looks at.
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The top line as a vendor: none for a line that cannot be one, an empty text for a line that leaves nothing.
std::optional<QString> fromTopLine(const QString &printed)
{
    static const QStringList openings = {u"thank"_s, u"dear"_s, u"received"_s, u"paid"_s};
    static const QString symbols = u"₹$€£¥"_s;
    // Only the part before the first " · " can name the vendor: "Acme · Tax Invoice" is read as
    // "Acme".
    QString line = printed.section(u" · "_s, 0, 0);
    while (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t'))
        line.remove(0, 1);
    while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t'))
        line.chop(1);
    const QString lower = line.toLower();
    const qsizetype length = graphemeCount(line);
    if (generic().contains(lower) ||
        std::ranges::any_of(openings, [&lower](const QString &opening) { return lower.startsWith(opening); }) ||
        std::ranges::any_of(line, [](QChar c) { return symbols.contains(c); }) || length < 2 || length > 48)
        return std::nullopt;
    // The endings come off in this order, each at most once, and the line is lower-cased anew
    // because an earlier one may have shortened it. "Acme Stores Receipt" leaves "Acme Stores".
    for (const QString &ending : {u" receipt"_s, u" invoice"_s, u" bill"_s})
        if (line.toLower().endsWith(ending))
            line.chop(ending.size());
    // The empty text tells vendor() to stop, whereas none sends it to the next line. "A Receipt"
    // leaves "A", which clean() refuses, so the search ends without a vendor.
    return clean(line).value_or(QString());
}

} // namespace

KeyDetails read(const QString &text, const QString &name, const QDateTime &now, const LocalCalendar &calendar)
{
    KeyDetails details;
    // Text, value and currency come from one match, so they are present or absent together.
    if (const std::optional<Amount> found = amount(text)) {
        details.amount = found->text;
        details.value = found->value;
        details.currency = found->currency;
    }
    const Dates found = dates(text, now, calendar);
    details.date = found.document;
    details.due = found.due;
    details.expires = found.expires;
    details.number = number(text);
    details.vendor = vendor(text, name);
    return details;
}

Dates dates(const QString &text, const QDateTime &now, const LocalCalendar &calendar)
{
    std::optional<QDateTime> issued, due, expires, unlabelled;
    for (const DateMatch &found : DateDetector(calendar).matches(text, now)) {
        // A weekday or "tomorrow" alone is too loose to be a paper's date.
        const QStringView written = QStringView(text).mid(found.start, found.length);
        if (!found.date.isValid() || std::ranges::none_of(written, [](QChar c) { return c.isNumber(); }))
            continue;
        // In "Invoice date 3 March 2024, due 17 March 2024" the window of the second date holds
        // "date" and "due"; only "due" is a whole label there, so that date is the due one.
        const DateLabel *label = nearestLabel(lowerBefore(text, found.start, dateWindow));
        if (!label)
            fillOnce(unlabelled, found.date);
        else if (label->kind == DateKind::due)
            fillOnce(due, found.date);
        else if (label->kind == DateKind::expiry)
            fillOnce(expires, found.date);
        else
            fillOnce(issued, found.date);
    }
    // Only the issue date has a fallback; a due or expiry date without its label stays absent.
    // firstDate() is asked only when the loop met no unlabelled date either.
    if (!issued)
        issued = unlabelled ? unlabelled : TextClues::firstDate(text, now, calendar);
    return Dates{issued, due, expires};
}

std::optional<Amount> amount(const QString &text)
{
    std::optional<Amount> best;
    // Starts below the lowest rank, so a subtotal (rank 0) is still taken when the paper shows no
    // better amount.
    int bestRank = -1;
    for (const Regex::Match &found : amountPattern().matches(text)) {
        // Groups 1 and 2 hold symbol and number when the symbol comes first, groups 3 and 4 number
        // and symbol when it comes last; an unset group 1 tells which form matched.
        const bool symbolFirst = found.ranges[1].start >= 0;
        const QString symbol = found.captured(text, symbolFirst ? 1 : 4);
        const std::optional<double> number = value(found.captured(text, symbolFirst ? 2 : 3));
        const auto currency = std::ranges::find_if(currencies(), [&](const Currency &c) { return c.symbol == symbol; });
        // A zero amount is passed over whatever its label, so "Balance due ₹0.00" cannot displace
        // a sum that was really charged.
        if (!number || *number <= 0 || currency == currencies().end())
            continue;
        const int candidateRank = rank(lowerBefore(text, found.ranges[0].start, amountWindow));
        // Reading best is sound here: ranks are never negative, so an equal rank means an amount
        // was already stored. A rank 3 amount beats a larger one of rank 2, and of two equal
        // amounts the first stays.
        if (candidateRank > bestRank || (candidateRank == bestRank && *number > best->value)) {
            best = Amount{found.captured(text).trimmed(), *number, currency->code};
            bestRank = candidateRank;
        }
    }
    return best;
}

std::optional<double> value(const QString &number)
{
    // Collects the digits without separators and counts those after the last one. "12.5" gives
    // "125" with one decimal, so the point goes in at index 2; "1,00,000" has three digits after
    // its last comma and gets no point.
    QString digits;
    qsizetype decimals = -1; // digits after the last separator
    for (const QChar c : number) {
        if (c == u' ' || c == u'\u00A0')
            continue;
        if (c == u',' || c == u'.')
            decimals = 0;
        else if (c.isDigit()) {
            digits += QChar(u'0' + c.digitValue());
            decimals += decimals >= 0 ? 1 : 0;
        } else
            return std::nullopt;
    }
    // Two digits or fewer after the last separator make it the decimal mark; more make it a thousands mark.
    if (decimals >= 0 && decimals <= 2)
        digits.insert(digits.size() - decimals, u'.');
    // Fails for text without digits and for a number too large for a double.
    bool ok = false;
    const double read = digits.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return std::nullopt;
    return read;
}

int rank(const QString &context)
{
    // Highest rank first, as the first hit wins: "total paid" also holds "total" and "paid", but
    // must give 4, not 3 or 2.
    static const QList<std::pair<int, QStringList>> ranks = {
        {5, {u"amount due"_s, u"balance due"_s, u"total due"_s, u"amount payable"_s, u"net payable"_s}},
        {4,
         {u"grand total"_s, u"order total"_s, u"total amount"_s, u"total paid"_s, u"amount paid"_s, u"paid via"_s,
          u"paid with"_s, u"paid using"_s}},
        {3, {u"total"_s}},
        {2, {u"sum of"_s, u"paid"_s, u"received"_s}},
    };
    const QString near = trailingGraphemes(context, rankWindow);
    const auto holds = [&near](const QString &word) { return near.contains(word); };
    // Tested before the table, because "subtotal" holds "total" and would otherwise rank 3.
    if (std::ranges::any_of(QStringList{u"subtotal"_s, u"sub-total"_s, u"item total"_s}, holds))
        return 0;
    for (const auto &[value, words] : ranks)
        if (std::ranges::any_of(words, holds))
            return value;
    return 1;
}

std::optional<QString> number(const QString &text)
{
    for (const Regex::Match &found : numberPattern().matches(text)) {
        const QString reference = found.captured(text, 1);
        // The pattern ignores case and also takes plain words: "Order confirmation" captures
        // "confirmation". Having no digits, it is skipped and the search goes on.
        if (std::ranges::count_if(reference, [](QChar c) { return c.isDigit(); }) >= 3)
            return reference;
    }
    return std::nullopt;
}

std::optional<QString> vendor(const QString &text, const QString &name)
{
    // A labelled seller settles the matter: if clean() leaves nothing of it, the result is none
    // and the file name and top lines are not tried.
    if (const std::optional<QString> labelled = fromLabel(text))
        return clean(*labelled);
    if (std::optional<QString> named = fromFileName(text, name))
        return named;
    for (const QString &line : feedLines(text).mid(0, vendorLines))
        if (const std::optional<QString> top = fromTopLine(line))
            return top->isEmpty() ? std::nullopt : top;
    return std::nullopt;
}

std::optional<QString> clean(const QString &candidate)
{
    // The full stop and "&" stay because they can belong to a name, as in "Acme Ltd.".
    const auto loose = [](QChar c) { return c.isSpace() || (c.isPunct() && c != u'.' && c != u'&'); };
    qsizetype from = 0;
    qsizetype to = candidate.size();
    while (from < to && loose(candidate[from]))
        ++from;
    while (to > from && loose(candidate[to - 1]))
        --to;
    // When every character is loose, both ends meet and the kept text is empty, which the length
    // test turns into none.
    const QString kept = candidate.mid(from, to - from);
    if (graphemeCount(kept) <= 1)
        return std::nullopt;
    return kept;
}

const Regex &amountPattern()
{
    static const Regex pattern = [] {
        QStringList symbols;
        // Symbols are escaped because "$" and "." have meanings of their own in a pattern.
        for (const Currency &currency : currencies())
            symbols.append(Regex::escaped(currency.symbol));
        const QString s = symbols.join(u'|');
        // Groups of two or three digits fit both "1,00,000" and "1,000,000"; the second form takes
        // undivided numbers such as "1499.00". The pattern only marks how far the number reaches,
        // and value() decides whether a separator is a decimal mark.
        const QString n = u"\\d{1,3}(?:[,.\\x{00A0} ]\\d{2,3})+(?:[.,]\\d{1,2})?|\\d+(?:[.,]\\d{1,2})?"_s;
        // A symbol written after its number ends the amount: no word character may follow it ("12 EUROS" is no
        // amount, while "12 €" counts at the end of a line or text), nor a number of its own on its line ("Seat 2 Rs.
        // 250").
        return Regex(u"(?:("_s + s + u")\\s?("_s + n + u"))|(?:("_s + n + u")\\s?("_s + s + u")(?!\\w|\\.?\\h*\\d))"_s);
    }();
    return pattern;
}

const Regex &numberPattern()
{
    // A reference starts with a letter or digit and has at least four characters, "-" and "/"
    // included: "Invoice No: INV-2024/17" gives "INV-2024/17".
    static const Regex pattern(
        u"(?i)\\b(?:invoice|order|booking|reservation|receipt|bill|consumer|policy|account|"
        "ticket|pnr)\\b\\s*(?:no\\.?|number|num|#|id)?\\s*[:#]?\\s*([A-Z0-9][A-Z0-9\\-/]{3,})"_s);
    return pattern;
}

const QSet<QString> &generic()
{
    // Compared with the whole line, so "Invoice" is refused as a vendor while "Acme Invoice" can
    // still give "Acme".
    static const QSet<QString> headings = {
        u"invoice"_s,
        u"tax invoice"_s,
        u"receipt"_s,
        u"rent receipt"_s,
        u"bill"_s,
        u"electricity bill"_s,
        u"statement"_s,
        u"account statement"_s,
        u"booking confirmation"_s,
        u"e-ticket"_s,
        u"boarding pass"_s,
        u"order confirmation"_s,
        u"payment receipt"_s,
        u"quotation"_s,
        u"estimate"_s,
    };
    return headings;
}

const QList<Currency> &currencies()
{
    // "Rs." stands before "Rs" so that "250 Rs." keeps its full stop in the amount's text.
    static const QList<Currency> table = {
        {u"₹"_s, u"INR"_s}, {u"Rs."_s, u"INR"_s}, {u"Rs"_s, u"INR"_s}, {u"INR"_s, u"INR"_s}, {u"US$"_s, u"USD"_s},
        {u"$"_s, u"USD"_s}, {u"USD"_s, u"USD"_s}, {u"€"_s, u"EUR"_s},  {u"EUR"_s, u"EUR"_s}, {u"Euro"_s, u"EUR"_s},
        {u"£"_s, u"GBP"_s}, {u"GBP"_s, u"GBP"_s}, {u"¥"_s, u"JPY"_s},  {u"JPY"_s, u"JPY"_s},
    };
    return table;
}

} // namespace pellam::DetailReader
