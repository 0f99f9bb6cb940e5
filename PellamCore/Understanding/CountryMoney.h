// The country a paper is from, as its own print tells it, and the one form names write that country's money in.
#pragma once

#include <QString>

#include <optional>

// Pure functions over phrase tables made on first use (safe under concurrent first use): any thread may call them.
// Nothing fails: a paper that tells no country gives none.
namespace pellam::CountryMoney {

// The form of the money of the one country the paper's text tells it is from: "RM" for Malaysia (a company form
// "Sdn Bhd" or "Berhad", "Malaysia", a Malaysian state), "₹" for India ("GSTIN", "Pvt Ltd", "India"), "€" for the
// euro countries by their tax numbers and tax words ("USt-IdNr", "MwSt", "SIRET", "P.IVA", "BTW-nr", "NIF"); none
// when it tells none, or more than one.
std::optional<QString> ofPaper(const QString &text);

// A total as names write it: one printed with its currency stays; a bare amount ("7.00") takes the one currency the
// paper prints elsewhere, as printed ("RM"), else the form of the paper's country (ofPaper()), else stays bare.
QString written(const QString &total, const QString &text);

} // namespace pellam::CountryMoney
