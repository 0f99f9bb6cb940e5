// Payee names from the vendor texts of key details.
#include "Insights/Payee.h"

#include "Foundation/UnicodeText.h"
#include "Insights/TextRules.h"

#include <QStringList>
#include <unicode/uchar.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// Words of document headings and totals: a vendor text holding one is not a name.
constexpr std::array<QStringView, 11> headingWords{u"invoice", u"receipt", u"bill",  u"statement", u"order", u"summary",
                                                   u"payment", u"tax",     u"total", u"amount",    u"#"};

// A character is a number when Unicode gives its first code point a numeric type: digits in any script, fractions,
// Roman numerals, Han numerals.
bool isNumber(const QString &character)
{
    const char32_t first = character.toUcs4().value(0);
    return u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool mostlyNumbers(const QStringList &characters)
{
    qsizetype numbers = 0;
    for (const QString &character : characters)
        numbers += isNumber(character) ? 1 : 0;
    return 3 * numbers >= characters.size();
}

QString capitalised(const QString &lower)
{
    QStringList words;
    for (const QString &word : lower.split(u' ', Qt::SkipEmptyParts)) {
        const QString first = leadingGraphemes(word, 1);
        words.append(first.toUpper() + word.mid(first.size()));
    }
    return words.join(u' ');
}

} // namespace

std::optional<QString> payee(const std::optional<QString> &vendor)
{
    if (!vendor)
        return std::nullopt;
    const QString trimmed = trimmedOfBlanks(*vendor);
    const QStringList characters = graphemes(trimmed);
    if (characters.size() < 2)
        return std::nullopt;
    const QString lower = trimmed.toLower();
    for (const QStringView word : headingWords) {
        if (lower.contains(word))
            return std::nullopt;
    }
    if (mostlyNumbers(characters))
        return std::nullopt;
    return trimmed != lower ? trimmed : capitalised(lower);
}

} // namespace pellam::Insights
