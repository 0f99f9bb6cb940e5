// Totals of bills and receipts in many languages, the number in an amount text, and the digits of values.
#include "Understanding/Amounts.h"
#include "Understanding/ReceiptTotal.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <unicode/locid.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

struct TotalCase
{
    QString text;
    std::optional<QString> total;
};

void expectTotals(const std::initializer_list<TotalCase> &cases)
{
    for (const TotalCase &c : cases)
        EXPECT_EQ(TextClues::totalAmount(c.text), c.total) << c.text.toStdString();
}

// Results must not follow the machine's locale: run every case under one that writes numbers the other way.
class Amounts : public testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(u"de_DE"_s));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("de_DE"), status);
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US_POSIX"), status);
    }
};

} // namespace

TEST_F(Amounts, EnglishLabelsGiveTheLastTotalAsPrinted)
{
    expectTotals({
        {u"Subtotal $90.00 Tax $9.00 Total $99.00"_s, u"$99.00"_s},
        {u"Grand Total: USD 1,250.00"_s, u"USD1,250.00"_s},
        {u"CORNER HARDWARE\nHammer 1 x 24.00\nSUBTOTAL 45.00\nSALES TAX 3.60\nTOTAL $48.60\nVISA ****1234\n"_s,
         u"$48.60"_s},
        {u"TAX INVOICE\nGSTIN 29ABCDE1234F1Z5\nTaxable value 1,04,624.00\nTotal ₹1,23,456.00\n"_s, u"₹1,23,456.00"_s},
        {u"Electricity bill\nAmount due: INR 2,360.00\nDue date 12/04/2024"_s, u"INR2,360.00"_s},
        {u"Order #4411\nAmount paid £ 18.50 by card"_s, u"£18.50"_s},
        {u"Thank you for your order."_s, std::nullopt},
        {u""_s, std::nullopt},
    });
}

TEST_F(Amounts, SubtotalIsNoTotalOnTheEnglishPath)
{
    expectTotals({
        // The subtotal printed after the total must not win as the last one.
        {u"Total $99.00\nDiscounts applied\nSubtotal $120.00"_s, u"$99.00"_s},
        {u"SUBTOTAL $40.00"_s, std::nullopt},
        {u"Subtotal 40,00 €"_s, std::nullopt},
        // A label after a hyphen still counts.
        {u"Sub-total $40.00"_s, u"$40.00"_s},
    });
}

TEST_F(Amounts, ReceiptTotalLabelsInTheirCommonForms)
{
    expectTotals({
        {u"Bread 2.50\nTOTAL 9.00\nCASH 20.00"_s, u"9.00"_s},
        {u"Total (RM): 12.40\nCash 20.00"_s, u"RM12.40"_s},
        {u"NETT TOTAL: 45.00\nCASH: 50.00"_s, u"45.00"_s},
        {u"Rounded Total 18.95"_s, u"18.95"_s},
        {u"TOTAL INCL. GST@6% RM 21.50\nCASH RM 51.50"_s, u"RM21.50"_s},
        {u"Total Amount: MYR 7.60"_s, u"MYR7.60"_s},
        {u"Grand Total 1,204.10"_s, u"1,204.10"_s},
        {u"Jumlah (RM) 33.00"_s, u"RM33.00"_s},
        {u"Amount payable Rs. 1,255.00"_s, u"Rs.1,255.00"_s},
        {u"Total Payable: 54.19\nE.&.O.E."_s, u"54.19"_s},
    });
}

TEST_F(Amounts, ReceiptTotalReadsMisreadLabelsAndPoints)
{
    expectTotals({
        {u"Tota] 8.70"_s, u"8.70"_s},
        {u"TOTAI 8.70"_s, u"8.70"_s},
        {u"T0TAL 8.70"_s, u"8.70"_s},
        {u"Totai 8.70 |"_s, u"8.70"_s},
        {u"| TOTAL: 6. 00\nCASH : 6. 00"_s, u"6.00"_s},
        {u"TOTAL : ‘ 14.85 ;"_s, u"14.85"_s},
    });
}

