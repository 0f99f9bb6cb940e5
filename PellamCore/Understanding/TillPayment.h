// What a till receipt says the customer handed over: a card's payment, or the cash less the change.
#pragma once

#include <QList>
#include <QStringList>

#include <optional>

namespace pellam {

// A plain value. `rows` are indexes into the rows it was read from.
struct TillPayment
{
    double paid = 0;    // in the paper's own units
    bool exact = false; // false: cash with no change printed, which may be more than the bill
    QList<qsizetype> rows;

    // The payment of a receipt's rows, read by the till words that open them: a card's row ("VISA", "CREDIT",
    // "PAID BY") pays exactly; a cash row ("CASH", "TUNAI", "Paid Amount") less a change row ("CHANGE", "BAKI")
    // is exact, without one it is what was handed over. Amounts as TillMoney reads them, `commaPoint` as there.
    // Nothing when no tender row carries an amount, or the change is more than the cash. A pure function: any
    // thread may call it.
    static std::optional<TillPayment> read(const QStringList &rows, bool commaPoint);
};

} // namespace pellam
