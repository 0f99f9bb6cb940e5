// The sender and the kind heading read from the tops of papers in several languages.
#include "Understanding/Letterhead.h"
#include "Understanding/SampleFiles.h"
#include "Understanding/Shown.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::contentOf;
using pellam::test::shown;

namespace {

// Sets the lines that count as large print. They are given apart from the text, so a test can name
// a heading that the text does not hold.
FileContent withHeadings(const QString &text, const QStringList &headings)
{
    FileContent content = contentOf(text);
    content.headings = headings;
    return content;
}

// Sets a sender that is known before any line is read, for the cases where the text is only the
// fallback.
FileContent withSender(const QString &text, const QString &sender)
{
    FileContent content = contentOf(text);
    content.sender = sender;
    return content;
}

// Builds a paper with payment codes, of which only the second names a payee.
FileContent withPayee(const QString &text, const QString &payee)
{
    FileContent content = contentOf(text);
    PrintedCode code(PrintedCode::Kind::sepaTransfer);
    code.payee = payee;
    // The UPI code without a payee stands first on purpose: a reader that looked only at the first
    // code would miss the payee.
    content.codes = QList<PrintedCode>{PrintedCode(PrintedCode::Kind::upi), code};
    return content;
}

} // namespace

TEST(Letterhead, CleanKeepsClosingMarksOfNames)
{
    const struct
    {
        // Marks and dashes around a line go, but a closing dot or bracket belongs to the name and
        // stays, as does a leading "&". Runs of spaces and tabs become one space. A line of
        // nothing but marks comes out empty.
        QString line, cleaned;
    } cases[] = {
        {u"  Acme Traders Pvt Ltd.  "_s, u"Acme Traders Pvt Ltd."_s},
        {u"“Globex (India)”"_s, u"Globex (India)"_s},
        {u"– Müller &  Söhne –"_s, u"Müller & Söhne"_s},
        {u"& Co:"_s, u"& Co"_s},
        {u"Acme   Foods,\t\tInc"_s, u"Acme Foods, Inc"_s},
        {u"::Seller::"_s, u"Seller"_s},
        {u" ,;- "_s, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::clean(c.line).toStdString(), c.cleaned.toStdString()) << c.line.toStdString();
}

TEST(Letterhead, ForeignAddresses)
{
    const struct
    {
        QString line;
        // Street words count as a word of their own, as in "Via Roma 1", or as the end of a
        // compound, as in "Hauptstraße" and "Damstraat". Letters inside another word do not:
        // "Truett" holds "rue" and is no address. English street words are left out here, so "Rd.
        // 5 Kowloon" is false.
        bool address;
    } cases[] = {
        {u"東京都千代田区丸の内1-1"_s, true},
        {u"上海市浦东新区世纪大道100号"_s, true},
        {u"서울특별시 강남구 테헤란로 123"_s, true},
        {u"부산 해운대구 센텀로 5"_s, true},
        {u"Hauptstraße 12"_s, true},
        {u"Kaiser Str. 5"_s, true},
        {u"12 rue de Rivoli"_s, true},
        {u"Via Roma 1"_s, true},
        {u"Calle Mayor 3"_s, true},
        {u"Keizersgracht 1, Damstraat 4"_s, true},
        {u"ул. Ленина, 5"_s, true},
        {u"Atatürk Caddesi No 5"_s, true},
        {u"Jl. Sudirman Kav. 52"_s, true},
        {u"شارع التحرير ١٢"_s, true},
        {u"Wegener Consulting"_s, false}, // "weg" only as a whole word
        {u"Truett Hotels"_s, false},
        {u"株式会社山田商事"_s, false},
        {u"Rd. 5 Kowloon"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::isForeignAddress(c.line), c.address) << c.line.toStdString();
}

TEST(Letterhead, ScoreLinesThatCanBeNames)
{
    const struct
    {
        QString line;
        // Position and print size raise the score of a line. The same company line scores 4
        // further down, 5 there in large print and 6 as the first line.
        bool first, large;
        // nullopt and 0 are different answers. nullopt rules a line out, as for headings,
        // greetings, addresses and page numbers, while 0 is a possible name with nothing in its
        // favour. The limits are tested on both sides: 48 characters and six words pass, 49
        // characters or seven words do not.
        std::optional<int> score;
    } cases[] = {
        {u"ACME TRADERS PVT LTD"_s, true, false, 6},
        {u"ACME TRADERS PVT LTD"_s, false, false, 4},
        {u"ACME TRADERS PVT LTD"_s, false, true, 5},
        {u"acme traders"_s, true, false, 3},
        {u"Kabir Sharma"_s, true, false, 3},
        {u"kabir sharma"_s, true, false, 0},
        {u"Kabir sharma"_s, false, false, 0},
        {u"Acme Pvt Ltd, Unit 4"_s, false, false, 4},
        {u"Müller & Söhne GmbH"_s, false, false, 3},
        {u"株式会社山田商事"_s, true, false, 2},
        {u"ООО Ромашка"_s, true, false, 3},
        {u"Dear Customer,"_s, true, false, std::nullopt},
        {u"Invoice"_s, true, false, std::nullopt},
        {u"Tax Invoice cum Bill"_s, true, false, std::nullopt},
        {u"Page 1 of 2"_s, true, false, std::nullopt},
        {u"To: Ravi"_s, true, false, std::nullopt},
        {u"To Ravi Kumar"_s, true, false, std::nullopt},
        {u"Flat 4, 22 Baker Street"_s, true, false, std::nullopt},
        {u"Rechnung"_s, true, false, std::nullopt},
        {u"Счет-фактура"_s, true, false, std::nullopt},
        {u"Hauptstraße Bäckerei"_s, true, false, std::nullopt},
        {u"Acme, Globex; Initech"_s, true, false, 3}, // three words may carry separators
        {u"Acme, Globex;"_s, true, false, std::nullopt},
        {u"Abcdefghij Abcdefghij Abcdefghij Abcdefghij Abcd"_s, true, false, 3}, // 48 characters
        {u"Abcdefghij Abcdefghij Abcdefghij Abcdefghij Abcde"_s, true, false, std::nullopt},
        {u"One Two Three Four Five Six"_s, true, false, 3},
        {u"One Two Three Four Five Six Seven"_s, true, false, std::nullopt},
        {u"A.B. 12-34 ~~"_s, true, false, std::nullopt},
        {u"X"_s, true, false, std::nullopt},
    };
    // The flags are printed too, because the same line stands in the table with different flags.
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::score(c.line, c.first, c.large), c.score)
            << c.line.toStdString() << " first " << c.first << " large " << c.large;
}

// The sources are tried from the surest to the weakest: a sender already known, a code's payee
// that the text also prints, a name after a seller label, and then the best of the top lines. One
// that fails, such as a known sender of a single letter or a label followed by "see page 2",
// passes on to the next.
TEST(Letterhead, SenderOfPapers)
{
    const struct
    {
        // Printed when a case fails, since the texts are too long to tell the cases apart.
        const char *what;
        FileContent content;
        // The payee is found in the text without regard to case, but returned as the code spells
        // it. Among the top lines a later one wins only with a higher score: a personal name on
        // the first line scores 3, so "Globex Stores" on the third must score more, while of two
        // equal shop names the first stays. A plain name on the sixth line is not considered.
        std::optional<QString> sender;
    } cases[] = {
        {"known sender", withSender(u"INVOICE\nGlobex"_s, u"  Acme Traders Pvt Ltd.  "_s), u"Acme Traders Pvt Ltd."_s},
        {"known sender too short", withSender(u"Kalpana Traders\nBill"_s, u" A "_s), u"Kalpana Traders"_s},
        {"payee printed in the text",
         withPayee(u"Rechnung\nStadtwerke München GmbH\nEmmy-Noether-Str. 2"_s, u"STADTWERKE MÜNCHEN"_s),
         u"STADTWERKE MÜNCHEN"_s},
        {"payee not in the text", withPayee(u"Kalpana Traders\nBill"_s, u"Paytm Merchant"_s), u"Kalpana Traders"_s},
        {"seller label",
         contentOf(u"TAX INVOICE\nInvoice No 42\nSeller: Acme Corp\nBill To: Ravi Kumar\nGlobex Stores"_s),
         u"Acme Corp"_s},
        {"label alone on its line",
         contentOf(u"Order Summary\nSold by:\nCloudtail India Private Limited\nShip to Ravi"_s),
         u"Cloudtail India Private Limited"_s},
        {"label of another language",
         contentOf(u"FACTURE\nN° 2024-118\nFournisseur: Boulangerie Dupont SA\nClient : Marie Curie"_s),
         u"Boulangerie Dupont SA"_s},
        {"Spanish seller", contentOf(u"Factura\nVendedor: Ferretería López SA\nCIF B12345678"_s),
         u"Ferretería López SA"_s},
        {"Russian seller", contentOf(u"Счёт на оплату № 15\nПродавец: ООО Ромашка\nИНН 7701234567"_s),
         u"ООО Ромашка"_s},
        {"Japanese seller", contentOf(u"請求書\n販売者:株式会社山田商事\n東京都千代田区丸の内1-1"_s),
         u"株式会社山田商事"_s},
        {"label whose name fails goes on to the top lines", contentOf(u"Globex Stores\nSeller: see page 2\nInvoice"_s),
         u"Globex Stores"_s},
        {"capitals after a heading", contentOf(u"TAX INVOICE\nKALPANA TRADERS\nGSTIN 29ABCDE1234F1Z5\nBill To"_s),
         u"KALPANA TRADERS"_s},
        {"German letterhead", contentOf(u"Rechnung\nMüller & Söhne GmbH\nHauptstraße 12\n80331 München"_s),
         u"Müller & Söhne GmbH"_s},
        {"Japanese letterhead", contentOf(u"株式会社山田商事\n請求書\n東京都千代田区丸の内1-1"_s),
         u"株式会社山田商事"_s},
        {"equal scores keep the earlier", contentOf(u"Invoice\nAcme Stores\nGlobex Stores"_s), u"Acme Stores"_s},
        {"a higher score later wins", contentOf(u"Kabir Sharma\nRoute\nGlobex Stores"_s), u"Globex Stores"_s},
        {"large print", withHeadings(u"Statement\nKabir Sharma\nAccount 1234"_s, {u"Kabir Sharma "_s}),
         u"Kabir Sharma"_s},
        {"small print", contentOf(u"Statement\nKabir Sharma\nAccount 1234"_s), std::nullopt},
        {"lowercase first line", contentOf(u"kabir sharma\nnotes for monday"_s), std::nullopt},
        {"sixth line is not looked at", contentOf(u"1\n2\n3\n4\n5\nAcme Stores"_s), std::nullopt},
        {"letter body", contentOf(u"Dear Customer,\nThank you for your order.\nPage 1 of 2"_s), std::nullopt},
        {"empty", contentOf(QString()), std::nullopt},
    };
    // Both sides go through shown(), so a missing sender is compared and printed the same way as a
    // found one.
    for (const auto &c : cases)
        EXPECT_EQ(shown(Letterhead::sender(c.content)), shown(c.sender)) << c.what;
}

// Large print is read before the text: "Payslip" there beats "Invoice" in the text. If the large
// print names no kind, as with "IndiGo", the lines of the text are tried. The seventh line is no
// longer reached.
TEST(Letterhead, KindHeadings)
{
    const struct
    {
        FileContent content;
        // The kind is returned in lower case, without what follows it: "for March 2024", "of
        // Employment" and "No. 42" fall away. Not every tail is allowed, as "Salary Slip - March"
        // and "Invoice Date 12/03" give nothing. "Rx" and "℞" both stand for a prescription.
        // "Rechnung" gives nothing here, though worldHeadings() knows the word.
        std::optional<QString> heading;
    } cases[] = {
        {contentOf(u"Rx\nParacetamol 500 mg"_s), u"prescription"_s},
        {contentOf(u"Dr. Meera Nair\n℞"_s), u"prescription"_s},
        {contentOf(u"TAX INVOICE\nKalpana Traders"_s), u"tax invoice"_s},
        {contentOf(u"Kalpana Traders\nTax Invoice No. 42"_s), u"tax invoice"_s},
        {contentOf(u"Certificate of Employment\nThis is to certify"_s), u"certificate"_s},
        {contentOf(u"Invoice Date 12/03\nReceipt"_s), u"receipt"_s},
        {contentOf(u"BESCOM\nElectricity Bill for March 2024"_s), u"electricity bill"_s},
        {contentOf(u"Salary Slip for the month of March"_s), u"salary slip"_s},
        {contentOf(u"Salary Slip - March"_s), std::nullopt},
        {contentOf(u"Statement of Account"_s), u"statement"_s},
        {contentOf(u"Cash Memo & Bill"_s), u"cash memo & bill"_s},
        {contentOf(u"Annual Monthly Consolidated Account Statement"_s), std::nullopt}, // five kind words
        {contentOf(u"Tax Payment Challan"_s), std::nullopt},                           // "payment" is no kind word
        {contentOf(u"Rechnung\nNr. 42"_s), std::nullopt},
        {contentOf(u"1\n2\n3\n4\n5\n6\nInvoice"_s), std::nullopt},
        {withHeadings(u"Acme Ltd\nInvoice\nPayslip"_s, {u"Payslip"_s}), u"payslip"_s},
        {withHeadings(u"Boarding Pass\nGate 4"_s, {u"IndiGo"_s}), u"boarding pass"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(Letterhead::kindHeading(c.content)), shown(c.heading)) << c.content.text.toStdString();
}

// The entries are in lower case with spaces in place of hyphens and apostrophes, so "Счет-фактура"
// is listed as "счет фактура". A line has to be brought into the same form before it is looked up.
TEST(Letterhead, WorldHeadingsArePlainWords)
{
    for (const QString &word : {u"rechnung"_s, u"請求書"_s, u"счет фактура"_s, u"facture d électricité"_s})
        EXPECT_TRUE(Letterhead::worldHeadings().contains(word)) << word.toStdString();
}

TEST(Letterhead, AddressesAndCompanyForms)
{
    const struct
    {
        QString line;
        // The two answers are independent, and a line may be neither, like "Meranti Home Deco".
        // Five digits at the start mark an address as a postcode, as in "81100 KOTA BARU", but the
        // digits in "(88842-H)" do not. "SON BHI" passes as a company form, while "Sonata Bakery"
        // must not pass for its first three letters.
        bool address, company;
    } cases[] = {
        {u"27, JALAN MAWAR 13,"_s, true, false},
        {u"TAMAN SRI MELATI,"_s, true, false},
        {u"KAWASAN PERINDUSTRIAN SEJATI,"_s, true, false},
        {u"LOT 12-A, JLN KENANGA 4"_s, true, false},
        {u"No. 5, Ground Floor"_s, true, false},
        {u"109, SS21/1A,"_s, true, false},
        {u"81100 KOTA BARU"_s, true, false},
        {u"MERANTI DECO SDN BHD (88842-H)"_s, false, true}, // a registration number, not a postcode
        {u"12 Baker Street"_s, true, false},
        {u"MERANTI HOME DECO SDN BHD"_s, false, true},
        {u"MERANTI HOME DECO SON BHI"_s, false, true}, // as recognition misreads it
        {u"MERANTI DECO S/B"_s, false, true},
        {u"KEDAI MERANTI ENTERPRISE"_s, false, true},
        {u"Meranti Trading"_s, false, true},
        {u"Meranti GmbH"_s, false, true},
        {u"Meranti S.A."_s, false, true},
        {u"MERANTI CO. (M) BHD."_s, false, true},
        {u"Meranti Home Deco"_s, false, false},
        {u"Sonata Bakery"_s, false, false},
    };
    // Both questions are asked of every line, so a rule widened for addresses that begins to take
    // company names fails here, and the other way round.
    for (const auto &c : cases) {
        EXPECT_EQ(Letterhead::isAddress(c.line), c.address) << c.line.toStdString();
        EXPECT_EQ(Letterhead::hasCompanyForm(c.line), c.company) << c.line.toStdString();
    }
}

TEST(Letterhead, CompanyNamesLoseTheirForms)
{
    const struct
    {
        // Endings are taken off one after another: "MERANTI CO. (M) BHD. (123456-H)" loses the
        // number, "BHD.", "(M)" and "CO." and leaves "MERANTI". "Co." goes only along with a
        // Malaysian form, so "Meranti Co. Ltd." stays whole. Misread letters are put right only
        // inside a run of initials, where "D.1.¥." becomes "D.I.Y."; "A.1" and "2.0" are kept.
        QString line, name;
    } cases[] = {
        {u"MERANTI CO. (M) BHD. (123456-H)"_s, u"MERANTI"_s},
        {u"MERANTI HOME DECO SDN BHD"_s, u"MERANTI HOME DECO"_s},
        {u"MERANTI BAKERIES (KL) SDN BHD (139386 X)"_s, u"MERANTI BAKERIES"_s},
        {u"MERANTI DECO S/B."_s, u"MERANTI DECO"_s},
        {u"99 MERANTI MART 5/8 {519537-X)"_s, u"99 MERANTI MART"_s}, // as recognition misreads it
        {u"MR. D.1.¥. (M) SDN BHD"_s, u"MR. D.I.Y."_s},              // initials' letters misread
        {u"MERANTI {SP} SON. BHD."_s, u"MERANTI"_s},                 // a misread bracket
        {u"A.1 MOTORS 2.0 SDN BHD"_s, u"A.1 MOTORS 2.0"_s},          // no run of initials
        {u"KEDAI MERANTI ENTERPRISE"_s, u"KEDAI MERANTI ENTERPRISE"_s},
        {u"Meranti Trading Ltd"_s, u"Meranti Trading Ltd"_s}, // forms of other countries stay
        {u"Meranti Co. Ltd."_s, u"Meranti Co. Ltd."_s},
        {u"SDN BHD"_s, u"SDN BHD"_s}, // nothing of its own would be left
        {u"Meranti Home Deco"_s, u"Meranti Home Deco"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::companyName(c.line).toStdString(), c.name.toStdString()) << c.line.toStdString();
}

// The first line of a till receipt is often a note, a code or a smudge, so the lines around a name
// count for more than its position. A company form, a registration number below or an address
// below each point to the name, and the form is then cut off. The closing thanks and the web
// address serve only when the letterhead gives no company.
TEST(Letterhead, SenderOfShopReceipts)
{
    const struct
    {
        const char *what;
        QString text;
        // Three results rest on a second line. "CO. (M) SDN BHD" has no name of its own and takes
        // "MERANTI BOOK" from the line above. A company below "Bill To :" is the customer and
        // gives nothing. The web address counts for "meranti" because "BE A MERANTI CARD MEMBER"
        // names it too, but not for "tillsoft", which stands nowhere else. The address is read
        // despite the spaces after its dots.
        std::optional<QString> sender;
    } cases[] = {
        {"a handwritten note above the letterhead",
         u"lim ah kow\nMERANTI HOME DECO\n27, JALAN MAWAR 13,\nTAMAN SRI MELATI,\nRECEIPT"_s, u"MERANTI HOME DECO"_s},
        {"a company form below noise", u"3180301\nye FO\nMERANTI STATIONERS SDN BHD\n(1122327-U)\nTAX INVOICE"_s,
         u"MERANTI STATIONERS"_s},
        {"the owner's company below the shop's name",
         u"CEMPAKA BOOK SHOP\nNO. 3, JALAN SETIA\nTAX INVOICE\nOwned By :\nMERANTI SUPPLY SDN BHD (1135772-K)"_s,
         u"MERANTI SUPPLY"_s},
        {"a company form with no name of its own", u"3180300\nMERANTI BOOK\nCO. (M) SDN BHD\n(Co. No. 113825-W)"_s,
         u"MERANTI BOOK"_s},
        {"the name above a registration number", u"31803053\nMERANTI KEY MAKER\n(000760274-K)\nNo 5, Jalan Kenari 2"_s,
         u"MERANTI KEY MAKER"_s},
        {"the name above the address and its tax number",
         u"MERANTI BISTRO\nLOT 4, JALAN SS21/1A\nTAMAN MELATI\nGST ID : 001661886464\nTAX INVOICE"_s,
         u"MERANTI BISTRO"_s},
        {"not the customer's company", u"TAX INVOICE\nBill To :\nCEMPAKA FRESH MARKET SDN BHD\nNO. 4, JALAN SS 15/4B"_s,
         std::nullopt},
        {"column heads passed over", u"Item Qty S-Price Amount\nMERANTI\n2 x 3.50"_s, u"MERANTI"_s},
        {"a registration number beside the name",
         u"TAX INVOICE\nMERANTI DECO SDN BHD (88842-H)\nNo. 7, Jalan Kenari 2,\n47500 Subang Jaya"_s,
         u"MERANTI DECO"_s},
        {"not a total", u"TOTAL (EX) 4.60\nCASH 5.00"_s, std::nullopt},
        {"not an address", u"KAWASAN PERINDUSTRIAN SEJATI,\n43300 SERI KEMBANGAN"_s, std::nullopt},
        {"not a greeting", u"Welcome to Meranti\nThank you"_s, std::nullopt},
        {"a trade below the name",
         u"MERANTI STOOGES\nBISTRO & CAFE\n109, SS21/1A,\nDAMANSARA UTAMA\nGST ID : 001661886464"_s,
         u"MERANTI STOOGES"_s},
        {"a smudge above the name", u"OOO\nMERANTI Palekbang\nLot 1626, Mukim Kampung Laut\nTumpat"_s,
         u"MERANTI Palekbang"_s},
        {"a note and a code above the name",
         u"fare poe\nPVOZ1EE\nPASAR MERANTI JIN SENG\n379, JALAN PERMAS SATU,\nTEL + 07-4874904"_s,
         u"PASAR MERANTI JIN SENG"_s},
        {"a misread registration number closing the name",
         u"31705509\nbi ,\nFei ,\nme\n99 MERANTI MART 5/8 {519537-X) :\n| LOT P.T, 2811, JALAN ANGSA,"_s,
         u"99 MERANTI MART"_s},
        {"the shop the receipt thanks under a garbled letterhead",
         u"Bercy Peer Pog Hany\nTel03-62584088\nTOTAL 12.00\nThank You For Shopping\n| At Meranti\nAll Amounts Are in RM"_s,
         u"Meranti"_s},
        {"the letterhead's company wins over the thanks",
         u"MERANTI HEALTH SDN BHD\n(1101083-T)\nTOTAL 2.56\nThank you for shopping at Cempaka Mall"_s,
         u"MERANTI HEALTH"_s},
        {"thanks for shopping that names nothing", u"Bercy Peer Pog Hany\nThank you for shopping\n7.50"_s,
         u"Bercy Peer Pog Hany"_s},
        {"the shop's web address it also names",
         u"3180300\nCO. (M) SDN BHD\n(Co. No. 113825-W)\nTOTAL 9.65\nBE A MERANTI CARD MEMBER\nwww. meranti. com. my"_s,
         u"MERANTI"_s},
        {"not the till maker's web address", u"3180300\nCO. (M) SDN BHD\nTOTAL 9.65\nWww. tillsoft .com.my"_s,
         std::nullopt},
    };
    // contentOf() sets no sender here and no code is added, so the result comes from the lines of
    // the text.
    for (const auto &c : cases)
        EXPECT_EQ(shown(Letterhead::sender(contentOf(c.text))), shown(c.sender)) << c.what;
}

// European shop receipts: greetings, opening hours, slogans and column heads around the name never name the shop;
// a logo text recognition could not read leaves the card slip's merchant line, then the shop's own address.
TEST(Letterhead, SenderOfEuropeanShopReceipts)
{
    const struct
    {
        const char *what;
        QString text;
        // With the logo unread, the merchant is the line between the card heading and the amount
        // on the slip. An e-mail address gives its domain: "cave-dubreuil" takes the spelling
        // "CAVE DUBREUIL" if the paper prints it, and otherwise becomes "Cave Dubreuil". A web
        // address needs a tax number such as the KvK line beside it, because it may be that of the
        // till's maker. A company on the tax line or just above it counts too, and keeps its legal
        // form.
        std::optional<QString> sender;
    } cases[] = {
        {"not a greeting", u"Herzlich willkommen!\nFrischemarkt Kaltenbach\nBahnhofstr. 12\n79098 Freiburg"_s,
         u"Frischemarkt Kaltenbach"_s},
        {"not a slogan", u"Le goût du terroir\nCAVE DUBREUIL\nCaviste depuis 1987\n12 place du Marché"_s,
         u"CAVE DUBREUIL"_s},
        {"not the opening hours", u"Ouvert 7j/7 de 7h à 20h\nMo-Fr 6:00-18:30\nOpen daily 9am - 6pm"_s, std::nullopt},
        {"not the column heads", u"Désignation Qté Prix\nArtikel Menge Preis\nArtigo Qtd Valor"_s, std::nullopt},
        {"the card slip's merchant under an unread logo",
         u"a: : heats\n7 rue de la République\n13001 Marseille\nTotal TTC 32,97 €\nCARTE BANCAIRE\n"
         u"BOULANGERIE LEMAIRE\nMONTANT EUR 32,97"_s,
         u"BOULANGERIE LEMAIRE"_s},
        {"the shop's e-mail address, spelled as the paper prints it",
         u"= P ET\nMarktstraat 23\nTotaal € 9,74\nBTW 9% 0,80\n06-03-2025 19:51\nCAVE DUBREUIL\n"
         u"contact@cave-dubreuil.fr"_s,
         u"CAVE DUBREUIL"_s},
        {"the shop's e-mail address alone", u"= P ET\nMarktstraat 23\nTotaal € 9,74\ncontact@cave-dubreuil.fr"_s,
         u"Cave Dubreuil"_s},
        {"the shop's web address beside its tax number",
         u"= P ET\nMarktstraat 23\nTotaal € 9,74\nKvK 08123456\nwww. bloemenhuis-kuipers.nl"_s,
         u"Bloemenhuis Kuipers"_s},
        {"the company its footer's tax line signs with",
         u"= P ET\nMarktplatz 3\nSumme EUR 12,40\nHofmeister Backwaren GmbH · USt-IdNr. DE 281 443 907"_s,
         u"Hofmeister Backwaren GmbH"_s},
        {"the company above the tax line",
         u"= P ET\nMarktplatz 3\nSumme EUR 12,40\nÉditions Carnelle SAS\nSIRET 512 884 301 00024"_s,
         u"Éditions Carnelle SAS"_s},
        {"not a tax line without a company", u"= P ET\nMarktplatz 3\nSumme EUR 12,40\nUSt-IdNr. DE 281 443 907"_s,
         std::nullopt},
        {"not a web address without the shop's tax number", u"= P ET\nMarktstraat 23\nwww.kassensystem.de"_s,
         std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(Letterhead::sender(contentOf(c.text))), shown(c.sender)) << c.what;
}

TEST(Letterhead, TillLines)
{
    // A total without its sum may be a title's word ("Total Rewards Statement").
    const struct
    {
        QString line;
        // A total counts when a sum follows, even with "(EX) -" in between. Column heads need
        // company: "Description Amount" is a till line, but "Meranti Price Watch", with only
        // "Price" among its words, can still be a name.
        bool till;
    } cases[] = {
        {u"Total 75.00"_s, true},        {u"TOTAL (EX) - 4.60"_s, true},        {u"Description Amount"_s, true},
        {u"ITEM QTY DISC (RM)"_s, true}, {u"Total Rewards Statement"_s, false}, {u"Meranti Price Watch"_s, false},
        {u"MERANTI HOME DECO"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::isTillLine(c.line), c.till) << c.line.toStdString();
}

// Lines a hostile file could hold: each shop rule reads them in one pass, so these end at once, not after hours.
TEST(Letterhead, ShopRulesReadLongLinesInOnePass)
{
    // Long runs of one character are the costly input for a pattern that tries again from each
    // position: 200,000 characters would take about 200,000 × 200,000 / 2, or 20 billion steps,
    // against 200,000 in a single pass. The runs are spaces between two characters, letters
    // without a break, and dashes below a card payment heading.
    const QStringList lines{
        u"1"_s + QString(200'000, u' ') + u"x"_s,
        QString(200'000, u'a'),
        u"Kartenzahlung\n"_s + QString(200'000, u'-'),
    };
    // The added lines give a total, a tax number label and the start of a web address, so that the
    // rules for the foot of a receipt have something to read as well. None of it names a shop, so
    // the result must be empty. The test sets no time limit; a rule that rescans the line shows
    // only as a run that hardly ends.
    for (const QString &line : lines)
        EXPECT_EQ(shown(Letterhead::sender(contentOf(line + u"\nSumme 1,00 €\nKvK 1\nwww.x"_s))), shown(std::nullopt));
}
