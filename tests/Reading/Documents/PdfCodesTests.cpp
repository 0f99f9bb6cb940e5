// Tests of the printed codes and e-invoices a PDF's reading keeps: the first page's codes when its words ask for
// them, and an attached e-invoice after them.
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

const QByteArray crossIndustry = "<rsm:CrossIndustryInvoice><rsm:ExchangedDocument><ram:ID>RE-9</ram:ID>"
                                 "</rsm:ExchangedDocument><ram:GrandTotalAmount>99.00</ram:GrandTotalAmount>"
                                 "</rsm:CrossIndustryInvoice>";

// A QR code drawn as filled squares of 3 points, its top left at (72, 600).
QByteArray qrOperators(const QByteArray &payload)
{
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(payload.toStdString(), 0, 0);
    QByteArray operators = "0 g\n";
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            if (bits.get(x, y))
                operators += QByteArray::number(72 + 3 * x) + ' ' + QByteArray::number(600 - 3 * y) + " 3 3 re\n";
        }
    }
    return operators + "f\n";
}

QByteArray textOperators(const QByteArray &line)
{
    return "BT /F1 12 Tf 72 720 Td (" + line + ") Tj ET\n";
}

PrintedCode eInvoiceCode()
{
    return printedCode(PrintedCode::Kind::eInvoice, std::nullopt, 99, std::nullopt, u"RE-9"_s);
}

struct PdfCase
{
    const char *name;
    QByteArray line;
    bool drawsCode;
    bool attachesInvoice;
    std::optional<QList<PrintedCode>> expected;
};

TEST(PdfCodes, comeFromThePagePictureWhenAskedForAndFromTheAttachment)
{
    const QByteArray hinted = "Invoice for March services, pay by transfer";
    const QByteArray plain = "A letter about the garden party next Sunday";
    const PdfCase cases[] = {
        {"hintedWithCode", hinted, true, false, QList<PrintedCode>{sepaCode()}},
        {"hintedWithCodeAndInvoice", hinted, true, true, QList<PrintedCode>{sepaCode(), eInvoiceCode()}},
        {"hintedWithoutCode", hinted, false, false, std::nullopt},
        {"plainWithCode", plain, true, false, std::nullopt},
        {"plainWithInvoice", plain, false, true, QList<PrintedCode>{eInvoiceCode()}},
    };
    const TempFolder folder;
    for (const PdfCase &c : cases) {
        AttachedPdfOptions options{
            textOperators(c.line) + (c.drawsCode ? qrOperators(sepaPayload.toUtf8()) : QByteArray()), std::nullopt};
        if (c.attachesInvoice)
            options.attachments = NameNode{{{"factur-x.xml", crossIndustry}}, {}};
        const QString path = folder.write(QString::fromLatin1(c.name) + u".pdf"_s, attachedPdf(options));
        const FileContent content = test::await(PdfReading::readPDF(FileUrl::fromPath(path), {}));
        EXPECT_EQ(content.codes, c.expected) << c.name;
        EXPECT_TRUE(content.text.contains(QString::fromLatin1(c.line.left(20)))) << c.name;
    }
}

} // namespace
