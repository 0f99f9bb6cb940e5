// Receipts as comma-separated text: papers chosen in history order, dated by their names, ordered by that date.
#include "Exports/ReceiptExport.h"

#include "Exports/CsvText.h"
#include "Exports/PaperFile.h"
#include "Naming/NameBuilder.h"

#include <algorithm>
#include <charconv>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ReceiptExport {

namespace {

// Characters that may be left hanging at either end of a name once its stamp and amount are cut
// out; described() strips them from the ends only, so a hyphen inside a name stays.
bool isTrimmed(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'-' || c == u'_';
}

// The paper date and the description from the file's base name, which the export reads once per row.
QString dated(const QString &baseName, const HistoryEntry &entry)
{
    // The stamp in the name wins over the filing date, since a paper may be filed long after it
    // was issued. It can be shorter than a full date ("2024-05"), which the sort and the period
    // tests allow for.
    if (std::optional<QString> stamp = NameBuilder::stamp(baseName))
        return *std::move(stamp);
    // No stamp: the day of filing in local time, written year first so that it sorts as text among
    // the stamps.
    return entry.date.toLocalTime().date().toString(Qt::ISODate);
}

QString described(const QString &baseName, const HistoryEntry &entry)
{
    QString name = NameBuilder::withoutStamp(baseName);
    // Each occurrence of the recorded amount is removed, but only when written exactly as
    // recorded: with "12.50", the name "Cafe 12.50" becomes "Cafe " and is trimmed to "Cafe".
    if (entry.amount && !entry.amount->isEmpty())
        name.remove(*entry.amount);
    qsizetype start = 0;
    qsizetype end = name.size();
    // Both loops stop where the ends meet, so a name of nothing but stamp, amount and separators
    // gives an empty description.
    while (start < end && isTrimmed(name[start]))
        ++start;
    while (end > start && isTrimmed(name[end - 1]))
        --end;
    return name.sliced(start, end - start);
}

// What a character of an amount text is to its reading.
enum class Mark { digit, separator, grouping, minus, open, close, operation, currency };

// The order of the tests matters: U+2212 is itself a mathematical symbol, so the minuses must be
// tested before the operations, or "−5" would be refused as a sum. Whatever no test claims is
// taken as currency, letters included.
Mark markOf(QChar c)
{
    static constexpr QStringView minuses = u"-\u2212\uFF0D";
    static constexpr QStringView operations = u"+*/%^=<>\uFF0B\uFF0A\uFF0F\uFF05\uFF1D";
    if (c.isNumber())
        return Mark::digit;
    if (c == u'.' || c == u',')
        return Mark::separator;
    if (c.isSpace() || c == u'\'' || c == u'\u2019')
        return Mark::grouping;
    if (minuses.contains(c))
        return Mark::minus;
    if (c == u'(')
        return Mark::open;
    if (c == u')')
        return Mark::close;
    // The category catches signs the list does not name, such as "×" and "÷".
    if (operations.contains(c) || c.category() == QChar::Symbol_Math)
        return Mark::operation;
    return Mark::currency;
}

// Whether the numeral from `first` to `last` (its first and last digit) is negative; nothing when the text holds no
// digit, an operator, a sign inside the numeral or a sign that is no refund's.
std::optional<bool> signOf(const QString &amount, qsizetype first, qsizetype last)
{
    // No digit was found. split() relies on this early exit, because it cuts out the numeral from
    // the same positions afterwards.
    if (first < 0)
        return std::nullopt;
    int minuses = 0;
    int opens = 0;
    int closes = 0;
    // The whole text is walked, not just the numeral, since an operator anywhere spoils it.
    // Outside the numeral, currency, separators and spaces are passed over, so "Rs. 500" still
    // reads.
    for (qsizetype i = 0; i < amount.size(); ++i) {
        const Mark mark = markOf(amount[i]);
        const bool before = i < first;
        if (mark == Mark::operation)
            return std::nullopt;
        if (i >= first && i <= last) {
            if (mark != Mark::digit && mark != Mark::separator && mark != Mark::grouping)
                return std::nullopt;
        } else if (mark == Mark::minus || mark == Mark::open) {
            if (!before)
                return std::nullopt;
            ++(mark == Mark::minus ? minuses : opens);
        } else if (mark == Mark::close) {
            if (before)
                return std::nullopt;
            ++closes;
        }
    }
    // One sign at most, and parentheses in pairs: "(5.00)" counts one open and one close and is
    // negative, while "-(5)" has two signs and "5)" lacks its opening, so neither is a number.
    if (minuses + opens > 1 || opens != closes)
        return std::nullopt;
    return minuses + opens == 1;
}

// The value of a numeral of digits, separators and grouping marks; nothing when a digit has no value ("½").
std::optional<double> numeralValue(QStringView numeral)
{
    std::string digits;
    for (const QChar c : numeral) {
        if (c.isNumber() && c.digitValue() < 0)
            return std::nullopt;
        // Digits of any script become ASCII here, and grouping marks drop out, because from_chars
        // reads nothing else.
        if (c.isNumber())
            digits += char('0' + c.digitValue());
        else if (c == u'.' || c == u',')
            digits += char(c.unicode());
    }
    const size_t lastSeparator = digits.find_last_of(".,");
    // Counts the digits after the last separator, which decides whether it is a decimal point or
    // grouping.
    const size_t following = lastSeparator == std::string::npos ? 0 : digits.size() - lastSeparator - 1;
    std::string plain;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Worked through: "1.299,5" has one digit after the comma, so the dot is dropped and the
        // text becomes "1299.5"; "1,299" has three, so it becomes "1299".
        if (digits[i] != '.' && digits[i] != ',')
            plain += digits[i];
        else if (i == lastSeparator && (following == 1 || following == 2))
            plain += '.';
    }
    double value = 0;
    // from_chars ignores the locale, so "." is the decimal point on every machine. The check below
    // wants the whole text consumed and refuses a value too large for a double.
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

// The one place where a row's fields are put together, used by csv() and fields() alike. Their
// order must match header(); csv() adds the path as the sixth.
QStringList fieldsOf(const QString &baseName, const QString &date, const HistoryEntry &entry)
{
    const Amount amount = split(entry.amount.value_or(QString()));
    return {date, described(baseName, entry), amount.number, amount.currency,
            entry.category ? entry.category->label() : QString()};
}

// A row waiting to be sorted. `entry` points into the history given to csv(), which must stay
// unchanged until the text is written.
struct Row
{
    QString baseName;
    QString date;
    const HistoryEntry *entry;
};

} // namespace

