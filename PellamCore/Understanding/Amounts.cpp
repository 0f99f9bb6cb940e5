// Totals by their labels, in English and fourteen other languages, amounts read in any of the usual ways, and the
// digits of values.
#include "Understanding/Amounts.h"

#include "Understanding/CountryMoney.h"
#include "Understanding/ReceiptTotal.h"
#include "Understanding/SlipCheck.h"
#include "Understanding/TillMoney.h"

#include "Foundation/Logging.h"
#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"

#include <QHash>

#include <unicode/numberformatter.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/ustring.h>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TextClues {
namespace {

// Design note: a reader must stay linear in the text's length and cheap on a page of text.
//   1. "Not followed by more digits" is written (?![.,]*+\d): a run of digits, points and commas holds a digit
//      exactly when its first character other than a point or comma is one. Read as the longer (?![\d.,]*\d), each
//      step back over a long number would read the rest of it again.
//   2. The English number's digits and commas are taken possessively: when the look-ahead fails after the whole run
//      it fails after any shorter part of it too, since what was given back is more of the same run.
//   3. The look-behind keeps a label from ending a longer word ("Subtotal"); scripts written without spaces need none.
//   4. Trying fifty labels at every place of a text costs more than all the rest, so LabelStarts first finds the few
//      places where a label can begin, and the pattern is tried there alone (Regex::matchesAt).
const QString labelStart = u"(?<![\\p{Latin}\\p{Cyrillic}\\p{Arabic}])"_s;
const QString noMoreDigits = u"(?![.,]*+\\d)"_s;

const QString currencyPattern =
    u"(?:R\\$|US\\$|CHF|(?<!\\p{L})(?:EUR|GBP|USD|SEK|NOK|DKK|PLN|CZK)(?!\\p{L})|Rp\\.?|zł|د\\.إ|AED|[$€£₹¥￥₩₽₺])"_s;
const QString numberPattern = u"\\d{1,3}(?:[.,\\x{00A0}\\x{202F} '’]\\d{3})*(?:[.,]\\d{1,2})?|\\d+(?:[.,]\\d{1,2})?"_s;
const QString centsPattern = u"\\d{1,3}(?:[.,\\x{00A0}\\x{202F} '’]\\d{3})*[.,]\\d{2}|\\d+[.,]\\d{2}"_s;

// Each UTF-16 unit's simple case folding, or `anyFold` for a character whose full folding is longer than one unit
// and may stand for any two characters of a label.
constexpr char16_t anyFold = 0xFFFF;

const std::vector<char16_t> &foldings()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> made(0x10000);
        for (UChar32 c = 0; c < 0x10000; ++c) {
            UChar out[4];
            const UChar in[1] = {UChar(c)};
            UErrorCode status = U_ZERO_ERROR;
            const int32_t length = u_strFoldCase(out, 4, in, 1, U_FOLD_CASE_DEFAULT, &status);
            made[c] = U_SUCCESS(status) && length == 1 ? char16_t(out[0]) : anyFold;
        }
        return made;
    }();
    return table;
}

// The places where one of a list of labels may begin, matched ignoring case: a superset of the places where a
// pattern that opens with labelStart and the labels can match. Built once; read-only afterwards.
class LabelStarts
{
public:
    explicit LabelStarts(const QStringList &labels)
        : m_folded(foldings()), m_firsts(0x10000),
          m_wordLetters(icu::UnicodeString(u"[\\p{Latin}\\p{Cyrillic}\\p{Arabic}]"), m_status)
    {
        for (const QString &label : labels) {
            if (label.size() < 2)
                continue;
            m_firsts[m_folded[label[0].unicode()]] = true;
            m_pairs.push_back(pair(m_folded[label[0].unicode()], m_folded[label[1].unicode()]));
        }
        std::sort(m_pairs.begin(), m_pairs.end());
        if (U_FAILURE(m_status))
            qCWarning(logUnderstanding) << "Totals are looked for after any letter:" << u_errorName(m_status);
    }

    QList<qsizetype> in(const QString &text) const
    {
        QList<qsizetype> starts;
        for (qsizetype at = 0; at + 1 < text.size(); ++at) {
            if (mayBegin(text[at].unicode(), text[at + 1].unicode()) && !afterWordLetter(text, at))
                starts.append(at);
        }
        return starts;
    }

private:
    static quint32 pair(char16_t first, char16_t second) { return quint32(first) << 16 | second; }