TEST_F(Amounts, ReceiptTotalOnTheRowBelowItsLabel)
{
    expectTotals({
        {u"Total (RM)\n9.00\nCash 10.00"_s, u"RM9.00"_s},
        {u"TOTAL:\nRM 15.30"_s, u"RM15.30"_s},
        // Words before the amount below: another row's label and amount, not the total's.
        {u"Final Total = ——\nCASH 10.00"_s, std::nullopt},
        {u"Total Sales Inclusive GST\nDiscount 6.00\nTotal 8.70"_s, u"8.70"_s},
    });
}

TEST_F(Amounts, ReceiptTotalPaidWinsOverPartsCountsAndTax)
{
    expectTotals({
        {u"SUB-TOTAL : 9.00\nTOTAL 9.50"_s, u"9.50"_s},
        {u"Total 9.50\nSub Total 9.00"_s, u"9.50"_s},
        {u"Total 12.80\nTotal Qty: 4.00\nTotal items 3.00"_s, u"12.80"_s},
        {u"Total 94.92\nTotal GST 5.70"_s, u"94.92"_s},
        {u"Total Excl. GST 94.92\nTotal 100.62"_s, u"100.62"_s},
        {u"Total Incl. GST 100.62\nTotal Excl. GST 94.92"_s, u"100.62"_s},
        {u"Total (incl GST) 70.30\nChange 9.00\nTOTAL INCLUDES 6% GST 3.98"_s, u"70.30"_s},
        {u"GST @6% included in total RM 1.22\nTOTAL RM 21.50"_s, u"RM21.50"_s},
        {u"Total 6% supplies (excl. GST): 22.80\nTotal Payable: 54.19\nTotal 0% supplies: 30.03"_s, u"54.19"_s},
        // A rounded, nett, grand or payable total wins wherever it stands.
        {u"Total Sales Incl. GST 100.62\nTotal After Rounding 100.60\nTotal 94.92 5.70"_s, u"100.60"_s},
        {u"Nett Total: $7.60\nTotal: $8.00"_s, u"$7.60"_s},
        {u"Total Amt Payable 12.00\nTotal 12.35"_s, u"12.00"_s},
        // A total said to include the tax wins over a plain total summing a tax table below it.
        {u"Total Sales (Inclusive of GST) : 101.76\nCASH : 150.00\nSR 6% 96.00 5.76\nTotal : 96.00 5.76"_s,
         u"101.76"_s},
        // Equal totals: the last one.
        {u"Total 8.70\nTotal 9.70"_s, u"9.70"_s},
        {u"Total Qty 3\nSub-total 40.00"_s, std::nullopt},
    });
}

TEST_F(Amounts, ReceiptTotalReadsAMisreadDecimalCommaOnAPaperOfPoints)
{
    expectTotals({
        {u"Coffee 12.90\nCake 27.00\nTotal 39,90\nCash 50.00\nChange 10.10"_s, u"39.90"_s},
        {u"Tea 4.20\nTotal 5.10\nTotal Payable: 65,50\nCash 70.00"_s, u"65.50"_s},
        {u"Item 129.30\nAmt Due 129,30\nGST 0.00"_s, u"129.30"_s},
        // A paper whose amounts all use decimal commas keeps them off the receipt path.
        {u"Brot 2,50\nKäse 4,90\nTotal 7,40 €"_s, u"€7.40"_s},
        // As many commas as points: no misreading is assumed.
        {u"Tea 4.20\nTotal 5,10"_s, std::nullopt},
    });
}

TEST_F(Amounts, ReceiptTotalReadsTillAbbreviationsAndShortDecimals)
{
    expectTotals({
        {u"Bread 2.50\nTTL 9.00\nCASH 20.00"_s, u"9.00"_s},
        {u"SUBTOTAL: 12.40\nTL: RM 12.40\nCASH 20.00"_s, u"RM12.40"_s},
        // Beside a spelled-out total an abbreviation labels a side row.
        {u"Total: 72.90\nTTL AFT RND 72.95\nPayment 80.00"_s, u"72.90"_s},
        {u"Total 12.00\nTTL QTY 3.00"_s, u"12.00"_s},
        // A word that merely begins with the letters is no label.
        {u"TLC Cafe 4.20\nTitle 3.00"_s, std::nullopt},
        // One decimal printed: the second is a zero.
        {u"SUB TOTAL 159.00\nNET TOTAL 174.9\nCASH 200.00"_s, u"174.90"_s},
        {u"Total RM 8.5"_s, u"RM8.50"_s},
        {u"Total 12.5%"_s, std::nullopt},
    });
}

