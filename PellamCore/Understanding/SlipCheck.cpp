// A printed total checked against the card slip and the items: two readings that agree outvote one.
#include "Understanding/SlipCheck.h"

#include "Foundation/Regex.h"
#include "Understanding/Amounts.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TextClues {

namespace {

const QString cents = u"(\\d{1,3}(?:[.,\\x{00A0}\\x{202F} ']\\d{3})*[.,]\\d{2}|\\d+[.,]\\d{2})(?![.,]*+\\d)"_s;

bool same(double one, double other)
{
    return std::abs(one - other) < 0.005;
}

// The amount card terminals print on their slips, in the seven languages of shop receipts.
std::optional<double> slipAmount(const QString &text)
{
    static const Regex slip(u"(?i)(?<![\\p{L}])(?:betrag|montant|importe|importo|bedrag|valor|amount)(?![\\p{L}])"
                            u"[^\\n\\d]{0,12}?"_s +
                            cents);
    const QList<Regex::Match> found = slip.matches(text);
    if (found.isEmpty())
        return std::nullopt;
    return amount(found.last().captured(text, 1));
}

// The sum of the rows directly above the line that holds `at`; blank lines and rules are passed over.
std::optional<double> itemsAbove(const QString &text, qsizetype at)
{
    static const Regex endsInAmount(u"(?<![\\d.,])"_s + cents + u"\\s*+(?:€|EUR|£|GBP|\\$)?\\s*+$"_s);
    static const Regex rule(u"^[\\s\\-=_*.]*$"_s);
    const QStringList above = text.left(text.lastIndexOf(u'\n', at) + 1).split(u'\n');
    double sum = 0;
    int rows = 0;
    for (qsizetype index = above.size() - 1; index >= 0; --index) {
        const QString &line = above[index];
        if (rule.contains(line))
            continue;
        const auto found = endsInAmount.firstMatch(line);
        const std::optional<double> value = found ? amount(found->captured(line, 1)) : std::nullopt;
        if (!value)
            break;
        sum += *value;
        ++rows;
    }
    return rows > 0 ? std::optional(sum) : std::nullopt;
}

} // namespace

double agreedTotal(const QString &text, qsizetype labelAt, double total)
{
    const std::optional<double> slip = slipAmount(text);
    if (!slip || same(*slip, total))
        return total;
    const std::optional<double> items = itemsAbove(text, labelAt);
    return items && same(*items, *slip) ? *slip : total;
}

} // namespace pellam::TextClues
