// Pages photographed sideways or upside down, read by the real text recogniser through the reading ladder.
#include "Platform/PrintCleaning.h"
#include "Platform/TextRecognizer.h"
#include "QuilloryReader/TextPictures.h"
#include "Reading/Pictures/BestReading.h"
#include "Reading/Pictures/PictureReading.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/SampleFiles.h"

#include <QTransform>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// The ladder's services over a recogniser of the test's own, read in the calling thread.
PictureServices realServices(TextRecognizer &recognizer, QStringList &trace)
{
    PictureServices services;
    // The recogniser is held by reference and must outlive the services. The unnamed arguments are
    // dropped, and `recognize` gets an empty second argument whatever the ladder asked for.
    services.reading = [&recognizer](QImage picture, bool quick, Eyes::Orientation orientation,
                                     std::optional<QStringList>, bool,
                                     std::optional<double>) -> QCoro::Task<std::optional<Eyes::Reading>> {
        // The orientation is passed as its plain number, so the values of Eyes::Orientation must
        // match those `recognize` expects.
        const Recognition recognition = recognizer.recognize(picture, {}, quick, int(orientation));
        Eyes::Reading reading;
        // The lists run in parallel: the same index in the texts, heights and edges means the same
        // line, so they must be filled together.
        for (const RecognizedLine &line : recognition.lines) {
            reading.lines.append(line.text);
            reading.heights.append(line.box.height());
            reading.tops.append(line.box.top());
            reading.lefts.append(line.box.left());
            reading.rights.append(line.box.right());
        }
        reading.confidence = recognition.confidence();
        co_return reading;
    };
    services.measures = PictureServices::standard().measures;
    services.cleaned = [](QImage picture, double scale, double lineHeight) -> QCoro::Task<std::optional<QImage>> {
        co_return PrintCleaning::cleaned(picture, scale, lineHeight);
    };
    // Writes to the caller's list by reference, so that list must live as long as the services are
    // in use.
    services.trace = [&trace](const QString &line) { trace.append(line); };
    return services;
}

// The print cleaning tests use this page too, so a change to its text or layout also moves their
// ink counts and sample points.
QImage page()
{
    return test::drawnPicture({900, 700},
                              {{{u"Harbour Street Pharmacy"_s, u"Receipt number 4417"_s, u"Vitamin tablets 12.90"_s,
                                 u"Cough syrup 7.45"_s, u"Total amount paid 20.35"_s, u"Thank you for shopping"_s},
                                40,
                                40,
                                34}});
}

TEST(TurnedPages, APageTurnedLeftOrUpsideDownIsReadUpright)
{
    const struct
    {
        const char *name;
        int degrees; // how the page was turned when photographed, clockwise
    } cases[] = {{"turned left", -90}, {"upside down", 180}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextRecognizer recognizer;
        QStringList trace;
        // A quarter turn makes the 900 by 700 page 700 by 900, but a half turn keeps its size, so
        // the shape of the picture cannot give the upside-down case away.
        const QImage turned = page().transformed(QTransform().rotate(c.degrees));

        const std::optional<Eyes::Reading> best =
            test::await(PictureReading::bestReading(turned, std::nullopt, realServices(recognizer, trace)));

        ASSERT_TRUE(best.has_value());
        const QString text = best->lines.join(u'\n');
        // Words from the first two and last two lines: a reading that loses the top or the bottom
        // of the page fails. Single words are sought, so a slip elsewhere in a line does no harm.
        for (const QString &word : {u"Pharmacy"_s, u"Receipt"_s, u"Total"_s, u"20.35"_s, u"shopping"_s})
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << " in\n" << trace.join(u'\n').toStdString();
    }
}

// A till receipt as a phone photographs it: a short roll of priced rows.
QImage tillReceipt()
{
    // The four prices add up to the total: 1.45 + 2.10 + 3.85 + 2.60 = 10.00. Keep that so when
    // changing a row.
    return test::drawnPicture({760, 980}, {{{u"HILLSIDE GROCERS"_s}, 60, 30, 46, true},
                                           {{u"14 Mill Lane, Bristol"_s, u"14/12/2023 10:42"_s, u"Whole milk 1.45"_s,
                                             u"Brown bread 2.10"_s, u"Cheddar cheese 3.85"_s, u"Apples 2.60"_s,
                                             u"TOTAL 10.00"_s, u"CARD 10.00"_s, u"Thank you for shopping"_s},
                                            60,
                                            120,
                                            34}});
}

