// Tests of e-invoices: fields read from CII and UBL texts, agreement with the page, and XML files found among a PDF's
// attachments.
#include "Reading/Pictures/AttachedPdf.h"
#include "Reading/Pictures/EInvoice.h"
#include "Reading/Pictures/SampleCodes.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;

namespace {

// Several details are deliberate tests of the reader: blanks around the invoice number must be
// trimmed, &amp; must be decoded, and the guideline's ID comes before the document's own ID but
// must not be taken as the reference. The date 20240315 is expected as 2024-03-15. Cases change
// this text by exact matching, so a new spelling or spacing here can leave their edits without
// effect.
const QString crossIndustry = uR"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
    xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
    xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100">
  <rsm:ExchangedDocumentContext>
    <ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID>
    </ram:GuidelineSpecifiedDocumentContextParameter>
  </rsm:ExchangedDocumentContext>
  <rsm:ExchangedDocument>
    <ram:ID> RE-2024-0815 </ram:ID>
    <ram:TypeCode>380</ram:TypeCode>
    <ram:IssueDateTime><udt:DateTimeString format="102">20240315</udt:DateTimeString></ram:IssueDateTime>
  </rsm:ExchangedDocument>
  <rsm:SupplyChainTradeTransaction>
    <ram:ApplicableHeaderTradeAgreement>
      <ram:SellerTradeParty>
        <ram:Name>Müller &amp; Söhne GmbH</ram:Name>
      </ram:SellerTradeParty>
    </ram:ApplicableHeaderTradeAgreement>
    <ram:ApplicableHeaderTradeSettlement>
      <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
      <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
        <ram:GrandTotalAmount>1234.56</ram:GrandTotalAmount>
      </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
    </ram:ApplicableHeaderTradeSettlement>
  </rsm:SupplyChainTradeTransaction>
</rsm:CrossIndustryInvoice>
)"_s;

// This sample has just the registered name and the payable amount, so that cases can add a trading
// name or a total with tax and show which of the two is preferred.
const QString businessLanguage = uR"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>
  <cbc:ID>UBL-77</cbc:ID>
  <cbc:IssueDate>2024-04-02</cbc:IssueDate>
  <cbc:DocumentCurrencyCode>SEK</cbc:DocumentCurrencyCode>
  <cac:AccountingSupplierParty><cac:Party>
    <cac:PartyLegalEntity><cbc:RegistrationName>Nordic Paper AB</cbc:RegistrationName></cac:PartyLegalEntity>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:LegalMonetaryTotal><cbc:PayableAmount currencyID="SEK">990.00</cbc:PayableAmount></cac:LegalMonetaryTotal>
</Invoice>
)"_s;

// An empty argument means that the invoice does not state that field. This differs from nullopt in
// place of the whole code, which means that the text is no invoice.
PrintedCode invoice(std::optional<QString> payee, std::optional<double> amount, std::optional<QString> currency,
                    std::optional<QString> reference, std::optional<QString> date)
{
    return printedCode(PrintedCode::Kind::eInvoice, std::move(payee), amount, std::move(currency), std::move(reference),
                       std::move(date));
}

const PrintedCode crossIndustryCode =
    invoice(u"Müller & Söhne GmbH"_s, 1234.56, u"EUR"_s, u"RE-2024-0815"_s, u"2024-03-15"_s);

// The text is taken by value because replace changes it in place. Every occurrence is replaced,
// and when there is none the text comes back unchanged without any warning.
QString edited(QString text, const QString &from, const QString &to)
{
    return text.replace(from, to);
}

using XmlCase = CodeCase<QString>;

// Plain tests below use the same suite name. gtest keeps them apart because the cases of this
// fixture run under the prefix of their instantiation, as Texts/EInvoiceText.
class EInvoiceText : public testing::TestWithParam<XmlCase>
{
};

TEST_P(EInvoiceText, givesItsFields)
{
    EXPECT_EQ(Codes::eInvoice(GetParam().input), GetParam().expected);
}

