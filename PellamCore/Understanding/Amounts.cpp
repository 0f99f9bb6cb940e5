// Totals by their labels, in English and fourteen other languages, amounts read in any of the usual ways, and the
// digits of values.
#include "Understanding/Amounts.h"

#include "Foundation/Logging.h"
#include "Foundation/Regex.h"

#include <QHash>

#include <unicode/numberformatter.h>
#include <unicode/uchar.h>

#include <charconv>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TextClues {
namespace {

// Design note: a reader must stay linear in the text's length, and patterns that backtrack over a long run of digits
// while re-reading it in a look-ahead are not. Two rewrites keep every answer and drop that cost:
//   1. "not followed by more digits" is written (?![.,]*+\d): a run of digits, points and commas holds a digit
//      exactly when its first character other than a point or comma is one;
//   2. the English number's digits and commas are taken possessively: when the look-ahead fails after the whole run
//      it fails after any shorter part of it too, since what was given back is more of the same run.
// The look-behind keeps a label from ending a longer word ("Subtotal"); scripts written without spaces need none.
const QString labelStart = u"(?<![\\p{Latin}\\p{Cyrillic}\\p{Arabic}])"_s;
const QString noMoreDigits = u"(?![.,]*+\\d)"_s;

const QString currencyPattern = u"(?:R\\$|US\\$|CHF|Rp\\.?|zł|د\\.إ|AED|[$€£₹¥￥₩₽₺])"_s;
const QString numberPattern = u"\\d{1,3}(?:[.,\\x{00A0}\\x{202F} '’]\\d{3})*(?:[.,]\\d{1,2})?|\\d+(?:[.,]\\d{1,2})?"_s;

const Regex &englishTotal()
{
    static const Regex pattern(labelStart +
                                   u"(?:grand total|total due|amount due|balance due|amount paid|total paid|total)\\b"
                                   u"[^\\n\\d$€£₹¥]{0,25}((?:[$€£₹¥]|USD|EUR|GBP|INR)\\s?\\d[\\d,]*+(?:\\.\\d{2})?)"_s +
                                   noMoreDigits,
                               Regex::caseInsensitive);
    return pattern;
}

const Regex &worldTotalPattern()
{
    static const Regex pattern = [] {
        QStringList labels;
        for (const QString &label : totalLabels())
            labels.append(Regex::escaped(label));
        return Regex(labelStart + u"(?:"_s + labels.join(u'|') + u")[^\\n\\d]{0,25}?(?:("_s + currencyPattern +
                         u")\\s?("_s + numberPattern + u")|("_s + numberPattern + u")\\s?("_s + currencyPattern +
                         u"))"_s + noMoreDigits,
                     Regex::caseInsensitive);
    }();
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
        {u"US$"_s, u"$"_s},    {u"Rp."_s, u"Rp"_s}, {u"د.إ"_s, u"AED "_s}, {u"AED"_s, u"AED "_s},
        {u"CHF"_s, u"CHF "_s}, {u"￥"_s, u"¥"_s},   {u"zł"_s, u"zł "_s},
    };
    return written.value(currency, currency);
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
        u"rechnungsbetrag"_s,
        u"gesamtbetrag"_s,
        u"endbetrag"_s,
        u"gesamt"_s,
        u"summe"_s,
        u"montant à payer"_s,
        u"montant ttc"_s,
        u"total ttc"_s,
        u"net à payer"_s,
        u"montant dû"_s,
        u"importe a pagar"_s,
        u"importe total"_s,
        u"total a pagar"_s,
        u"importo da pagare"_s,
        u"totale da pagare"_s,
        u"totale"_s,
        u"valor a pagar"_s,
        u"valor total"_s,
        u"total a pagar"_s,
        u"totaal te betalen"_s,
        u"te betalen"_s,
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
    const QString currency = match.captured(text, currencyFirst ? 1 : 4);
    QString number = match.captured(text, currencyFirst ? 2 : 3);
    if (currency.isEmpty() || number.isEmpty())
        return std::nullopt;
    if (const auto later = laterOnLine(text, match.ranges[0].start + match.ranges[0].length, currency))
        number = *later;
    const std::optional<double> value = amount(number);
    if (!value)
        return std::nullopt;
    const QString written = normalCurrency(currency);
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