TEST_F(Amounts, ReceiptTotalReadsASpaceForThePointAfterACurrency)
{
    expectTotals({
        {u"Tea 4.20\nTL: RM 28 60\nCASH 100.00"_s, u"RM28.60"_s},
        {u"Total $ 5 10"_s, u"$5.10"_s},
        // Without a currency the first figure may be a count.
        {u"Total 2 10"_s, std::nullopt},
        // A figure that goes on is no amount.
        {u"Total RM 28 605"_s, std::nullopt},
        {u"Total RM 2 10.00"_s, std::nullopt},
    });
}

TEST_F(Amounts, ReceiptTotalReadsItsCurrencyAfterTheNumber)
{
    expectTotals({
        {u"Total 12.50 RM\nCash 20.00"_s, u"RM12.50"_s},
        {u"Grand Total 8.00MYR"_s, u"MYR8.00"_s},
        // A word that merely begins with a currency code is no currency.
        {u"Total 8.00 RMX"_s, u"8.00"_s},
    });
}

TEST_F(Amounts, ReceiptTotalReadsTaxInclusiveAndMisreadLabels)
{
    expectTotals({
        {u"SUBTOTAL 13.70\nTOTAL (GST INCL) 13.78\nCASH 20.00"_s, u"13.78"_s},
        {u"Total Qty: 4.00\nTotal Includes GST 0% 8.20\nCash 20.20"_s, u"8.20"_s},
        // The tax a total includes loses to any other total.
        {u"Total 21.20\nTotal includes GST 6% 1.20"_s, u"21.20"_s},
        {u"Sub Total RM40.00\nTota2 RM40.00\nCash RM50.00"_s, u"RM40.00"_s},
    });
}

TEST_F(Amounts, ReceiptTotalTakesNoFigureThatGoesOnOrIsAShare)
{
    expectTotals({
        {u"Total 6% 12.00"_s, u"12.00"_s},
        {u"Total 12.505"_s, std::nullopt},
        {u"Total 1 234.50"_s, std::nullopt},
    });
    EXPECT_EQ(TextClues::receiptTotal(u"Total: €12,50"_s), std::nullopt);
}

TEST_F(Amounts, EnglishPathLeavesOtherConventionsToTheWorldPath)
{
    expectTotals({
        {u"Total: €12,50"_s, u"€12.50"_s},
        {u"Total: $ 1 234"_s, u"$1,234.00"_s},
        {u"Total CHF 1'234.50"_s, u"CHF 1,234.50"_s},
    });
}

TEST_F(Amounts, WorldLabelsInManyLanguages)
{
    expectTotals({
        // Currency codes printed after the number, as European invoices print them.
        {u"Gesamtbetrag 1.291,05 EUR"_s, u"€1,291.05"_s},
        {u"Total TTC 3 907,80 EUR"_s, u"€3,907.80"_s},
        {u"Totale documento 3.340,02 EUR"_s, u"€3,340.02"_s},
        {u"Summe 120,00 SEK"_s, u"SEK 120.00"_s},
        {u"Totaal 12,50 EURO"_s, std::nullopt},
    });
    expectTotals({
        {u"Rechnung Nr. 2024-117\nNetto 1.037,44 €\nMwSt. 19 % 197,12 €\nGesamtbetrag: 1.234,56 €"_s, u"€1,234.56"_s},
        {u"Счёт № 55\nИтого: 1 234,50 ₽"_s, u"₽1,234.50"_s},
        {u"領収書\n合計 ¥1,200"_s, u"¥1,200"_s},
        {u"ご請求金額 ￥12,345"_s, u"¥12,345"_s},
        {u"영수증\n합계 ₩15,000"_s, u"₩15,000"_s},
        {u"فاتورة\nالمجموع 150 د.إ"_s, u"AED 150.00"_s},
        {u"Paragon\nSumme: 99,90 zł"_s, u"zł 99.90"_s},
        {u"Facture 8812\nNet à payer : 1\u202F234,56 €"_s, u"€1,234.56"_s},
        {u"Nota fiscal\nValor total: R$ 1.234,56"_s, u"R$1,234.56"_s},
        {u"Fatura\nGenel Toplam: 1.250,00 ₺"_s, u"₺1,250.00"_s},
        {u"Tagihan listrik\nTotal Tagihan Rp. 250.000"_s, u"Rp250,000"_s},
        {u"बिल\nकुल राशि: ₹ 1,180.00"_s, u"₹1,180.00"_s},
        {u"Factuur\nTotaal te betalen US$ 40,5"_s, u"$40.50"_s},
        {u"Ricevuta\nTotale 7,80 €"_s, u"€7.80"_s},
        {u"合計 ¥1,200.6"_s, u"¥1,201"_s},
    });
}

