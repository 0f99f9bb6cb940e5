// The title a file is listed under on an insight card.
#include "Insights/InsightFile.h"

#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Insights/TextRules.h"
#include "Naming/NameBuilder.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// The last "." and what follows it, as path extensions go: a name that starts with its only dot keeps it.
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? name : name.left(dot);
}

// Whether the text has at least three user-perceived characters. Below U+0300 only a CR LF pair joins two code units
// into one, so such text is counted by its length rather than by a break iterator.
bool hasThreeGraphemes(const QString &text)
{
    const bool plain =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300 && c != u'\r'; });
    return plain ? text.size() >= 3 : graphemeCount(text) >= 3;
}

// Whether the text holds what starts an amount: a currency sign, "Rs" or "INR".
bool mayHoldAmount(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u'₹' || c == u'$' || c == u'€' || c == u'£'; }) ||
           text.contains(u"Rs"_s) || text.contains(u"INR"_s);
}

// Whether the text ends with "AY" or "FY", in either case, before at most one final line break: where the tax-year
// expression's "$" can match. Most names fail this at once, and the expression is costly to run.
bool mayEndWithTaxYear(QStringView text)
{
    const auto lineEnd = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' ||
               c == u'\u2029';
    };
    if (text.endsWith(u"\r\n"))
        text.chop(2);
    else if (!text.isEmpty() && lineEnd(text.back()))
        text.chop(1);
    if (text.size() < 2)
        return false;
    const QChar year = text.back();
    const QChar first = text[text.size() - 2];
    return (year == u'Y' || year == u'y') && (first == u'A' || first == u'a' || first == u'F' || first == u'f');
}

} // namespace

QString InsightFile::title() const
{
    static const Regex taxYear(uR"((?i)\b(AY|FY)$)"_s);
    static const Regex amount(uR"(\s*(?:[₹$€£]|\bRs\.?|\bINR)\s?\d[\d,]*(?:\.\d{1,2})?)"_s);

    const QString name = withoutExtension(suggestedName ? *suggestedName : url.fileName());
    const QString unstamped = NameBuilder::withoutStamp(name);
    // "Form 16 FY 2023-24": the stamp is the tax year itself.
    const QString named = mayEndWithTaxYear(unstamped) && taxYear.contains(unstamped) ? name : unstamped;
    // The expression is costly to run and most names hold no amount.
    const QString bare = Insights::trimmedOfBlanks(mayHoldAmount(named) ? amount.replacing(named, QString()) : named);
    return hasThreeGraphemes(bare) ? bare : named;
}

} // namespace pellam
