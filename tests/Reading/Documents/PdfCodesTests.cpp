// Tests of the printed codes and e-invoices a PDF's reading keeps: the first page's codes when its words ask for
// them, and an attached e-invoice after them.
#include "Platform/PdfWords.h"
#include "Reading/Documents/PdfReading.h"
#include "Reading/Pictures/AttachedPdf.h"
#include "Reading/Pictures/SampleCodes.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;

namespace {

// The number RE-9 and the total 99.00 must agree with eInvoiceCode(), which the tests compare
// against.
const QByteArray crossIndustry = "<rsm:CrossIndustryInvoice><rsm:ExchangedDocument><ram:ID>RE-9</ram:ID>"
                                 "</rsm:ExchangedDocument><ram:GrandTotalAmount>99.00</ram:GrandTotalAmount>"
                                 "</rsm:CrossIndustryInvoice>";

// A QR code drawn as filled squares of 3 points, its top left at (72, 600).
QByteArray qrOperators(const QByteArray &payload)
{
    // A size of 0 by 0 asks for the smallest matrix, one cell for each module, with a quiet border
    // of 4 modules on each side that readers need to find the code.
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(payload.toStdString(), 0, 0);
    QByteArray operators = "0 g\n";
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            // PDF heights grow upwards while matrix rows run down, hence 600 - 3 * y. Each `re`
            // only adds a square to the path; the single `f` at the end paints them all.
            if (bits.get(x, y))
                operators += QByteArray::number(72 + 3 * x) + ' ' + QByteArray::number(600 - 3 * y) + " 3 3 re\n";
        }
    }
    return operators + "f\n";
}

// A QR code as an inline grey image, its top left at (72, 600), each module `module` points wide.
QByteArray qrImageOperators(const QByteArray &payload, double module)
{
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(payload.toStdString(), 0, 0);
    // One byte for each module, 0 for black and 255 for white, row by row from the top, as PDF
    // images are stored. At 8 bits a sample no row needs padding.
    QByteArray samples;
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x)
            samples += bits.get(x, y) ? '\x00' : '\xFF';
    }
    const QByteArray side = QByteArray::number(module * bits.width());
    // An image fills the unit square, so `cm` scales it to its side and moves its lower left
    // corner. A matrix 41 cells wide at 3 points has a side of 123, so its lower edge goes to 600
    // - 123 = 477 and its top to 600.
    return "q " + side + " 0 0 " + side + " 72 " + QByteArray::number(600 - module * bits.width()) + " cm\nBI /W " +
           QByteArray::number(bits.width()) + " /H " + QByteArray::number(bits.height()) + " /CS /G /BPC 8 ID\n" +
           samples + "\nEI Q\n";
}

// A letterhead's logo: a grey ramp of 16 by 16 samples, 60 points wide.
QByteArray logoOperators()
{
    QByteArray samples;
    // Each byte is one more than the last, so the letters "EI", which would end the inline image
    // early, can't occur among the samples.
    for (int k = 0; k < 256; ++k)
        samples += char(k);
    return "q 60 0 0 60 480 700 cm\nBI /W 16 /H 16 /CS /G /BPC 8 ID\n" + samples + "\nEI Q\n";
}

// Table rules: `count` thin filled bars.
QByteArray ruleOperators(int count)
{
    // Each bar has its own `f`, 20 points below the one before, so `count` is also the number of
    // fills on the page.
    QByteArray operators;
    for (int k = 0; k < count; ++k)
        operators += "72 " + QByteArray::number(500 - 20 * k) + " 450 0.5 re f\n";
    return operators;
}

QByteArray textOperators(const QByteArray &line)
{
    // The line goes into a PDF string as it stands, so it must not hold a backslash or an
    // unmatched bracket.
    return "BT /F1 12 Tf 72 720 Td (" + line + ") Tj ET\n";
}

