// Tests of the codes found in pictures: codes drawn with ZXing's writer, searched and parsed.
#include "Reading/Pictures/PictureCodes.h"
#include "Reading/Pictures/SampleCodes.h"
#include "Support/AsyncTest.h"

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;

namespace {

using ZXing::BarcodeFormat;

// Fields are found by their line, so the seven empty lines before the amount must stay: they hold
// the place of a block that is not filled in. swissCode() repeats the name, amount, currency and
// reference given here.
const QString swissPayload = u"SPC\n0200\n1\nCH4431999123000889012\nS\nRobert Schneider AG\nRue du Lac\n1268\n"
                             u"2501\nBiel\nCH\n\n\n\n\n\n\n\n1949.75\nCHF\nS\nPia-Maria Rutschmann-Schnyder\n"
                             u"Grosse Marktgasse\n28\n9400\nRorschach\nCH\nQRR\n210000000003139471430009017\n"
                             u"Order of 15 June\nEPD"_s;

// The place is the top left corner of the drawing with its quiet zone, in pixels of the canvas.
struct Drawn
{
    BarcodeFormat format;
    QString payload;
    int left = 40;
    int top = 40;
};

// A white picture with each code drawn at its place, at least 4 pixels a module, with its quiet zone.
QImage picture(const QList<Drawn> &codes, int width = 1400, int height = 1000)
{
    // One byte a pixel lets the loop below write black and white straight into the rows.
    QImage canvas(width, height, QImage::Format_Grayscale8);
    canvas.fill(255);
    for (const Drawn &code : codes) {
        const bool linear = code.format == BarcodeFormat::EAN13;
        // A size of 0 asks the writer for its smallest drawing, which is then enlarged 4 times.
        // The linear code is asked for at 400 by 160 and copied as it is.
        const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(code.format)
                                          .setMargin(linear ? 10 : 4)
                                          .encode(code.payload.toStdString(), linear ? 400 : 0, linear ? 160 : 0);
        const int scale = linear ? 1 : 4;
        // Nothing is clipped here: a code's place plus its enlarged size must stay inside the
        // canvas, or the writes run past the row.
        for (int y = 0; y < bits.height() * scale; ++y) {
            uchar *row = canvas.scanLine(code.top + y);
            for (int x = 0; x < bits.width() * scale; ++x)
                row[code.left + x] = bits.get(x / scale, y / scale) ? 0 : 255;
        }
    }
    return canvas;
}

PrintedCode swissCode()
{
    return printedCode(PrintedCode::Kind::swissBill, u"Robert Schneider AG"_s, 1949.75, u"CHF"_s,
                       u"210000000003139471430009017"_s);
}

struct PictureCase
{
    const char *name;
    QList<Drawn> codes;
    QList<PrintedCode> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of its raw bytes.
void PrintTo(const PictureCase &c, std::ostream *out)
{
    *out << c.name;
}

class CodesInPictures : public testing::TestWithParam<PictureCase>
{
};

TEST_P(CodesInPictures, areFoundAndRead)
{
    EXPECT_EQ(await(Codes::read(picture(GetParam().codes))), GetParam().expected);
}

// The same code drawn twice gives one record. The linear code and the web address expect an empty
// list although codes are drawn, since a code without a record a parser can make is left out.
INSTANTIATE_TEST_SUITE_P(
    Symbologies, CodesInPictures,
    testing::Values(
        PictureCase{"sepaInQr", {{BarcodeFormat::QRCode, sepaPayload}}, {sepaCode()}},
        PictureCase{"boardingPassInPdf417", {{BarcodeFormat::PDF417, boardingPayload}}, {boardingCode()}},
        PictureCase{"swissBillInAztec", {{BarcodeFormat::Aztec, swissPayload}}, {swissCode()}},
        PictureCase{"boardingPassInDataMatrix", {{BarcodeFormat::DataMatrix, boardingPayload}}, {boardingCode()}},
        PictureCase{"sameCodeTwice",
                    {{BarcodeFormat::QRCode, sepaPayload, 40, 40}, {BarcodeFormat::QRCode, sepaPayload, 800, 500}},
                    {sepaCode()}},
        PictureCase{"linearCodeOnly", {{BarcodeFormat::EAN13, u"4006381333931"_s}}, {}},
        PictureCase{"payloadNoParserTakes", {{BarcodeFormat::QRCode, u"https://example.org/menu"_s}}, {}},
        PictureCase{"noCodeAtAll", {}, {}}),
    caseName);

// A plain TEST can share the name of the parameterised class, because the instantiated cases run
// under "Symbologies/CodesInPictures".
TEST(CodesInPictures, twoDifferentCodesGiveTwoRecords)
{
    const QList<PrintedCode> codes = await(Codes::read(
        picture({{BarcodeFormat::QRCode, sepaPayload, 40, 40}, {BarcodeFormat::PDF417, boardingPayload, 40, 600}})));
    // The order in which two codes are found is left open, so the records are looked for one by
    // one rather than compared as a list.
    ASSERT_EQ(codes.size(), 2);
    EXPECT_TRUE(codes.contains(sepaCode()));
    EXPECT_TRUE(codes.contains(boardingCode()));
}

TEST(CodesInPictures, payloadsComeAsTheyAreWritten)
{
    EXPECT_EQ(await(Codes::payloads(picture({{BarcodeFormat::QRCode, u"https://example.org/menu"_s}}))),
              QStringList{u"https://example.org/menu"_s});
    // A null picture has to give an empty list rather than fail.
    EXPECT_TRUE(await(Codes::payloads(QImage())).isEmpty());
}

// A code drawn at a pixel a module, as on a small drawing of a page.
QImage shrunk(const QImage &picture)
{
    // The fast transformation takes whole pixels without blending, so modules stay black or white.
    // Codes start at multiples of 4, such as 40, which falls on pixel 10 of the shrunk picture.
    return picture.scaled(picture.size() / 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

TEST(CodesInPictures, aQuickLookShowsWhereACodeIs)
{
    // The last two cases differ in kind: one is a white canvas without a code, the other no
    // picture at all. Both must answer false.
    const QList<std::tuple<const char *, QImage, bool>> cases{
        {"qr", picture({{BarcodeFormat::QRCode, sepaPayload}}), true},
        {"pdf417", picture({{BarcodeFormat::PDF417, boardingPayload}}), true},
        {"aztec", picture({{BarcodeFormat::Aztec, swissPayload}}), true},
        {"dataMatrix", picture({{BarcodeFormat::DataMatrix, boardingPayload, 600, 500}}), true},
        {"qrAPixelAModule", shrunk(picture({{BarcodeFormat::QRCode, sepaPayload}})), true},
        {"aztecAPixelAModule", shrunk(picture({{BarcodeFormat::Aztec, swissPayload}})), true},
        {"blank", picture({}), false},
        {"none", QImage(), false},
    };
    for (const auto &[name, drawn, expected] : cases)
        EXPECT_EQ(await(Codes::shown(drawn)), expected) << name;
}

TEST(CodesOfPayloads, keepTheFirstOfEqualRecordsInPayloadOrder)
{
    // The first and third payloads give equal records once the spaces and the line break around
    // the first are passed over, so the third is dropped. No parser takes the last, which leaves
    // two records in the order of their payloads.
    const QStringList payloads{u"  "_s + sepaPayload + u"\n"_s, boardingPayload, sepaPayload, u"hello"_s};
    EXPECT_EQ(Codes::codesOf(payloads), (QList<PrintedCode>{sepaCode(), boardingCode()}));
}

} // namespace
