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

} // namespace

QString InsightFile::title() const
{
    static const Regex taxYear(uR"((?i)\b(AY|FY)$)"_s);
    static const Regex amount(uR"(\s*(?:[₹$€£]|\bRs\.?|\bINR)\s?\d[\d,]*(?:\.\d{1,2})?)"_s);

    const QString name = withoutExtension(suggestedName ? *suggestedName : url.fileName());
    const QString unstamped = NameBuilder::withoutStamp(name);
    // "Form 16 FY 2023-24": the stamp is the tax year itself.
    const QString named = taxYear.contains(unstamped) ? name : unstamped;
    // The expression is costly to run and most names hold no amount.
    const QString bare = Insights::trimmedOfBlanks(mayHoldAmount(named) ? amount.replacing(named, QString()) : named);
    return hasThreeGraphemes(bare) ? bare : named;
}

} // namespace pellam