    bool mayBegin(char16_t first, char16_t second) const
    {
        const char16_t one = m_folded[first];
        if (one == anyFold)
            return true;
        if (!m_firsts[one])
            return false;
        const char16_t two = m_folded[second];
        return two == anyFold || std::binary_search(m_pairs.cbegin(), m_pairs.cend(), pair(one, two));
    }

    bool afterWordLetter(const QString &text, qsizetype at) const
    {
        if (at == 0 || U_FAILURE(m_status))
            return false;
        const bool pairBefore = at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate();
        const UChar32 before =
            pairBefore ? UChar32(QChar::surrogateToUcs4(text[at - 2], text[at - 1])) : UChar32(text[at - 1].unicode());
        return m_wordLetters.contains(before);
    }

    const std::vector<char16_t> &m_folded;
    std::vector<bool> m_firsts;   // by folded unit: whether a label begins with it
    std::vector<quint32> m_pairs; // the first two units of each label, folded, sorted
    UErrorCode m_status = U_ZERO_ERROR;
    icu::UnicodeSet m_wordLetters;
};

// A pattern that opens with labelStart and one of `labels`, and the places where it may match.
struct LabelledPattern
{
    LabelledPattern(const QStringList &labels, const QString &rest)
        : starts(labels), pattern(labelStart + u"(?:"_s + escapedLabels(labels) + u")"_s + rest, Regex::caseInsensitive)
    {}
    static QString escapedLabels(const QStringList &labels)
    {
        QStringList escaped;
        for (const QString &label : labels)
            escaped.append(Regex::escaped(label));
        return escaped.join(u'|');
    }
    QList<Regex::Match> matches(const QString &text) const { return pattern.matchesAt(text, starts.in(text)); }

    LabelStarts starts;
    Regex pattern;
};

const LabelledPattern &englishTotal()
{
    static const LabelledPattern pattern(
        {u"grand total"_s, u"total due"_s, u"amount due"_s, u"balance due"_s, u"amount paid"_s, u"total paid"_s,
         u"total"_s},
        u"\\b[^\\n\\d$€£₹¥]{0,25}((?:[$€£₹¥]|USD|EUR|GBP|INR)\\s?\\d[\\d,]*+(?:\\.\\d{2})?)"_s + noMoreDigits);
    return pattern;
}

// The currency before the number (groups 1, 2), after it (3, 4), or none: then the number must have two decimals and
// be no share (5).
const LabelledPattern &worldTotalPattern()
{
    static const LabelledPattern pattern(totalLabels(), u"[^\\n\\d]{0,25}?(?:("_s + currencyPattern + u")\\s?("_s +
                                                            numberPattern + u")|("_s + numberPattern + u")\\s?("_s +
                                                            currencyPattern + u")|("_s + centsPattern + u")"_s +
                                                            noMoreDigits + u"(?!\\s?%))"_s + noMoreDigits);
    return pattern;
}

// Whether `pattern` matches in the few code units of `text` from `from`: enough for the short anchored tests below,
// without copying the rest of the text for each match.
bool foundIn(const Regex &pattern, const QString &text, qsizetype from, qsizetype length)
{
    from = qBound(qsizetype(0), from, text.size());
    return pattern.contains(text.mid(from, length));
}

// The English way reads neither a decimal comma nor groups of three digits separated by spaces.
bool readsEnglish(const QString &text, const Regex::Range &amount)
{
    // A comma and two digits, each digit at most two code units; a space, three digits and the character after.
    static const Regex decimalComma(u",\\d{2}$"_s);
    static const Regex spacedGroup(u"^\\s\\d{3}\\b"_s);
    const qsizetype end = amount.start + amount.length;
    const qsizetype tail = qMax(amount.start, end - 5);
    if (!text.mid(amount.start, amount.length).contains(u'.') && foundIn(decimalComma, text, tail, end - tail))
        return false;
    return !foundIn(spacedGroup, text, end, 9);
}

