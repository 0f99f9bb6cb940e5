// Amounts as shop tills print them, misreadings of text recognition included.
#include "Understanding/TillMoney.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::TillMoney {
namespace {

// Finds amounts in a row, rewrites them in one form and turns that form into a number. written()
// takes the three groups of a pattern() match, so it needs the very row that was matched; value()
// then relies on the point and two decimals written() leaves.
const QString currencyCodes = u"RM|MYR|Rs\\.?|INR|SGD|USD|EUR|GBP"_s;

} // namespace

const Regex &pattern(bool commaPoint)
{
    static const auto made = [](const QString &misreadPoint) {
        return Regex(u"(?<![\\d.,'’])(?<!\\d )(?:("_s + currencyCodes +
                     u"|US\\$|S\\$|[$€£₹¥])[ ]?)?(\\d[\\d,]*+\\.[ ]?\\d{1,2}"_s + misreadPoint + u"|(?<=(?:"_s +
                     currencyCodes + u"|\\$|[€£₹¥])[ ]?)\\d{1,4} \\d{2}(?![\\d.,]))(?![\\d%])(?:[ ]?("_s +
                     currencyCodes + u")(?!\\p{L}))?"_s);
    };
    static const Regex points = made(QString());
    // "1,250" still gives no amount here, since a digit follows "1,25".
    static const Regex commas = made(u"|\\d+,\\d{2}"_s);
    return commaPoint ? commas : points;
}

namespace {

// How many more amounts the text writes with a decimal point than with a decimal comma.
qsizetype pointsOverCommas(const QString &text)
{
    static const Regex point(u"\\d\\.\\d{2}(?!\\d)"_s);
    // "1,212.50" counts only as a point: its comma has three digits after it.
    static const Regex comma(u"\\d,\\d{2}(?!\\d)"_s);
    return point.matches(text).size() - comma.matches(text).size();
}

} // namespace

bool writesPoints(const QString &text)
{
    return pointsOverCommas(text) > 0;
}

bool writesCommas(const QString &text)
{
    // On a tie, or without amounts, this and writesPoints() are both false.
    return pointsOverCommas(text) < 0;
}

const Regex &currency()
{
    static const Regex pattern(u"(?<!\\p{L})(?:"_s + currencyCodes + u")(?!\\p{L})|US\\$|S\\$|[$€£₹¥]"_s);
    return pattern;
}

QString written(const Regex::Match &money, const QString &row, const QString &words)
{
    QString sign = money.captured(row, 1);
    if (sign.isEmpty()) {
        if (const auto printed = currency().firstMatch(words))
            sign = printed->captured(words);
        else
            sign = money.captured(row, 3);
    }
    QString number = money.captured(row, 2);
    // With a point present, commas group thousands and stay; otherwise "28 60" becomes "28.60".
    if (!number.contains(u'.'))
        number.replace(u',', u'.').replace(u' ', u'.');
    // Must follow the replacement above, or "28 60" would become "2860"; what is left is the space
    // in "12. 50".
    number.remove(u' ');
    if (number.indexOf(u'.') == number.size() - 2)
        number.append(u'0');
    return sign.remove(u' ') + number;
}

std::optional<double> value(const QString &written)
{
    static const Regex number(u"\\d[\\d,]*\\.\\d{2}$"_s);
    const auto found = number.firstMatch(written);
    if (!found)
        return std::nullopt;
    QString digits = found->captured(written);
    return digits.remove(u',').toDouble();
}

} // namespace pellam::TillMoney
