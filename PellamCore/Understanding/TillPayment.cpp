// What a till receipt says the customer handed over.
#include "Understanding/TillPayment.h"

#include "Foundation/Regex.h"
#include "Understanding/TillMoney.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

enum class Tender { none, card, cash, change };

// The till word that opens a row, after at most one stray character of a border read as a letter ("i CASH");
// "CASH CHANGE" is change.
Tender tenderOf(const QString &row)
{
    static const Regex change(u"^\\W*(?:\\w\\W+)?(?:cash\\s+)?(?:change|baki)(?!\\p{L})"_s, Regex::caseInsensitive);
    static const Regex card(
        u"^\\W*(?:\\w\\W+)?(?:credit|debit|visa|master\\p{L}*|amex|card|paid\\s+by|e-?wallet)(?!\\p{L})"_s,
        Regex::caseInsensitive);
    static const Regex cash(u"^\\W*(?:\\w\\W+)?(?:cash|tunai|tender\\p{L}*|paid(?:\\s+amount)?)(?!\\p{L})"_s,
                            Regex::caseInsensitive);
    if (change.contains(row))
        return Tender::change;
    if (card.contains(row))
        return Tender::card;
    return cash.contains(row) ? Tender::cash : Tender::none;
}

std::optional<double> firstAmount(const QString &row, bool commaPoint)
{
    const auto money = TillMoney::pattern(commaPoint).firstMatch(row);
    if (!money)
        return std::nullopt;
    return TillMoney::value(TillMoney::written(*money, row, QString()));
}

// Tills print change under one unit without its zero ("CHANGE RM .40").
std::optional<double> changeAmount(const QString &row, bool commaPoint)
{
    if (const std::optional<double> amount = firstAmount(row, commaPoint))
        return amount;
    static const Regex cents(u"(?<![\\d.,])[.,](\\d{2})(?![\\d.,])"_s);
    const auto found = cents.firstMatch(row);
    if (!found)
        return std::nullopt;
    return found->captured(row, 1).toInt() / 100.0;
}

// One tender of each kind, the first that carries an amount, with its row.
struct Found
{
    double amount = 0;
    qsizetype row = -1;
};

} // namespace

std::optional<TillPayment> TillPayment::read(const QStringList &rows, bool commaPoint)
{
    std::optional<Found> card, cash, change;
    for (qsizetype at = 0; at < rows.size(); ++at) {
        const Tender tender = tenderOf(rows[at]);
        if (tender == Tender::none)
            continue;
        std::optional<Found> &slot = tender == Tender::card ? card : tender == Tender::cash ? cash : change;
        if (slot)
            continue;
        const std::optional<double> amount =
            tender == Tender::change ? changeAmount(rows[at], commaPoint) : firstAmount(rows[at], commaPoint);
        if (amount)
            slot = Found{*amount, at};
    }
    if (card)
        return TillPayment{card->amount, true, {card->row}};
    if (!cash)
        return std::nullopt;
    if (!change)
        return TillPayment{cash->amount, false, {cash->row}};
    const double paid = cash->amount - change->amount;
    if (paid <= 0)
        return std::nullopt;
    return TillPayment{std::round(paid * 100) / 100, true, {cash->row, change->row}};
}

} // namespace pellam
