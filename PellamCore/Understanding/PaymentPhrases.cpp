// The paid, due and GST phrase tables, each searched in one pass.
#include "Understanding/PaymentPhrases.h"

#include "Foundation/PhraseSet.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::KnownDocuments {

// Answers four separate yes-or-no questions about a paper's text, each from its own phrase table.
// The answers do not exclude one another: a text with "amount due" and "paid" is both due and
// paid, so a caller has to weigh them. Each table is built on the first call of its function and
// kept for later calls.
bool isPaid(const QString &plainText)
{
    static const PhraseSet phrases({u"paid by"_s, u"paid via"_s, u"paid with"_s, u"paid using"_s, u"amount paid"_s,
                                    u"total paid"_s, u"payment received"_s, u"received with thanks"_s,
                                    u"thank you for shopping"_s, u"has been delivered"_s, u"payment successful"_s,
                                    u"paid"_s, u"card ending"_s, u"upi ref"_s, u"cash memo"_s});
    return phrases.any(plainText);
}

bool showsPayment(const QString &plainText)
{
    static const PhraseSet signs({u"cash"_s, u"change"_s, u"tendered"_s, u"card"_s, u"visa"_s, u"mastercard"_s,
                                  u"paid"_s, u"thank you"_s, u"cashier"_s, u"till"_s, u"tunai"_s, u"baki"_s,
                                  u"terima kasih"_s});
    // One sign alone is too weak, as "card" or "change" also occurs in ordinary text; "cash 20.00
    // change 3.50" has two and passes.
    return signs.found(plainText).count(true) >= 2;
}

bool isDue(const QString &plainText)
{
    static const PhraseSet phrases({u"amount due"_s, u"total due"_s, u"balance due"_s, u"amount payable"_s,
                                    u"due date"_s, u"pay by"_s, u"net payable"_s});
    return phrases.any(plainText);
}

bool isGST(const QString &plainText)
{
    static const PhraseSet phrases(
        {u"gst"_s, u"cgst"_s, u"sgst"_s, u"igst"_s, u"gstin"_s, u"goods and services tax"_s});
    return phrases.any(plainText);
}

} // namespace pellam::KnownDocuments
