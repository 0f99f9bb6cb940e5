// The paid, due and GST phrase tests over plain text.
#include "Foundation/PlainText.h"
#include "Understanding/PaymentPhrases.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

TEST(PaymentPhrases, FindWholePhrasesOnly)
{
    // The three answers are independent, and one text can be all of them at once. "Unpaid" doesn't
    // count as paid, and "payable" alone isn't due while "net payable" is.
    const struct
    {
        QString text;
        bool paid, due, gst;
    } cases[] = {
        {u"Paid: 12.00"_s, true, false, false},
        {u"Unpaid balance"_s, false, false, false},
        {u"Please pay by 5 June"_s, false, true, false},
        {u"Payable on receipt"_s, false, false, false},
        {u"Net payable 500"_s, false, true, false},
        {u"GSTIN number 123"_s, false, false, true},
        {u"GSTR-3B return"_s, false, false, false},
        {u"Goods and Services Tax, amount due 40, paid via UPI"_s, true, true, true},
    };
    for (const auto &c : cases) {
        // The phrases are matched with the spaces around them, so the text has to go through
        // plain() first.
        const QString plainText = Classifier::plain(c.text);
        EXPECT_EQ(KnownDocuments::isPaid(plainText), c.paid) << c.text.toStdString();
        EXPECT_EQ(KnownDocuments::isDue(plainText), c.due) << c.text.toStdString();
        EXPECT_EQ(KnownDocuments::isGST(plainText), c.gst) << c.text.toStdString();
    }
    // Without the plain form's leading space a phrase at the very start is missed: callers pass plain text.
    EXPECT_FALSE(KnownDocuments::isPaid(u"paid in full "_s));
}

TEST(PaymentPhrases, PaymentAtACounterNeedsTwoSigns)
{
    // Each accepted text has two signs, such as cash and change, a cashier and thanks, or the
    // Malay words for both. Thanks alone are one sign too few, and "Cashless" and "Exchange" only
    // contain the words.
    const struct
    {
        QString text;
        bool shown;
    } cases[] = {
        {u"CASH 50.00\nCHANGE 10.10"_s, true},
        {u"Cashier: 2\nThank you, please come again"_s, true},
        {u"Tunai 20.00 Baki 4.50"_s, true},
        {u"Thank you for your business"_s, false},
        {u"Cashless payments only. Exchange within 7 days"_s, false},
    };
    // The line breaks of a receipt don't matter: the two signs may stand on different lines.
    for (const auto &c : cases)
        EXPECT_EQ(KnownDocuments::showsPayment(Classifier::plain(c.text)), c.shown) << c.text.toStdString();
}
