// The total a till receipt's customer pays, told by its label and checked against the payment.
#include "Understanding/ReceiptTotal.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Understanding/TillMoney.h"
#include "Understanding/TillPayment.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TextClues {
namespace {

// Receipts print many totals: the one the customer pays is told by its label. A label is the word "total" (also as
// text recognition misreads it: "T0TAL", "Iotal", "Tota]", "Totai", "Tota2", and as tills shorten it: "TTL", "TL"),
// "jumlah", "amount due" (also "Amt Due") or "balance due", with a word before it that may make it final. Tills that
// also spell the word out keep their abbreviations for side rows ("TTL QTY", "TTL AFT RND"), so an abbreviation counts
// only when no spelled-out total does.
const Regex &receiptLabel()
{
    static const Regex pattern(u"(?<!\\p{L})(?:(grand|nett?|final|rounded)\\s*)?"
                               "(?:[ti][o0]t[a4][l1i2\\]|!]|(t?tl)(?!\\p{L})|jumlah|am(?:oun)?t\\.?\\s+(?:due|payable)|"
                               "balance\\s+due)"_s,
                               Regex::caseInsensitive);
    return pattern;
}

// Words after the label that make it a count, a part of the bill or money handed back rather than the total paid.
const Regex &partialWords()
{
    static const Regex pattern(u"(?<!\\p{L})(?:sub|qty|quantity|items?|pcs|units?|excl\\p{L}*|before|sebelum|"
                               "disc\\p{L}*|saving\\p{L}*|supplies|change|tender\\p{L}*|points?)(?!\\p{L})"_s,
                               Regex::caseInsensitive);
    return pattern;
}

const Regex &taxWords()
{
    static const Regex pattern(u"(?<!\\p{L})(?:gst|sst|tax|vat|cukai)(?!\\p{L})"_s, Regex::caseInsensitive);
    return pattern;
}

// "Incl. GST" and "GST Incl" mark the sum with its tax; "includes GST" or "GST included" mark the tax within it.
const Regex &inclusiveWords()
{
    static const Regex pattern(u"(?<!\\p{L})(?:incl(?:usive|uding)?|inc\\.|termasuk|with)(?!\\p{L})"_s,
                               Regex::caseInsensitive);
    return pattern;
}

// "Total GST Incl": the tax word names what the sum includes, not a tax total.
const Regex &taxThenInclusive()
{
    static const Regex pattern(u"(?<!\\p{L})(?:gst|sst|tax|vat)\\W{0,2}(?:incl(?:usive)?|inc\\.)(?!\\p{L})"_s,
                               Regex::caseInsensitive);
    return pattern;
}

// "Total includes GST": the amount may be the sum or the tax within it, so any other total wins over it.
const Regex &includesWords()
{
    static const Regex pattern(u"^\\W*includes?(?!\\p{L})"_s, Regex::caseInsensitive);
    return pattern;
}

// Words after the label that make it the last word on what is paid.
const Regex &finalWords()
{
    static const Regex pattern(u"(?<!\\p{L})(?:round\\p{L}*|adj\\p{L}*|payable|due|bayar\\p{L}*|nett?)(?!\\p{L})"_s,
                               Regex::caseInsensitive);
    return pattern;
}

// A label that ends "Sub-total" or "included in total".
const Regex &partialBefore()
{
    static const Regex pattern(u"(?<!\\p{L})(?:sub|in)[\\s\\-]*$"_s, Regex::caseInsensitive);
    return pattern;
}

// A total said to include the tax is the sum paid before any rounding; a plain "Total" may also sum a tax table.
enum class TotalRank { none, partial, includes, abbreviated, plain, inclusive, final };

// How far past its label a total's amount may be printed on the label's row.
constexpr qsizetype labelReach = 40;

// The rank of a total from its label, the few characters before it and the words between it and its amount.
TotalRank rankByWords(const Regex::Match &label, const QString &before, const QString &words)
{
    if (partialBefore().contains(before) || partialWords().contains(words))
        return TotalRank::partial;
    const auto tax = taxWords().firstMatch(words);
    const auto inclusive = inclusiveWords().firstMatch(words);
    if (tax && includesWords().contains(words))
        return TotalRank::includes;
    if (tax && (!inclusive || inclusive->ranges[0].start > tax->ranges[0].start) && !taxThenInclusive().contains(words))
        return TotalRank::partial;
    if (label.ranges[1].start >= 0 || finalWords().contains(words))
        return TotalRank::final;
    return inclusive ? TotalRank::inclusive : TotalRank::plain;
}

TotalRank rankOf(const Regex::Match &label, const QString &before, const QString &words)
{
    const TotalRank rank = rankByWords(label, before, words);
    return label.ranges[2].start >= 0 ? std::min(rank, TotalRank::abbreviated) : rank;
}

struct RowTotal
{
    TotalRank rank = TotalRank::none;
    QString written;
    bool lost = false; // a total's label whose amount recognition lost ("Grand Total ‘ 00")
    qsizetype row = -1;
};

// The total a label on `row` names: its amount on the row within reach, or alone at the start of the row below.
RowTotal rowTotal(const QString &row, const QString &below, bool commaPoint)
{
    const auto label = receiptLabel().firstMatch(row);
    if (!label)
        return {};
    const qsizetype end = label->ranges[0].start + label->ranges[0].length;
    const QString before = row.mid(qMax(qsizetype(0), label->ranges[0].start - 12), qMin(label->ranges[0].start, 12));
    const QString rest = row.mid(end, labelReach);
    const Regex &moneyPattern = TillMoney::pattern(commaPoint);
    if (const auto money = moneyPattern.firstMatch(rest)) {
        const QString words = rest.left(money->ranges[0].start);
        return {rankOf(*label, before, words), TillMoney::written(*money, rest, words)};
    }
    static const Regex leading(u"^[^\\p{L}\\d]*"_s);
    const qsizetype lead = leading.firstMatch(below)->ranges[0].length;
    const auto money = moneyPattern.firstMatch(below, lead);
    if (row.size() - end > labelReach || !money || money->ranges[0].start != lead)
        return {.lost = rankOf(*label, before, rest) > TotalRank::partial};
    return {rankOf(*label, before, rest), TillMoney::written(*money, below, rest)};
}

bool same(double value, const QString &written)
{
    const std::optional<double> other = TillMoney::value(written);
    return other && std::abs(*other - value) < 0.005;
}

// Tills round cash to five cents: a payment that far from the label's total agrees with it, and the total stands as
// printed.
bool roundedAlike(double paid, const QString &written)
{
    const std::optional<double> total = TillMoney::value(written);
    return total && std::abs(*total - paid) < 0.055;
}

// An amount equal to `value` printed on a row that is not one of `skipped`, wherever it stands on its row (item rows
// print it after a count); a decimal comma counts on a paper of points, where it is a misread point.
std::optional<QString> printedElsewhere(double value, const QStringList &rows, const QList<qsizetype> &skipped,
                                        bool commaPoint, const QString &sign)
{
    static const Regex points(u"(?<![\\d.,])\\d+(?:,\\d{3})*\\.\\d{2}(?![\\d%])"_s);
    static const Regex commas(u"(?<![\\d.,])\\d+(?:,\\d{3})*[.,]\\d{2}(?![\\d%])"_s);
    for (qsizetype at = 0; at < rows.size(); ++at) {
        if (skipped.contains(at))
            continue;
        for (const Regex::Match &money : (commaPoint ? commas : points).matches(rows[at])) {
            QString written = money.captured(rows[at]);
            written[written.size() - 3] = u'.';
            if (same(value, written))
                return sign + written;
        }
    }
    return std::nullopt;
}

// A total rounded to the cash paid, printed between the label's total and the payment ("TOTAL 60.31", "ROUNDING ADJ
// 0.01", "RM 60.30", "CASH 70.30"): the sum the customer paid. A rounding printed after the payment only rounds the
// change, and the label's total stands.
std::optional<QString> roundedBetween(const TillPayment &payment, const RowTotal &best, const QStringList &rows,
                                      bool commaPoint)
{
    const qsizetype first = *std::min_element(payment.rows.cbegin(), payment.rows.cend());
    if (!payment.exact || same(payment.paid, best.written) || first <= best.row + 1)
        return std::nullopt;
    const auto sign = TillMoney::currency().firstMatch(best.written);
    return printedElsewhere(payment.paid, rows.mid(best.row + 1, first - best.row - 1), {}, commaPoint,
                            sign ? sign->captured(best.written).remove(u' ') : QString());
}

// The total the payment shows when the labelled one disagrees with it; none when they agree or nothing tells.
std::optional<QString> paidTotal(const TillPayment &payment, const RowTotal &best, const QList<RowTotal> &totals,
                                 const QStringList &rows, bool commaPoint, bool lost)
{
    const bool labelled = best.rank != TotalRank::none;
    if (labelled && roundedAlike(payment.paid, best.written))
        return roundedBetween(payment, best, rows, commaPoint);
    // The labelled total's currency, or the one the payment's row prints.
    const QString &withSign = labelled ? best.written : rows[payment.rows.first()];
    const auto sign = TillMoney::currency().firstMatch(withSign);
    const QString printedSign = sign ? sign->captured(withSign).remove(u' ') : QString();
    if (!payment.exact)
        return labelled ? std::nullopt : printedElsewhere(payment.paid, rows, payment.rows, commaPoint, printedSign);
    const auto agreeing = std::find_if(totals.cbegin(), totals.cend(),
                                       [&](const RowTotal &total) { return same(payment.paid, total.written); });
    if (agreeing != totals.cend())
        return agreeing->written;
    if (auto printed = printedElsewhere(payment.paid, rows, payment.rows, commaPoint, printedSign))
        return printed;
    // A total's label without its amount: what was paid is the total.
    if (!labelled && lost)
        return printedSign + QString::number(payment.paid, 'f', 2);
    return std::nullopt;
}

} // namespace

std::optional<QString> receiptTotal(const QString &text)
{
    const QStringList rows = Classifier::lines(text);
    const bool commaPoint = TillMoney::writesPoints(text);
    QList<RowTotal> totals;
    RowTotal best;
    bool lost = false;
    for (qsizetype at = 0; at < rows.size(); ++at) {
        RowTotal found = rowTotal(rows[at], at + 1 < rows.size() ? rows[at + 1] : QString(), commaPoint);
        found.row = at;
        lost = lost || found.lost;
        if (found.rank <= TotalRank::partial)
            continue;
        totals.append(found);
        if (found.rank >= best.rank)
            best = found;
    }
    if (const std::optional<TillPayment> payment = TillPayment::read(rows, commaPoint)) {
        if (auto paid = paidTotal(*payment, best, totals, rows, commaPoint, lost))
            return paid;
    }
    if (best.rank == TotalRank::none)
        return std::nullopt;
    return best.written;
}

} // namespace pellam::TextClues