// The amount to pay, as shop receipts and invoices of seven languages label it: decimal commas, the currency before,
// after or only elsewhere on the paper, and the lines around it that are not the total.
TEST_F(Amounts, PayableTotalsInSevenLanguages)
{
    expectTotals({
        // German
        {u"Bäckerei\nBrezel 0,95\nSumme EUR 16,49\nGegeben 20,00\nRückgeld 3,51"_s, u"€16.49"_s},
        {u"Artikel Betrag EUR\nBrot 3,20\nSUMME 16,49\nBar 20,00"_s, u"€16.49"_s},
        {u"Summe 23,45\nzu zahlen 23,45 €\nEC-Karte 23,45"_s, u"€23.45"_s},
        {u"Schnitzel 18,90\nRechnungssumme brutto 31,48 €\nNetto 26,45\nMwSt 19% 5,03"_s, u"€31.48"_s},
        {u"MwSt-Satz Netto MwSt Brutto\nA 7% 15,41 1,08 16,49\nEUR"_s, std::nullopt},
        {u"Netto 15,41 €\nBrutto 16,49 €"_s, u"€16.49"_s},
        {u"Gesamtsumme: 1.204,50 EUR"_s, u"€1,204.50"_s},
        // French
        {u"Total HT 36,60 €\nTVA 5,5% 2,02 €\nTotal TTC 38,62 €"_s, u"€38.62"_s},
        {u"Sous-total 41,20\nRemise fidélité 0,00\nNet à payer 41,20 €"_s, u"€41.20"_s},
        // Spanish
        {u"Base imponible 39,06\nIVA 4% 1,56\nImporte total 40,62 €"_s, u"€40.62"_s},
        {u"Total a pagar: 12,00 EUR"_s, u"€12.00"_s},
        // Italian
        {u"Totale complessivo 23,40\ndi cui IVA 2,13\nPagamento elettronico 23,40\n€"_s, u"€23.40"_s},
        {u"Netto a pagare 1.250,00 €"_s, u"€1,250.00"_s},
        // Dutch
        {u"Totaal € 14,85\nBTW 9% 1,23"_s, u"€14.85"_s},
        {u"Totaal te voldoen: € 605,00"_s, u"€605.00"_s},
        // Portuguese
        {u"Total a pagar 30,59 €\nIVA incluído 13% 3,52\nNumerário 40,00\nTroco 9,41"_s, u"€30.59"_s},
        // English
        {u"SUBTOTAL £21.40\nTOTAL £23.45\nAMOUNT GBP 23.45"_s, u"£23.45"_s},
        // A count or a share after a label is no amount.
        {u"Summe 3 Artikel"_s, std::nullopt},
        {u"Brutto 7,00 %"_s, std::nullopt},
        // A bare total takes no currency from a paper that prints several, or none.
        {u"Summe 12,50\nZahlbar in CHF oder EUR"_s, std::nullopt},
        {u"Summe 12,50\nBar 20,00"_s, std::nullopt},
    });
}

// A misread total gives way to the amount the card slip and the items agree on; a slip alone does not overrule it.
TEST_F(Amounts, CardSlipAndItemsOutvoteAMisreadTotal)
{
    expectTotals({
        {u"Brot 3,20\nKäse 4,15\n-----\nSumme EUR 7,85\nKartenzahlung\nBetrag EUR 7,35"_s, u"€7.35"_s},
        {u"Baguette 1,20\nCamembert 3,40\nTotal TTC 9,60 €\nCARTE BANCAIRE\nMONTANT 4,60 EUR"_s, u"€4.60"_s},
        {u"Brot 3,20\nKäse 4,15\nSumme EUR 7,35\nBetrag EUR 7,85"_s, u"€7.35"_s},
        {u"Summe EUR 7,35\nBetrag EUR 7,85"_s, u"€7.35"_s},
        {u"Brot 3,20\nKäse 4,15\nSumme EUR 7,35\nBetrag EUR 7,35"_s, u"€7.35"_s},
    });
}

