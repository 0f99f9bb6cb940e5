// Tests of e-invoices: fields read from CII and UBL texts, and XML files found among a PDF's attachments.
#include "Reading/Pictures/AttachedPdf.h"
#include "Reading/Pictures/EInvoice.h"
#include "Reading/Pictures/SampleCodes.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;

namespace {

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

PrintedCode invoice(std::optional<QString> payee, std::optional<double> amount, std::optional<QString> currency,
                    std::optional<QString> reference, std::optional<QString> date)
{
    return printedCode(PrintedCode::Kind::eInvoice, std::move(payee), amount, std::move(currency), std::move(reference),
                       std::move(date));
}

const PrintedCode crossIndustryCode =
    invoice(u"Müller & Söhne GmbH"_s, 1234.56, u"EUR"_s, u"RE-2024-0815"_s, u"2024-03-15"_s);

QString edited(QString text, const QString &from, const QString &to)
{
    return text.replace(from, to);
}

using XmlCase = CodeCase<QString>;

class EInvoiceText : public testing::TestWithParam<XmlCase>
{
};

TEST_P(EInvoiceText, givesItsFields)
{
    EXPECT_EQ(Codes::eInvoice(GetParam().input), GetParam().expected);
}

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
        XmlCase{"someOtherXml", u"<svg xmlns=\"http://www.w3.org/2000/svg\"/>"_s, std::nullopt}),
    caseName);

TEST(EInvoiceText, staysQuickOnManyUnfinishedElements)
{
    // Each opening without its field would make a naive "A.*?B" search start over after every A.
    const QString hostile =
        u"<rsm:CrossIndustryInvoice>"_s + u"<ram:SellerTradeParty><ram:ExchangedDocument>"_s.repeated(60000);
    EXPECT_EQ(Codes::eInvoice(hostile), invoice({}, {}, {}, {}, {}));
}

// Shapes a pattern over the whole text would retry from every start, each attempt running to the end: a megabyte of
// any of them took minutes. The walk over the tags reads each once, and still finds the field that follows.
TEST(EInvoiceText, readsHostileShapesInOnePass)
{
    struct Case
    {
        QString repeated;
        QString after;
        PrintedCode expected;
    };
    const QList<Case> cases{
        {u"<ram:GrandTotalAmount "_s, u"><ram:GrandTotalAmount>7.50</"_s, invoice({}, 7.5, {}, {}, {})},
        {u"GrandTotalAmount currencyID=\"E"_s, u""_s, invoice({}, {}, {}, {}, {})},
        {u"<ram:Name>"_s, u"<ram:Name>Acme</"_s, invoice({}, {}, {}, {}, {})},
        {u"<ram:SellerTradeParty><ram:"_s, u"><ram:Name>Acme</"_s, invoice(u"Acme"_s, {}, {}, {}, {})},
        {u"<abcdefghij"_s, u""_s, invoice({}, {}, {}, {}, {})},
    };
    for (const Case &c : cases) {
        const QString hostile =
            u"<rsm:CrossIndustryInvoice>"_s + c.repeated.repeated(1'000'000 / c.repeated.size()) + c.after;
        EXPECT_EQ(Codes::eInvoice(hostile), c.expected) << c.repeated.toStdString();
    }
}

AttachedFile xmlFile(const QByteArray &name, const QString &xml = crossIndustry)
{
    return {name, xml.toUtf8()};
}

std::optional<PrintedCode> fromPdf(const NameNode &tree)
{
    return Codes::eInvoiceOfPdf(attachedPdf({{}, tree}));
}

// A tree of `depth` levels below the root, the file in the deepest node.
NameNode nested(int depth, const AttachedFile &file)
{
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
    const QByteArray largest = crossIndustry.toUtf8() + QByteArray(4'999'999 - crossIndustry.toUtf8().size(), ' ');
    const AttachedFile small = xmlFile("small.xml", businessLanguage);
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
    EXPECT_EQ(Codes::eInvoiceOfPdf("not a PDF at all"), std::nullopt);
    EXPECT_EQ(Codes::eInvoiceOfPdf(attachedPdf({"BT /F1 12 Tf 72 720 Td (Hello) Tj ET", std::nullopt})), std::nullopt);

    const TempFolder folder;
    EXPECT_EQ(Codes::eInvoice(FileUrl::fromPath(folder.filePath(u"missing.pdf"_s))), std::nullopt);
    const QString path = folder.write(u"invoice.pdf"_s, attachedPdf({{}, NameNode{{xmlFile("factur-x.xml")}, {}}}));
    EXPECT_EQ(Codes::eInvoice(FileUrl::fromPath(path)), crossIndustryCode);
}

} // namespace
