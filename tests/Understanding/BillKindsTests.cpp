// Bill and penalty-notice headings of seven languages, named in English words.
#include "Understanding/BillKinds.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

// Services come out in one fixed order, whatever order the heading prints them in: "Bolletta acqua
// e gas" gives "gas and water bill", and "telefonie en internet" gives "internet and phone bill".
// The last rows guard against matching parts of words, since "Gastronomie" must not count as gas
// even beside "Rechnung".
TEST(BillKinds, HeadingsOfSevenLanguagesSayWhatIsBilled)
{
    const struct
    {
        QString line;
        std::optional<QString> kind;
    } cases[] = {
        {u"Electricity bill"_s, u"electricity bill"_s},
        {u"Jahresabrechnung Strom"_s, u"electricity bill"_s},
        {u"Ihre Stromrechnung"_s, u"electricity bill"_s},
        {u"Rechnung Internet & Telefon"_s, u"internet and phone bill"_s},
        {u"Heizkostenabrechnung 2024"_s, u"heating bill"_s},
        {u"Facture d'électricité"_s, u"electricity bill"_s},
        {u"FACTURE DE GAZ NATUREL"_s, u"gas bill"_s},
        {u"Factura de electricidad"_s, u"electricity bill"_s},
        {u"Factura de teléfono móvil"_s, u"phone bill"_s},
        {u"Bolletta luce"_s, u"electricity bill"_s},
        {u"Bolletta acqua e gas"_s, u"gas and water bill"_s},
        {u"Jaarnota water"_s, u"water bill"_s},
        {u"Factuur telefonie en internet"_s, u"internet and phone bill"_s},
        {u"Fatura da eletricidade"_s, u"electricity bill"_s},
        {u"Conta de água"_s, u"water bill"_s},
        // a fine to pay is named as one, whatever else the line says
        {u"Penalty Charge Notice"_s, u"penalty notice"_s},
        {u"Bußgeldbescheid"_s, u"penalty notice"_s},
        {u"AVIS DE CONTRAVENTION"_s, u"penalty notice"_s},
        {u"Boletín de denuncia - Multa de tráfico"_s, u"penalty notice"_s},
        {u"Verbale di contravvenzione"_s, u"penalty notice"_s},
        {u"Beschikking boete"_s, u"penalty notice"_s},
        {u"Auto de contraordenação"_s, u"penalty notice"_s},
        // a bill word alone, or a service without one, names no bill
        {u"Rechnung"_s, std::nullopt},
        {u"FACTURE"_s, std::nullopt},
        {u"Strom aus Wasserkraft"_s, std::nullopt},
        {u"Gastronomie Rechnung"_s, std::nullopt},
        {u"Agua mineral 1,5 l"_s, std::nullopt},
    };
    // The printed line tells which row failed, and EXPECT_EQ lets the rows after it still run.
    for (const auto &c : cases)
        EXPECT_EQ(BillKinds::ofLine(c.line), c.kind) << c.line.toStdString();
}

TEST(BillKinds, HeadingsBeforeTheFirstLines)
{
    // The bill words stand on the third line, below a sender and an address, so reading the first
    // line alone would miss them.
    FileContent content;
    content.text = u"Luce Adriatica S.p.A.\nViale Europa 8\nRechnung Internet & Telefon\n"_s;
    EXPECT_EQ(BillKinds::of(content), u"internet and phone bill"_s);
    // The text still says internet and phone while the headings now say electricity, so the next
    // answer shows that headings go before the text.
    content.headings = {u"Luce Adriatica S.p.A."_s, u"Bolletta luce"_s};
    EXPECT_EQ(BillKinds::of(content), u"electricity bill"_s);
    // Emptying the whole content also drops the headings set above, which would otherwise answer
    // again.
    content = {};
    // "Jaarnota water" is the ninth line here. Taken alone it names a water bill, so the empty
    // result comes from its place far down the text.
    content.text = u"Sender\n1\n2\n3\n4\n5\n6\n7\nJaarnota water\n"_s;
    EXPECT_EQ(BillKinds::of(content), std::nullopt);
}