// Lines a hostile file could hold around a total: read in one pass, so these end at once, not after hours.
TEST_F(Amounts, SlipAndItemRulesReadLongLinesInOnePass)
{
    const QStringList lines{
        u"1,00"_s + QString(200'000, u' ') + u"x"_s,
        u"Betrag "_s + QString(200'000, u'9'),
        QString(200'000, u'1') + u",00"_s,
    };
    for (const QString &line : lines)
        EXPECT_EQ(TextClues::totalAmount(line + u"\nSumme 1,00 €\nBetrag 2,00"_s), u"€1.00"_s);
}

TEST_F(Amounts, WorldPathReadsAnEuroAfterItsNumberAtTheEndOfALineOrText)
{
    expectTotals({
        {u"Gesamt 12 €"_s, u"€12.00"_s},
        {u"Gesamt 12 €\nVielen Dank für Ihren Einkauf"_s, u"€12.00"_s},
        {u"Gesamt 12 €\r\nVielen Dank"_s, u"€12.00"_s},
        {u"Gesamt 12\u00A0€ "_s, u"€12.00"_s},
    });
}

TEST_F(Amounts, LaterAmountInTheSameCurrencyOnTheLineWins)
{
    expectTotals({
        {u"Summe € 10,00 € 12,00"_s, u"€12.00"_s},
        // Only an amount with the currency written first is looked for.
        {u"Summe 10,00 € 12,00 €"_s, u"€10.00"_s},
        // The line ends at any break, so an amount on the next line of a CR LF text is not taken.
        {u"Summe 12,00 €\r\nMwSt. € 1,92\r\n"_s, u"€12.00"_s},
        {u"Summe 12,00 €\nMwSt. € 1,92\n"_s, u"€12.00"_s},
    });
}

TEST_F(Amounts, WorldPathGivesNoneForUnreadableNumbers)
{
    expectTotals({
        {u"المجموع ١٥٠ د.إ"_s, std::nullopt},
        {u"Summe: 12"_s, std::nullopt},
        {u"Summe € "_s + QString(400, u'9'), std::nullopt},
    });
    EXPECT_EQ(TextClues::worldTotal(u"Grand total $5.00"_s), u"$5.00"_s);
}

TEST_F(Amounts, AmountReadsEveryConvention)
{
    const struct
    {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {u"1.234,56"_s, 1234.56},
        {u"1,234.56"_s, 1234.56},
        {u"1 234,56"_s, 1234.56},
        {u"12,5"_s, 12.5},
        {u"2.500"_s, 2500},
        {u"2,500"_s, 2500},
        {u"0.125"_s, 125},
        {u"1.2.3"_s, 12.3},
        {u"12"_s, 12},
        {u"€ 1,23,456.00"_s, 123456},
        {u"CHF 1'234.50"_s, 1234.5},
        {u"12,"_s, 12},
        {u"abc"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"."_s, std::nullopt},
        {u"١٢٣"_s, std::nullopt},
        {u"½"_s, std::nullopt},
        {u",5"_s, 0.5},
        {u"1e5"_s, 15},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextClues::amount(c.text), c.value) << c.text.toStdString();
}

TEST_F(Amounts, ValueAppearsByItsDigits)
{
    const struct
    {
        QString value, source;
        bool appears;
    } cases[] = {
        {u"2024-03-15"_s, u"Date: 20240315"_s, true},
        {u"15.03.2024"_s, u"Date: 2024-03-15"_s, false},
        {u"1,234.50"_s, u"Total 1234.50"_s, true},
        {u"March"_s, u"March 2024"_s, false},
        {u"INV-0042"_s, u"Invoice no. INV 0042 dated"_s, true},
        {u"4711"_s, u"47 11"_s, true},
        {u"4711"_s, u"471"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextClues::appears(c.value, c.source), c.appears) << c.value.toStdString();
}

TEST_F(Amounts, TotalLabelsKeepTheirOrder)
{
    const QStringList &labels = TextClues::totalLabels();
    ASSERT_EQ(labels.size(), 59);
    EXPECT_EQ(labels.first(), u"zu zahlender betrag"_s);
    EXPECT_EQ(labels.last(), u"total"_s);
    EXPECT_EQ(labels.count(u"total a pagar"_s), 2);
}
