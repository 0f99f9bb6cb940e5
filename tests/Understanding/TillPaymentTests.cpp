// What a till receipt says was paid, and the receipt total checked against it.
#include "Understanding/ReceiptTotal.h"
#include "Understanding/TillPayment.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

TEST(TillPayment, ReadsCardOrCashLessChange)
{
    const struct
    {
        const char *what;
        QString rows;
        // Empty when the rows must yield no payment, as when change of 15.00 exceeds cash of 5.00.
        // The value of exact is then not compared.
        std::optional<double> paid;
        // False beside a payment for cash with no change row: 6.00 was handed over, but nothing
        // confirms that this was the sum due.
        bool exact;
    } cases[] = {
        {"card", u"TOTAL 12.00\nVISA 12.00"_s, 12.00, true},
        {"card over cash", u"CASH 5.00\nPAID BY : CC*7186:RM111.90\nCHANGE 0.00"_s, 111.90, true},
        {"cash less change", u"CASH RM 100.00\nCHANGE RM 27.25"_s, 72.75, true},
        {"cash change in words", u"CASH 100.00\nCASH CHANGE : - 56.10"_s, 43.90, true},
        {"paid amount", u"Paid Amount 20.00\nChange : 8.00"_s, 12.00, true},
        {"cash alone", u"TOTAL AMOUNT\nCASH RM 6.00"_s, 6.00, false},
        {"a border read as a letter", u"i CASH : 29.68\nChange : 0.00"_s, 29.68, true},
        {"change above cash", u"CHANGE 1.30\nTUNAI 10.00"_s, 8.70, true},
        {"change under one unit without its zero", u"CASH RM 14.00\nCHANGE RM .40"_s, 13.60, true},
        {"change beyond the cash", u"CASH 5.00\nCHANGE 15.00"_s, std::nullopt, false},
        {"no amount on the tender row", u"CASH\nITEM 4.60"_s, std::nullopt, false},
        {"words that only hold a till word", u"CASHIER: ANN 4.50\nCARDHOLDER COPY 3.00"_s, std::nullopt, false},
        {"no tender", u"TOTAL 4.90"_s, std::nullopt, false},
    };
    for (const auto &c : cases) {
        const std::optional<TillPayment> payment = TillPayment::read(c.rows.split(u'\n'), false);
        // Presence is asserted before either optional is dereferenced. Once the two agree, a
        // payment that was read guarantees that c.paid holds a value too.
        ASSERT_EQ(payment.has_value(), c.paid.has_value()) << c.what;
        if (!payment)
            continue;
        // The sum can come from subtracting doubles, such as 14.00 less 0.40, so equality is too
        // strict. The tolerance stays well below one cent, so a sum that is a cent off still
        // fails.
        EXPECT_NEAR(payment->paid, *c.paid, 0.001) << c.what;
        EXPECT_EQ(payment->exact, c.exact) << c.what;
    }
}

TEST(TillPayment, ReceiptTotalAgreesWithThePayment)
{
    const struct
    {
        const char *what;
        QString text;
        // The expected text keeps an RM prefix and has a point where the receipt printed a comma:
        // "RM72.75" comes from "RN 72,75".
        std::optional<QString> total;
    } cases[] = {
        {"a misread total gives way to the rounded sum paid",
         u"Total Sales (Inclusive GST) RM 48.34\nRounding Adjustment RM 0.01\nRounding RM 45.35\nCREDIT RM 45.35\n"
         u"CHANGE RM 0.00"_s,
         u"RM45.35"_s},
        {"the label's total that matches the payment",
         u"SUB-TOTAL (EX) : 4.60\nTOTAL ; 4,90\nCASH 4.90\nCHANGE 0.00\nTOTAL: | 4.60 0.28"_s, u"4.90"_s},
        {"a subtotal the payment confirms",
         u"SUBTOTAL: 43.90\nTotal (Excluding GST) 41.42\nCASH 100.00\n"
         u"CASH CHANGE : - 56.10"_s,
         u"43.90"_s},
        {"an agreeing total is kept", u"TOTAL 13.78\nCASH 20.00\nROUNDING 0.02\nCHANGE DUE 6.20"_s, u"13.78"_s},
        {"a payment printed nowhere else changes nothing", u"TOTAL 78.00\nCASH 100.00\nCHANGE 26.00"_s, u"78.00"_s},
        {"cash alone names a total only without a label's", u"PPF P1 1,000 6 6.00\nTOTAL AMOUNT\nCASH RM 6.00"_s,
         u"RM6.00"_s},
        {"a rounded total between the total and the payment is the sum paid",
         u"TOTAL AMT RH 60.31\nROUNDING ADJ 0.01\nRH 60,30 J\nCASH RH 70.30\nCHANGE RH 10.00"_s, u"60.30"_s},
        {"a rounding after the cash only rounds the change",
         u"TOTAL 2.56\nCASH 50.55\nROUNDING ADJUSTMENTS 0.01-\nCHANGE DUE 48.00"_s, u"2.56"_s},
        {"a cash rounding is no disagreement", u"CASH 73.00\nTotal: 72.93\nTTL AFT RND 72.95\nChange Due 0.05"_s,
         u"72.93"_s},
        {"no label's total: the sum paid printed with a misread comma",
         u"MILO RM3.45\nTetal Sales RN 72,74\nRounding RN 72,75\nCASH RM 100.00\nCHANGE RM = 27.25"_s, u"RM72.75"_s},
        {"a total's label whose amount was lost takes the payment",
         u"Grand Total obs, ‘ 00\nCash RM50.00\nChange RM11.00"_s, u"RM39.00"_s},
        {"a subtotal's label whose amount was lost takes nothing", u"Sub Total ‘ 00\nCash RM50.00\nChange RM11.00"_s,
         std::nullopt},
        {"cash alone never overrules a label", u"ITEM 20.00\nTOTAL 12.50\nCASH 20.00"_s, u"12.50"_s},
        {"a rounding between the total and the cash, the change printed without its zero",
         u"Total Sales (Inclusive GST) RM 13.58\nRounding Adjustment RM ,02\nRounding RM 13.60\nCASH RM 14.00\n"
         u"CHANGE RM .40"_s,
         u"RM13.60"_s},
        {"a total after rounding read with an I for its T",
         u"Total Sales Incl. GST 100.62\nIotal After Rounding 100.60"_s, u"100.60"_s},
    };
    // Whole optionals are compared, so a missing total must be matched by a missing total, and a
    // difference in the prefix alone fails the case.
    for (const auto &c : cases)
        EXPECT_EQ(TextClues::receiptTotal(c.text), c.total) << c.what;
}
