// The title a file is listed under on an insight card.
#include "Insights/InsightFile.h"

#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Insights/TextRules.h"
#include "Naming/NameBuilder.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// The last "." and what follows it, as path extensions go: a name that starts with its only dot keeps it.
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? name : name.left(dot);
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
    const QString bare = Insights::trimmedOfBlanks(amount.replacing(named, QString()));
    return graphemeCount(bare) >= 3 ? bare : named;
}

} // namespace pellam