// Where the line that holds `from` ends: at any line break, so that "\r\n" ends it too.
qsizetype lineEnd(const QString &text, qsizetype from)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        switch (text[at].unicode()) {
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x85:
        case 0x2028:
        case 0x2029:
            return at;
        default:
            break;
        }
    }
    return text.size();
}

// The last number written after the same currency text later on the total's line ("Summe € 10,00 € 12,00"), if any.
std::optional<QString> laterOnLine(const QString &text, qsizetype from, const QString &currency)
{
    const Regex sameCurrency(Regex::escaped(currency) + u"\\s?("_s + numberPattern + u")"_s);
    const QString rest = text.mid(from, lineEnd(text, from) - from);
    const QList<Regex::Match> found = sameCurrency.matches(rest);
    if (found.isEmpty())
        return std::nullopt;
    return found.last().captured(rest, 1);
}

QString normalCurrency(const QString &currency)
{
    static const QHash<QString, QString> written = {
        {u"US$"_s, u"$"_s},    {u"Rp."_s, u"Rp"_s},  {u"د.إ"_s, u"AED "_s}, {u"AED"_s, u"AED "_s},
        {u"CHF"_s, u"CHF "_s}, {u"￥"_s, u"¥"_s},    {u"zł"_s, u"zł "_s},   {u"EUR"_s, u"€"_s},
        {u"GBP"_s, u"£"_s},    {u"USD"_s, u"$"_s},   {u"SEK"_s, u"SEK "_s}, {u"NOK"_s, u"NOK "_s},
        {u"DKK"_s, u"DKK "_s}, {u"PLN"_s, u"zł "_s}, {u"CZK"_s, u"CZK "_s},
    };
    return written.value(currency, currency);
}

// The one currency a paper prints, written as totals write it, else the form of the country it tells it is from;
// none when it prints several, or none and tells no country.
QString paperCurrency(const QString &text)
{
    static const Regex printed(currencyPattern);
    QString found;
    for (const Regex::Match &match : printed.matches(text)) {
        const QString written = normalCurrency(match.captured(text));
        if (!found.isEmpty() && written != found)
            return {};
        found = written;
    }
    return found.isEmpty() ? CountryMoney::ofPaper(text).value_or(QString()) : found;
}