// Each case edits one sample and expects just the touched fields to differ. "1.234,56" is no plain
// decimal number, so the amount is left out, while CHF comes from the attribute because the
// currency element is gone. Type code 381 turns 1234.56 into -1234.56, and a total already
// negative stays so. In UBL the trading name goes before the registered name, and the 1240 with
// tax before the payable 990. Escapes are decoded once, so "&amp;lt;" ends as "&lt;". An empty
// root is still an invoice, with no fields.
INSTANTIATE_TEST_SUITE_P(
    Texts, EInvoiceText,
    testing::Values(
        XmlCase{"crossIndustry", crossIndustry, crossIndustryCode},
        XmlCase{"businessLanguage", businessLanguage,
                invoice(u"Nordic Paper AB"_s, 990, u"SEK"_s, u"UBL-77"_s, u"2024-04-02"_s)},
        XmlCase{"decimalCommaAndCurrencyAttribute",
                edited(edited(crossIndustry, u"<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>"_s, {}),
                       u"<ram:GrandTotalAmount>1234.56"_s, u"<ram:GrandTotalAmount currencyID=\"CHF\">1.234,56"_s),
                invoice(u"Müller & Söhne GmbH"_s, {}, u"CHF"_s, u"RE-2024-0815"_s, u"2024-03-15"_s)},
        XmlCase{"doublyEscaped", edited(crossIndustry, u"&amp; Söhne"_s, u"&amp;lt;Söhne&amp;gt;"_s),
                invoice(u"Müller &lt;Söhne&gt; GmbH"_s, 1234.56, u"EUR"_s, u"RE-2024-0815"_s, u"2024-03-15"_s)},
        XmlCase{
            "bothMarkersReadAsCrossIndustry",
            edited(crossIndustry, u"<ram:TypeCode>"_s, u"<!-- urn:oasis:names:specification:ubl --><ram:TypeCode>"_s),
            crossIndustryCode},
        XmlCase{"firstIdAnywhere",
                edited(businessLanguage, u"<cbc:CustomizationID>"_s, u"<cbc:ID>FIRST</cbc:ID><cbc:CustomizationID>"_s),
                invoice(u"Nordic Paper AB"_s, 990, u"SEK"_s, u"FIRST"_s, u"2024-04-02"_s)},
        XmlCase{"recognisedButEmpty", u"<CrossIndustryInvoice/>"_s, invoice({}, {}, {}, {}, {})},
        XmlCase{"noNameAfterSeller", edited(crossIndustry, u"<ram:Name>Müller &amp; Söhne GmbH</ram:Name>"_s, {}),
                invoice({}, 1234.56, u"EUR"_s, u"RE-2024-0815"_s, u"2024-03-15"_s)},
        XmlCase{"someOtherXml", u"<svg xmlns=\"http://www.w3.org/2000/svg\"/>"_s, std::nullopt},
        XmlCase{"ublMarkerInsideOtherXml",
                u"<notes><!-- urn:oasis:names:specification:ubl --><cbc:ID>7</cbc:ID></notes>"_s, std::nullopt},
        XmlCase{"creditNoteTypeCode", edited(crossIndustry, u">380<"_s, u">381<"_s),
                invoice(u"Müller & Söhne GmbH"_s, -1234.56, u"EUR"_s, u"RE-2024-0815"_s, u"2024-03-15"_s)},
        XmlCase{"negativeGrandTotal", edited(crossIndustry, u">1234.56<"_s, u">-1234.56<"_s),
                invoice(u"Müller & Söhne GmbH"_s, -1234.56, u"EUR"_s, u"RE-2024-0815"_s, u"2024-03-15"_s)},
        XmlCase{"ublCreditNote",
                edited(edited(businessLanguage, u"Invoice"_s, u"CreditNote"_s), u"<cbc:IssueDate>"_s,
                       u"<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode><cbc:IssueDate>"_s),
                invoice(u"Nordic Paper AB"_s, -990, u"SEK"_s, u"UBL-77"_s, u"2024-04-02"_s)},
        XmlCase{
            "ublTradingNameAndGrandTotal",
            edited(edited(businessLanguage, u"<cac:PartyLegalEntity>"_s,
                          u"<cac:PartyName><cbc:Name>Nordpapper</cbc:Name></cac:PartyName><cac:PartyLegalEntity>"_s),
                   u"<cbc:PayableAmount"_s,
                   u"<cbc:TaxInclusiveAmount currencyID=\"SEK\">1240.00</cbc:TaxInclusiveAmount><cbc:PayableAmount"_s),
            invoice(u"Nordpapper"_s, 1240, u"SEK"_s, u"UBL-77"_s, u"2024-04-02"_s)},
        XmlCase{"ublPrefixedRoot",
                edited(edited(businessLanguage, u"<Invoice xmlns="_s, u"<ubl:Invoice xmlns:ubl="_s), u"</Invoice>"_s,
                       u"</ubl:Invoice>"_s),
                invoice(u"Nordic Paper AB"_s, 990, u"SEK"_s, u"UBL-77"_s, u"2024-04-02"_s)},
        // ZUGFeRD 1 names its parts differently and prints the seller's name after its address.
        XmlCase{"zugferdOne", uR"(<rsm:CrossIndustryDocument xmlns:rsm="urn:ferd:CrossIndustryDocument:invoice:1p0"
                    xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:12"
                    xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:15">
                  <rsm:HeaderExchangedDocument><ram:ID>471102</ram:ID><ram:TypeCode>380</ram:TypeCode>
                    <ram:IssueDateTime><udt:DateTimeString format="102">20130305</udt:DateTimeString></ram:IssueDateTime>
                  </rsm:HeaderExchangedDocument>
                  <rsm:SpecifiedSupplyChainTradeTransaction>
                    <ram:IncludedSupplyChainTradeLineItem><ram:SpecifiedTradeProduct><ram:Name>Trennblätter A4</ram:Name>
                    </ram:SpecifiedTradeProduct></ram:IncludedSupplyChainTradeLineItem>
                    <ram:ApplicableSupplyChainTradeAgreement><ram:SellerTradeParty><ram:GlobalID>4000001123452</ram:GlobalID>
                      <ram:Name>Lieferant GmbH</ram:Name></ram:SellerTradeParty></ram:ApplicableSupplyChainTradeAgreement>
                    <ram:ApplicableSupplyChainTradeSettlement><ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
                      <ram:SpecifiedTradeSettlementMonetarySummation>
                        <ram:GrandTotalAmount currencyID="EUR">529.87</ram:GrandTotalAmount>
                      </ram:SpecifiedTradeSettlementMonetarySummation></ram:ApplicableSupplyChainTradeSettlement>
                  </rsm:SpecifiedSupplyChainTradeTransaction>
                </rsm:CrossIndustryDocument>)"_s,
                invoice(u"Lieferant GmbH"_s, 529.87, u"EUR"_s, u"471102"_s, u"2013-03-05"_s)},
        XmlCase{
            "lineItemNamesAreNotTheSeller",
            edited(crossIndustry, u"<ram:ApplicableHeaderTradeAgreement>"_s,
                   u"<ram:IncludedSupplyChainTradeLineItem><ram:SpecifiedTradeProduct><ram:Name>Schrauben</ram:Name>"
                   u"</ram:SpecifiedTradeProduct></ram:IncludedSupplyChainTradeLineItem>"
                   u"<ram:ApplicableHeaderTradeAgreement>"_s),
            crossIndustryCode},
        XmlCase{"brokenOffKeepsWhatCameBefore",
                crossIndustry.left(crossIndustry.indexOf(u"<ram:InvoiceCurrencyCode>"_s)),
                invoice(u"Müller & Söhne GmbH"_s, {}, {}, u"RE-2024-0815"_s, u"2024-03-15"_s)}),
    caseName);

