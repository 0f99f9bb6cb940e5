// The country a paper tells it is from, and the one form its money takes in names.
#include "Understanding/Amounts.h"
#include "Understanding/CountryMoney.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

TEST(CountryMoney, APaperTellsItsCountryByItsOwnPrint)
{
    const struct
    {
        QString text;
        std::optional<QString> money;
    } cases[] = {
        {u"KEDAI RUNCIT SDN BHD\nTOTAL 7.00"_s, u"RM"_s},
        {u"Restoran Seri\nJalan Ampang, 50450 Kuala Lumpur\nTOTAL 7.00"_s, u"RM"_s},
        {u"ACME TRADERS PVT LTD\nGSTIN 29ABCDE1234F1Z5"_s, u"₹"_s},
        {u"Bäckerei Hofmeister\nUSt-IdNr. DE123456789\nSUMME 12,50"_s, u"€"_s},
        {u"Boulangerie Morel\nSIRET 123 456 789 00012"_s, u"€"_s},
        {u"Panificio Corsini\nP.IVA 04412550584"_s, u"€"_s},
        // no country, or two of them, tell nothing
        {u"Corner Shop\nTOTAL 7.00"_s, std::nullopt},
        {u"ACME SDN BHD\nShipped from India"_s, std::nullopt},
        // a word inside another is no sign: "Bhdx", "Indiana"
        {u"Indiana Hardware\nBhdx 12"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountryMoney::ofPaper(c.text), c.money) << c.text.toStdString();
}

TEST(CountryMoney, ABareTotalTakesThePapersCurrencyThenItsCountrys)
{
    const struct
    {
        QString text;
        std::optional<QString> total;
    } cases[] = {
        // printed with its currency: as printed
        {u"ACME SDN BHD\nTotal (RM): 12.40\nCash 20.00"_s, u"RM12.40"_s},
        // bare: the currency the paper prints on another row
        {u"ACME SDN BHD\nRounding RM 0.00\nTOTAL 7.00\nCASH 10.00"_s, u"RM7.00"_s},
        {u"Corner Cafe\nLatte $3.50\nTOTAL 7.00\nCASH 10.00"_s, u"$7.00"_s},
        // bare, no currency printed: the country's form
        {u"KEDAI RUNCIT SDN BHD\nGula 3.50\nTOTAL 7.00\nTUNAI 10.00"_s, u"RM7.00"_s},
        {u"Bäckerei Hofmeister\nUSt-IdNr. DE123456789\nBrot 2,50\nSUMME 12,50\nBAR 20,00"_s, u"€12.50"_s},
        // no currency and no country: bare, as before
        {u"Bread 2.50\nTOTAL 9.00\nCASH 20.00"_s, u"9.00"_s},
        // two currencies printed: the country decides
        {u"ACME SDN BHD\nUSD 1.00 = RM 4.40\nTOTAL 7.00\nCASH 10.00"_s, u"RM7.00"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextClues::totalAmount(c.text), c.total) << c.text.toStdString();
}