QString csv(const QList<HistoryEntry> &history, const QSet<FileCategory> &kinds)
{
    QList<Row> rows;
    QSet<FileUrl> seen;
    seen.reserve(history.size());
    for (const HistoryEntry &entry : history) {
        // Tested before the destination is noted, so an undone entry does not keep a later, valid
        // one with the same destination out.
        if (entry.undone || !kinds.contains(entry.category.value_or(FileCategory::other)))
            continue;
        // An unchanged size after the insert means the destination was already there; this takes
        // one lookup instead of two. The file system is asked last, and at most once per
        // destination.
        const qsizetype before = seen.size();
        seen.insert(entry.to);
        if (seen.size() == before || !PaperFile::exists(entry.to))
            continue;
        QString baseName = entry.to.baseName();
        QString paperDate = dated(baseName, entry);
        rows.append(Row{std::move(baseName), std::move(paperDate), &entry});
    }
    // The dates compare as plain text. The sort must be stable to keep history order among papers
    // of the same date.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.date < b.date; });

    // About a hundred characters a row: one allocation for most histories.
    QString text;
    text.reserve((rows.size() + 1) * 128);
    CsvText::appendLine(text, header());
    for (const Row &row : rows)
        CsvText::appendLine(text, fieldsOf(row.baseName, row.date, *row.entry) << row.entry->to.path());
    return text;
}

const QStringList &header()
{
    static const QStringList names{u"Date"_s, u"Description"_s, u"Amount"_s, u"Currency"_s, u"Kind"_s, u"File"_s};
    return names;
}

// Filters nothing: an undone entry or one whose file is gone gets its fields all the same.
QStringList fields(const HistoryEntry &entry)
{
    const QString baseName = entry.to.baseName();
    return fieldsOf(baseName, dated(baseName, entry), entry);
}

QString date(const HistoryEntry &entry)
{
    return dated(entry.to.baseName(), entry);
}

// One pass finds the first and last digit and gathers the currency; signOf() and numeralValue()
// then judge the numeral. The currency is kept even when they refuse: "12a5" gives no number but
// the currency "a".
Amount split(const QString &amount)
{
    Amount result;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < amount.size(); ++i) {
        const Mark mark = markOf(amount[i]);
        if (mark == Mark::digit) {
            first = first < 0 ? i : first;
            last = i;
        } else if (mark == Mark::currency) {
            result.currency += amount[i];
        }
    }
    const std::optional<bool> negative = signOf(amount, first, last);
    if (!negative)
        return result;
    const std::optional<double> value = numeralValue(QStringView(amount).sliced(first, last - first + 1));
    if (!value)
        return result;
    char written[64];
    // Zero never carries a sign, so "-0.00" is written "0.00".
    const double signedValue = *negative && *value != 0 ? -*value : *value;
    const auto [writtenEnd, writeError] =
        std::to_chars(written, written + sizeof written, signedValue, std::chars_format::fixed, 2);
    // A value too long for the buffer leaves the number empty rather than cut short.
    if (writeError == std::errc())
        result.number = QString::fromLatin1(written, writtenEnd - written);
    return result;
}

QString description(const HistoryEntry &entry)
{
    return described(entry.to.baseName(), entry);
}

} // namespace pellam::ReceiptExport