// Grouped by "," with "." before the decimals, rounding half to even.
std::optional<QString> formatted(double value, bool wholeUnits)
{
    using namespace icu::number;
    static const LocalizedNumberFormatter base = NumberFormatter::withLocale(icu::Locale::getRoot())
                                                     .grouping(UNUM_GROUPING_ON_ALIGNED)
                                                     .roundingMode(UNUM_ROUND_HALFEVEN);
    static const LocalizedNumberFormatter whole = base.precision(Precision::fixedFraction(0));
    static const LocalizedNumberFormatter cents = base.precision(Precision::fixedFraction(2));
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = (wholeUnits ? whole : cents).formatDouble(value, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty()) {
        qCWarning(logUnderstanding) << "An amount could not be formatted:" << u_errorName(status);
        return std::nullopt;
    }
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The numeric characters of the text (digits of any script, fractions, numerals) in order, with its points and
// commas when `withMarks`.
QString numerals(const QString &text, bool withMarks)
{
    QString kept;
    for (qsizetype at = 0; at < text.size();) {
        const char32_t c = text.at(at).isHighSurrogate() && at + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
                               : text.at(at).unicode();
        const qsizetype units = c > 0xFFFF ? 2 : 1;
        if ((withMarks && (c == u'.' || c == u',')) ||
            u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE)
            kept.append(text.mid(at, units));
        at += units;
    }
    return kept;
}

// A decimal number with "." as its point, the whole text read; ASCII digits only.
std::optional<double> decimal(const QString &text)
{
    const QByteArray ascii = text.toLatin1();
    if (ascii.size() != text.size() || ascii.isEmpty())
        return std::nullopt;
    double value = 0;
    const char *end = ascii.constData() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.constData(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

const QStringList &totalLabels()
{
    static const QStringList labels = {
        u"zu zahlender betrag"_s,
        u"zu zahlen"_s,
        u"rechnungsbetrag"_s,
        u"rechnungssumme"_s,
        u"gesamtbetrag"_s,
        u"gesamtsumme"_s,
        u"endbetrag"_s,
        u"endsumme"_s,
        u"bruttobetrag"_s,
        u"brutto"_s,
        u"gesamt"_s,
        u"summe"_s,
        u"montant à payer"_s,
        u"montant ttc"_s,
        u"total ttc"_s,
        u"net à payer"_s,
        u"reste à payer"_s,
        u"montant dû"_s,
        u"importe a pagar"_s,
        u"importe total"_s,
        u"total a pagar"_s,
        u"importo da pagare"_s,
        u"totale da pagare"_s,
        u"netto a pagare"_s,
        u"totale"_s,
        u"valor a pagar"_s,
        u"valor total"_s,
        u"total a pagar"_s,
        u"totaal te betalen"_s,
        u"te betalen"_s,
        u"te voldoen"_s,
        u"totaal"_s,
        u"ご請求金額"_s,
        u"請求金額"_s,
        u"お支払金額"_s,
        u"合計金額"_s,
        u"合計"_s,
        u"应付金额"_s,
        u"合计"_s,
        u"总计"_s,
        u"총 금액"_s,
        u"청구 금액"_s,
        u"합계"_s,
        u"сумма к оплате"_s,
        u"к оплате"_s,
        u"итого"_s,
        u"المبلغ المستحق"_s,
        u"الإجمالي"_s,
        u"المجموع"_s,
        u"ödenecek tutar"_s,
        u"genel toplam"_s,
        u"toplam"_s,
        u"total tagihan"_s,
        u"jumlah tagihan"_s,
        u"jumlah"_s,
        u"देय राशि"_s,
        u"कुल राशि"_s,
        u"कुल"_s,
        u"total"_s,
    };
    return labels;
}

std::optional<QString> totalAmount(const QString &text)
{
    // A paper of decimal commas is read by its own labels first: the English receipt's rules would take a card
    // number or a misread figure for the amount of a total whose own amount they cannot read.
    if (TillMoney::writesCommas(text)) {
        if (auto total = worldTotal(text))
            return total;
    }
    if (auto paid = receiptTotal(text))
        return CountryMoney::written(*paid, text);
    std::optional<QString> last;
    for (const Regex::Match &match : englishTotal().matches(text)) {
        if (readsEnglish(text, match.ranges[1]))
            last = match.captured(text, 1);
    }
    if (last)
        return last->remove(u' ');
    return worldTotal(text);
}

std::optional<QString> worldTotal(const QString &text)
{
    const QList<Regex::Match> found = worldTotalPattern().matches(text);
    if (found.isEmpty())
        return std::nullopt;
    const Regex::Match &match = found.last();
    const bool currencyFirst = match.ranges[1].start >= 0;
    const bool bare = match.ranges.value(5).start >= 0;
    const QString currency = bare ? QString() : match.captured(text, currencyFirst ? 1 : 4);
    QString number = match.captured(text, bare ? 5 : currencyFirst ? 2 : 3);
    if ((!bare && currency.isEmpty()) || number.isEmpty())
        return std::nullopt;
    if (const auto later =
            bare ? std::nullopt : laterOnLine(text, match.ranges[0].start + match.ranges[0].length, currency))
        number = *later;
    std::optional<double> value = amount(number);
    if (!value)
        return std::nullopt;
    value = agreedTotal(text, match.ranges[0].start, *value);
    const QString written = bare ? paperCurrency(text) : normalCurrency(currency);
    if (written.isEmpty())
        return std::nullopt;
    const bool wholeUnits = written == u"¥"_s || written == u"₩"_s || written == u"Rp"_s;
    const std::optional<QString> figure = formatted(*value, wholeUnits);
    if (!figure)
        return std::nullopt;
    return written + *figure;
}

std::optional<double> amount(const QString &text)
{
    const QString kept = numerals(text, true);
    const qsizetype mark = qMax(kept.lastIndexOf(u'.'), kept.lastIndexOf(u','));
    if (mark < 0)
        return decimal(kept);
    QString head = kept.left(mark);
    head.remove(u'.').remove(u',');
    const QString tail = kept.mid(mark + 1);
    return decimal(tail.size() == 3 ? head + tail : head + u'.' + tail);
}

bool appears(const QString &value, const QString &source)
{
    const QString digits = numerals(value, false);
    return !digits.isEmpty() && numerals(source, false).contains(digits);
}

} // namespace pellam::TextClues