// The attachment is outside input: a declared document type could expand entities or point outside the file.
TEST(EInvoiceText, readsNothingFromADocumentThatDeclaresItsType)
{
    // The first declaration names an outside file as the seller; the second builds one entity out
    // of ten uses of another, the pattern by which a small text grows huge.
    const QStringList declarations{
        u"<!DOCTYPE rsm:CrossIndustryInvoice [<!ENTITY seller SYSTEM \"file:///etc/passwd\">]>"_s,
        u"<!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"_s,
    };
    for (const QString &declaration : declarations) {
        // The declaration goes between the XML line and the root element, the place where XML
        // allows it.
        const QString xml =
            edited(crossIndustry, u"<rsm:CrossIndustryInvoice"_s, declaration + u"<rsm:CrossIndustryInvoice"_s);
        // The seller's name becomes references to the declared entities. The whole text must be
        // refused, not merely the name, although number, date and total are all still readable.
        EXPECT_EQ(Codes::eInvoice(edited(xml, u"Müller &amp; Söhne GmbH"_s, u"&seller;&b;"_s)), std::nullopt);
    }
}

TEST(EInvoiceText, agreesWithThePageThatPrintsItsSellerOrTotal)
{
    // The code states both seller and total, and one match is enough: the capitals case prints no
    // total, and the totals stand on pages that do not name the seller.
    const PrintedCode stated = crossIndustryCode;
    PrintedCode credit = stated;
    credit.amount = -1234.56;
    // With neither seller nor amount there is nothing that could contradict the page, so this one
    // agrees with any text.
    const PrintedCode silent = invoice({}, {}, u"EUR"_s, u"RE-1"_s, {});
    // Names are compared without regard to case or repeated blanks. The total 1234.56 is found as
    // "1.234,56", "1 234,56" or "1,234.56", and a credit note's -1234.56 is found without its
    // minus sign. It must stand alone as a number: "1234,567" contains the digits of 1234,56 but
    // goes on with a 7, so it does not count.
    const struct
    {
        const char *name;
        PrintedCode invoice;
        QString page;
        bool agrees;
    } cases[] = {
        {"sellerInCapitals", stated, u"MÜLLER  &  SÖHNE GMBH\nRechnung"_s, true},
        {"totalWithDecimalComma", stated, u"Acme\nGesamtbetrag 1.234,56 €"_s, true},
        {"totalWithSpacedGroups", stated, u"Total TTC 1 234,56 €"_s, true},
        {"totalWithPoint", stated, u"Total due €1,234.56"_s, true},
        {"creditNoteByItsAmount", credit, u"GUTSCHRIFT\nBetrag 1.234,56 €"_s, true},
        {"otherSellerAndTotal", stated, u"Schreinerei Kappler\nGesamtbetrag 304,75 €"_s, false},
        {"totalOnlyInsideALongerNumber", stated, u"IBAN DE12 1234,567 Summe 12,00"_s, false},
        {"nothingToCompare", silent, u"Anything at all"_s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Codes::agreesWithPage(c.invoice, c.page), c.agrees) << c.name;
}

TEST(EInvoiceText, staysQuickOnManyUnfinishedElements)
{
    // Each opening without its field would make a naive "A.*?B" search start over after every A.
    const QString hostile =
        u"<rsm:CrossIndustryInvoice>"_s + u"<ram:SellerTradeParty><ram:ExchangedDocument>"_s.repeated(60000);
    // The text is 2.7 million characters long and recognised by its root, so the result is an
    // invoice without fields and not nullopt. The test compares just the result; a slow search
    // would show in how long it runs.
    EXPECT_EQ(Codes::eInvoice(hostile), invoice({}, {}, {}, {}, {}));
}

// Shapes a pattern over the whole text would retry from every start, each attempt running to the end: a megabyte of
// any of them took minutes. The parser reads each once and keeps what came before the first broken tag.
TEST(EInvoiceText, readsHostileShapesInOnePass)
{
    // The input is the root tag, then one piece repeated up to about a million characters, then an
    // ending that could tempt a search into finding a field.
    struct Case
    {
        QString repeated;
        QString after;
        PrintedCode expected;
    };
    // In the first case a second "<" breaks the first amount tag, so the 7.50 at the end must not
    // be reported. The last case is the counterpart: its elements are all closed, so the seller
    // must be found even after a million characters of other content.
    const QList<Case> cases{
        {u"<ram:GrandTotalAmount "_s, u"><ram:GrandTotalAmount>7.50</"_s, invoice({}, {}, {}, {}, {})},
        {u"GrandTotalAmount currencyID=\"E"_s, u""_s, invoice({}, {}, {}, {}, {})},
        {u"<ram:Name>"_s, u"<ram:Name>Acme</"_s, invoice({}, {}, {}, {}, {})},
        {u"<ram:SellerTradeParty><ram:"_s, u"><ram:Name>Acme</"_s, invoice({}, {}, {}, {}, {})},
        {u"<abcdefghij"_s, u""_s, invoice({}, {}, {}, {}, {})},
        {u"<a>x</a>"_s, u"<ram:SellerTradeParty><ram:Name>Acme</ram:Name></ram:SellerTradeParty>"_s,
         invoice(u"Acme"_s, {}, {}, {}, {})},
    };
    for (const Case &c : cases) {
        // Dividing by the piece's length keeps the inputs about equally long: "<a>x</a>" has 8
        // characters and is repeated 125,000 times.
        const QString hostile =
            u"<rsm:CrossIndustryInvoice>"_s + c.repeated.repeated(1'000'000 / c.repeated.size()) + c.after;
        EXPECT_EQ(Codes::eInvoice(hostile), c.expected) << c.repeated.toStdString();
    }
}

// The text becomes UTF-8 bytes because that is the form in which a PDF holds an attachment.
// Without a second argument the file is the CII sample.
AttachedFile xmlFile(const QByteArray &name, const QString &xml = crossIndustry)
{
    return {name, xml.toUtf8()};
}

// Writes a PDF with an empty page and the given tree of attachments, then reads it back from its
// bytes, so that finding, decoding and parsing are tested together.
std::optional<PrintedCode> fromPdf(const NameNode &tree)
{
    return Codes::eInvoiceOfPdf(attachedPdf({{}, tree}));
}

// A tree of `depth` levels below the root, the file in the deepest node.
NameNode nested(int depth, const AttachedFile &file)
{
    // The file's node is made first and each turn of the loop wraps it in one more parent without
    // files. Depth 0 leaves the file in the root, and depth 2 puts it two nodes below.
    NameNode node{{file}, {}};
    for (int level = 0; level < depth; ++level)
        node = NameNode{{}, {node}};
    return node;
}

using PdfCase = CodeCase<NameNode>;

class EInvoiceAttachment : public testing::TestWithParam<PdfCase>
{
};

TEST_P(EInvoiceAttachment, isFoundInTheNameTree)
{
    EXPECT_EQ(fromPdf(GetParam().input), GetParam().expected);
}

// The search goes on past a file that yields nothing, be it other XML or bytes that are not UTF-8.
// A node's own files come before those of its kids, which is why root.xml wins over kid.xml. The
// name must end in .xml, in any case, so "invoice.xml.pdf" is not tried. Five levels below the
// root are searched and a sixth is not. A tree that leads back into itself must end without a
// result.
INSTANTIATE_TEST_SUITE_P(
    Trees, EInvoiceAttachment,
    testing::Values(
        PdfCase{"facturX", {{xmlFile("factur-x.xml")}, {}}, crossIndustryCode},
        PdfCase{"capitalSuffix", {{xmlFile("INVOICE.XML")}, {}}, crossIndustryCode},
        PdfCase{"nameUnderF", {{{"zugferd-invoice.xml", crossIndustry.toUtf8(), false, "/F"}}, {}}, crossIndustryCode},
        PdfCase{"deflated", {{{"factur-x.xml", crossIndustry.toUtf8(), true}}, {}}, crossIndustryCode},
        PdfCase{"xmlThenPdfSuffix", {{xmlFile("invoice.xml.pdf")}, {}}, std::nullopt},
        PdfCase{"firstXmlNoInvoice",
                {{xmlFile("notes.xml", u"<notes/>"_s), xmlFile("b.xml", businessLanguage)}, {}},
                invoice(u"Nordic Paper AB"_s, 990, u"SEK"_s, u"UBL-77"_s, u"2024-04-02"_s)},
        PdfCase{
            "notUtf8Skipped", {{{"a.xml", "\xFF\xFE<CrossIndustryInvoice>"}, xmlFile("b.xml")}, {}}, crossIndustryCode},
        PdfCase{"ownFilesBeforeKids",
                {{xmlFile("root.xml", businessLanguage)}, {NameNode{{xmlFile("kid.xml")}, {}}}},
                invoice(u"Nordic Paper AB"_s, 990, u"SEK"_s, u"UBL-77"_s, u"2024-04-02"_s)},
        PdfCase{"fiveLevelsDown", nested(5, xmlFile("deep.xml")), crossIndustryCode},
        PdfCase{"sixLevelsDown", nested(6, xmlFile("deeper.xml")), std::nullopt},
        PdfCase{"kidLoopsBack", {{}, {}, true}, std::nullopt}),
    caseName);

// Built when run, not when the tests are listed: the files are large.
TEST(EInvoiceAttachment, isReadUpTo4999999DecodedBytes)
{
    // Blanks fill the sample up to exactly 4,999,999 bytes. XML allows white space after the root
    // element, so the fields stay the same. The size is taken from the UTF-8 form because ü and ö
    // need two bytes each there.
    const QByteArray largest = crossIndustry.toUtf8() + QByteArray(4'999'999 - crossIndustry.toUtf8().size(), ' ');
    const AttachedFile small = xmlFile("small.xml", businessLanguage);
    // The limit counts bytes after inflating, so the compressed file of the same content passes as
    // well. One blank more skips the file but not the search, which goes on to small.xml. The last
    // file is short inside the PDF but would inflate to 64,999,999 bytes, and no invoice is
    // expected from it.
    const struct
    {
        const char *name;
        QList<AttachedFile> files;
        std::optional<PrintedCode> expected;
    } cases[] = {
        {"largest", {{"big.xml", largest}}, crossIndustryCode},
        {"largestDeflated", {{"big.xml", largest, true}}, crossIndustryCode},
        {"oneByteMoreSkipped",
         {{"big.xml", largest + ' '}, small},
         invoice(u"Nordic Paper AB"_s, 990, u"SEK"_s, u"UBL-77"_s, u"2024-04-02"_s)},
        {"inflatesFarBeyond", {{"bomb.xml", largest + QByteArray(60'000'000, ' '), true}}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fromPdf({c.files, {}}), c.expected) << c.name;
}

TEST(EInvoiceAttachment, nothingFromFilesThatHoldNone)
{
    // Bytes that are no PDF give an empty result, just like a PDF without attachments, so callers
    // need no separate check for either.
    EXPECT_EQ(Codes::eInvoiceOfPdf("not a PDF at all"), std::nullopt);
    // The page has text but nullopt stands in place of the tree, so this PDF has no attachments to
    // search.
    EXPECT_EQ(Codes::eInvoiceOfPdf(attachedPdf({"BT /F1 12 Tf 72 720 Td (Hello) Tj ET", std::nullopt})), std::nullopt);

    const TempFolder folder;
    // This overload takes a file's location where the one above takes XML text. A file that does
    // not exist counts as one without an invoice.
    EXPECT_EQ(Codes::eInvoice(FileUrl::fromPath(folder.filePath(u"missing.pdf"_s))), std::nullopt);
    const QString path = folder.write(u"invoice.pdf"_s, attachedPdf({{}, NameNode{{xmlFile("factur-x.xml")}, {}}}));
    // The same folder now holds a real file, which shows that the empty result before came from
    // the missing file and not from the way the location was made.
    EXPECT_EQ(Codes::eInvoice(FileUrl::fromPath(path)), crossIndustryCode);
}

} // namespace