TEST(TurnedPages, AReceiptPhotoTurnedAnyWayIsReadUprightAsAReceipt)
{
    // The unturned receipt, at 0 degrees, goes through the same checks as the turned ones.
    for (const int degrees : {0, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        test::TempFolder folder;
        const QString path = folder.filePath(u"IMG_5001.jpg"_s);
        // The pixels themselves are turned before saving, so the direction has to be found from
        // the print.
        ASSERT_TRUE(tillReceipt().transformed(QTransform().rotate(degrees)).save(path, "JPEG", 90));
        TextRecognizer recognizer;
        QStringList trace;

        const FileContent content =
            test::await(PictureReading::readImage(FileUrl::fromPath(path), realServices(recognizer, trace)));

        const std::string why = content.text.toStdString() + "\n" + trace.join(u'\n').toStdString();
        for (const QString &words : {u"HILLSIDE GROCERS"_s, u"TOTAL 10.00"_s, u"Thank you"_s})
            EXPECT_TRUE(content.text.contains(words)) << words.toStdString() << " in\n" << why;
        // An unset `paper` counts as a failure, just as false does.
        EXPECT_TRUE(content.paper.value_or(false)) << why;
        // The file name holds no word about receipts, so the category has to come from what was
        // read.
        EXPECT_EQ(Classifier::judge(test::factsOf(u"IMG_5001.jpg"_s), content).category, FileCategory::receipt) << why;
    }
}

TEST(TurnedPages, AnUprightPageThatReadsWellIsNotTurned)
{
    TextRecognizer recognizer;
    QStringList trace;
    const std::optional<Eyes::Reading> best =
        test::await(PictureReading::bestReading(page(), std::nullopt, realServices(recognizer, trace)));

    ASSERT_TRUE(best.has_value());
    EXPECT_TRUE(best->lines.join(u'\n').contains(u"Harbour Street Pharmacy"_s));
    // Goes by the wording of the ladder's trace, so this text must stay in step with it.
    EXPECT_FALSE(trace.join(u'\n').contains(u"turned:"_s)) << trace.join(u'\n').toStdString();
}

TEST(PrintCleaning, ASkewedPageIsLevelledWhitenedAndEnlarged)
{
    QImage shaded = page();
    // A shadow across the page: the paper greys from left to right.
    for (int y = 0; y < shaded.height(); ++y) {
        // The cast reads four bytes a pixel, so `drawnPicture` must give a 32-bit format.
        QRgb *row = reinterpret_cast<QRgb *>(shaded.scanLine(y));
        for (int x = 0; x < shaded.width(); ++x) {
            // The shade grows from 0 at the left edge to 109 at x = 899, which takes white paper
            // from 255 down to 146.
            const int shade = 110 * x / shaded.width();
            // Without the lower bound black ink would go negative, and qRgb keeps just the low
            // eight bits: -109 would come out as a light 147.
            const int grey = std::max(0, qGray(row[x]) - shade);
            row[x] = qRgb(grey, grey, grey);
        }
    }
    // Turning enlarges the picture to hold the slanted corners, to roughly 935 by 746, so the size
    // check below compares with `skewed` and not with the page.
    const QImage skewed = shaded.transformed(QTransform().rotate(3), Qt::SmoothTransformation);

    // Drawn turned 3° clockwise: levelled by 3° counter-clockwise.
    EXPECT_NEAR(PrintCleaning::skew(skewed), 3, 0.5);
    // A straight page must give exactly 0, with no tolerance.
    EXPECT_EQ(PrintCleaning::skew(page()), 0);
    const QImage cleaned = PrintCleaning::cleaned(skewed, 2, 40);
    EXPECT_EQ(cleaned.size(), skewed.size() * 2);
    EXPECT_EQ(cleaned.format(), QImage::Format_Grayscale8);
    // The shadowed right side of the page comes out as white as the left.
    EXPECT_GT(qGray(cleaned.pixel(cleaned.width() * 17 / 20, cleaned.height() * 3 / 5)), 240);
    EXPECT_TRUE(PrintCleaning::cleaned(QImage(), 2, 40).isNull());
}

// Faint print on a shaded page: the ink comes out black and the paper white, shadow or not.
TEST(PrintCleaning, FaintPrintComesOutSolidInBlackAndWhite)
{
    const QImage printed = page().convertToFormat(QImage::Format_Grayscale8);
    // The two images share their pixels until `scanLine` detaches `faint`, so `printed` stays as
    // it was for the ink count below.
    QImage faint = printed;
    for (int y = 0; y < faint.height(); ++y) {
        uchar *row = faint.scanLine(y);
        // White paper runs from 170 + 63 = 233 at the left to 174 at the right, and black ink from
        // 170 downwards. Ink reaches 127 at x = 645 and would then count as dark, so the print has
        // to end left of that.
        for (int x = 0; x < faint.width(); ++x)
            row[x] = uchar(170 + row[x] / 4 - 60 * x / faint.width());
    }
    const auto darkPixels = [](const QImage &grey) {
        qsizetype dark = 0;
        for (int y = 0; y < grey.height(); ++y) {
            // Counts `width` bytes and not the whole scan line, which may end in padding.
            const uchar *row = grey.constScanLine(y);
            dark += std::count_if(row, row + grey.width(), [](uchar value) { return value < 128; });
        }
        return dark;
    };
    // With no dark pixel going in, those counted in the result come from the conversion.
    ASSERT_EQ(darkPixels(faint), 0);

    const QImage solid = PrintCleaning::blackAndWhite(faint);
    // Fatal, since the ink counts compare only between pictures of the same size.
    ASSERT_EQ(solid.size(), faint.size());
    EXPECT_EQ(solid.format(), QImage::Format_Grayscale8);
    // About as much ink as the print itself holds; the blank, shaded right edge is paper.
    const qsizetype ink = darkPixels(printed);
    // The bounds are wide because strokes may come out thinner or thicker; they catch print that
    // vanishes and shadow that turns to ink.
    EXPECT_GT(darkPixels(solid), ink / 2);
    EXPECT_LT(darkPixels(solid), ink * 2);
    // At x = 895 the paper went in as 174, near its darkest, and must come out pure white.
    EXPECT_EQ(qGray(solid.pixel(solid.width() - 5, solid.height() / 2)), 255);
    EXPECT_TRUE(PrintCleaning::blackAndWhite(QImage()).isNull());
}

} // namespace