// One page that draws `contents` with an image XObject /Im1 and a form XObject /Fm1, which draws `form` with the
// page's resources; `annotation` is the page's one annotation, if any.
QByteArray pageWithXObjects(const QByteArray &contents, const QByteArray &form, const QByteArray &annotation = {})
{
    detail::PdfObjects objects;
    // The catalog and the page tree take their numbers first and are filled in at the end, because
    // the page must name its parent before the parent can list the page. Keep the order of these
    // calls: the annotation in the test below refers to the form as object 4, the fourth taken
    // here.
    const int catalog = objects.reserve();
    const int pages = objects.reserve();
    const int image = objects.add(objects.stream(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "\x80"));
    const int formObject = objects.add(objects.stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", form));
    const int page =
        objects.add("<< /Type /Page /Parent " + detail::reference(pages) + " /MediaBox [0 0 612 792] /Contents " +
                    detail::reference(objects.add(objects.stream({}, contents))) + " /Resources << /XObject << /Im1 " +
                    detail::reference(image) + " /Fm1 " + detail::reference(formObject) + " >> >>" +
                    (annotation.isEmpty() ? QByteArray() : " /Annots [" + annotation + "]") + " >>");
    objects.set(pages, "<< /Type /Pages /Kids [" + detail::reference(page) + "] /Count 1 >>");
    objects.set(catalog, "<< /Type /Catalog /Pages " + detail::reference(pages) + " >>");
    return objects.written(catalog);
}

PrintedCode eInvoiceCode()
{
    return printedCode(PrintedCode::Kind::eInvoice, std::nullopt, 99, std::nullopt, u"RE-9"_s);
}

struct PdfCase
{
    const char *name;
    QByteArray line;
    QByteArray drawing; // operators after the line
    bool attachesInvoice;
    // None means that the reading has no list of codes, which differs from an empty list.
    std::optional<QList<PrintedCode>> expected;
};

TEST(PdfCodes, comeFromThePagePictureWhenAskedForAndFromTheAttachment)
{
    const QByteArray hinted = "Invoice for March services, pay by transfer";
    const QByteArray plain = "A letter about the garden party next Sunday";
    const QByteArray billing = "Billing address: 12 Main Street, Springfield";
    const QByteArray vectorCode = qrOperators(sepaPayload.toUtf8());
    // The same drawn code is found beside the words of an invoice and ignored in the garden
    // letter, so the words decide whether the page's picture is searched. The attachment doesn't
    // depend on them: the garden letter still yields its e-invoice. When both are present, the
    // printed code comes first. A code image with modules of 1.2 points must be read as well as
    // one of 3.
    const PdfCase cases[] = {
        {"hintedWithCode", hinted, vectorCode, false, QList<PrintedCode>{sepaCode()}},
        {"hintedWithCodeAndInvoice", hinted, vectorCode, true, QList<PrintedCode>{sepaCode(), eInvoiceCode()}},
        {"hintedWithoutCode", hinted, {}, false, std::nullopt},
        {"plainWithCode", plain, vectorCode, false, std::nullopt},
        {"plainWithInvoice", plain, {}, true, QList<PrintedCode>{eInvoiceCode()}},
        {"hintedWithCodeImage", hinted, qrImageOperators(sepaPayload.toUtf8(), 3), false,
         QList<PrintedCode>{sepaCode()}},
        {"hintedWithSmallCodeImage", hinted, qrImageOperators(sepaPayload.toUtf8(), 1.2), false,
         QList<PrintedCode>{sepaCode()}},
        {"hintedWithLogoAndRules", hinted, logoOperators() + ruleOperators(6), false, std::nullopt},
        {"billingWithoutCode", billing, {}, false, std::nullopt},
    };
    const TempFolder folder;
    for (const PdfCase &c : cases) {
        // The page prints the attached invoice's total, as the page of an e-invoice does.
        AttachedPdfOptions options{textOperators(c.attachesInvoice ? c.line + " - 99,00 EUR" : c.line) + c.drawing,
                                   std::nullopt};
        if (c.attachesInvoice)
            options.attachments = NameNode{{{"factur-x.xml", crossIndustry}}, {}};
        const QString path = folder.write(QString::fromLatin1(c.name) + u".pdf"_s, attachedPdf(options));
        const FileContent content = test::await(PdfReading::readPDF(FileUrl::fromPath(path), {}));
        EXPECT_EQ(content.codes, c.expected) << c.name;
        EXPECT_TRUE(content.text.contains(QString::fromLatin1(c.line.left(20)))) << c.name;
    }
}

TEST(PdfCodes, anAttachedInvoiceThePageDoesNotPrintIsLeftOut)
{
    const QByteArray otherSeller =
        "<rsm:CrossIndustryInvoice><ram:SellerTradeParty><ram:Name>Horizon Services</ram:Name>"
        "</ram:SellerTradeParty><ram:GrandTotalAmount>99.00</ram:GrandTotalAmount>"
        "</rsm:CrossIndustryInvoice>";
    const TempFolder folder;
    // Both pages print 304,75 and not the attached total of 99.00, so only the seller's name can
    // link page and attachment. The second page prints that name in capitals, which is enough:
    // letter case doesn't matter.
    for (const auto &[line, expected] : {std::pair{QByteArray("Invoice from Kappler - Total 304,75 EUR"), false},
                                         std::pair{QByteArray("Invoice from HORIZON SERVICES - Total 304,75"), true}}) {
        AttachedPdfOptions options{textOperators(line), NameNode{{{"factur-x.xml", otherSeller}}, {}}};
        const QString path = folder.write(u"other.pdf"_s, attachedPdf(options));
        const FileContent content = test::await(PdfReading::readPDF(FileUrl::fromPath(path), {}));
        EXPECT_EQ(content.codes.has_value(), expected) << line.toStdString();
    }
}

TEST(PageMarks, aCodeMayBeWhereAPageDrawsAnImageOrManyFills)
{
    const QByteArray text = textOperators("Invoice 7");
    // Twelve filled bars are still taken for a table, and forty stroked ones don't count. The
    // drawn code has just one `f` for all its squares, so counting that operator alone would miss
    // it. Bytes that are no PDF give true: when the page can't be judged, a code is not ruled out.
    const QList<std::tuple<const char *, QByteArray, bool>> cases{
        {"textOnly", attachedPdf({text, std::nullopt}), false},
        {"tableRules", attachedPdf({text + ruleOperators(12), std::nullopt}), false},
        {"strokedGrid", attachedPdf({text + ruleOperators(40).replace(" f\n", " S\n"), std::nullopt}), false},
        {"vectorCode", attachedPdf({text + qrOperators(sepaPayload.toUtf8()), std::nullopt}), true},
        {"inlineImage", attachedPdf({text + logoOperators(), std::nullopt}), true},
        {"noPdf", QByteArray("not a PDF at all"), true},
    };
    for (const auto &[name, pdf, expected] : cases)
        EXPECT_EQ(PdfWords(pdf).mayShowCode(0), expected) << name;
    const QByteArray drawsForm = "/Fm1 Do\n";
    const QByteArray formAppearance = "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /AP << /N 4 0 R >> >>";
    // What a form draws counts towards the page: 10 fills on the page and 10 in the form are each
    // below the limit, but 20 together pass it. A form that draws itself must not send the search
    // round for ever. An annotation with an appearance is enough for true even though the form it
    // names holds only text.
    const QList<std::tuple<const char *, QByteArray, bool>> drawn{
        {"imageXObject", pageWithXObjects(text + "q 9 0 0 9 72 72 cm /Im1 Do Q\n", text), true},
        {"imageInForm", pageWithXObjects(text + drawsForm, "/Im1 Do\n"), true},
        {"textInForm", pageWithXObjects(drawsForm, text), false},
        {"formDrawsItself", pageWithXObjects(drawsForm + drawsForm, text + drawsForm), false},
        {"fillsAddUpAcrossForms", pageWithXObjects(ruleOperators(10) + drawsForm, ruleOperators(10)), true},
        {"annotationAppearance", pageWithXObjects(text, text, formAppearance), true},
        {"annotationWithoutOne", pageWithXObjects(text, text, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>"),
         false},
    };
    for (const auto &[name, pdf, expected] : drawn)
        EXPECT_EQ(PdfWords(pdf).mayShowCode(0), expected) << name;
    // The document has one page, so index 3 doesn't exist, and the answer is again true rather
    // than a code ruled out.
    EXPECT_TRUE(PdfWords(attachedPdf({text, std::nullopt})).mayShowCode(3)) << "no such page";
}

} // namespace
