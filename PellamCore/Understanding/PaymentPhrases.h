// Whether a paper's text says it has been paid or shows payment at a counter, that something is still due, or that it
// concerns India's goods and services tax.
#pragma once

#include <QString>

// Pure tests over constant phrase tables: any thread may call them; none fails. Each takes a text already in plain
// form (Classifier::plain) and is true when one of its phrases is in it as whole words; a text not in plain form
// misses a phrase at its very start.
namespace pellam::KnownDocuments {

// "paid by", "amount paid", "payment received", "paid" and the like.
bool isPaid(const QString &plainText);
// At least two signs of money changing hands at a counter: "cash", "change", "card", "paid", "thank you", "cashier",
// "till" and the like, in English and Malay.
bool showsPayment(const QString &plainText);
// "amount due", "due date", "pay by" and the like.
bool isDue(const QString &plainText);
// "gst", "gstin", "goods and services tax" and the like.
bool isGST(const QString &plainText);

} // namespace pellam::KnownDocuments
