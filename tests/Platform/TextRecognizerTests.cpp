// Text recognition over Tesseract: rendered pictures, orientation, transparency, languages and script detection.
#include "Platform/TextRecognizer.h"

#include "QuilloryReader/TextPictures.h"

#include <QtConcurrent>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using pellam::Recognition;
using pellam::TextRecognizer;

namespace {

// A recognition without lines gives an empty text, so a word search in it simply finds nothing.
QString joined(const Recognition &recognition)
{
    QStringList texts;
    for (const auto &line : recognition.lines)
        texts.append(line.text);
    return texts.join(u'\n');
}

// Every line has text, a box inside the picture and a confidence from 0 to 1.
void expectWellFormed(const Recognition &recognition)
{
    // Boxes are fractions of the picture's width and height, not pixels, so the whole picture is
    // the unit square. A box that touches an edge still counts as inside.
    const QRectF whole(0, 0, 1, 1);
    for (const auto &line : recognition.lines) {
        EXPECT_FALSE(line.text.trimmed().isEmpty());
        EXPECT_TRUE(whole.contains(line.box)) << line.text.toStdString();
        // QRectF::contains() also accepts a box whose width or height is negative, so the sign is
        // checked separately.
        EXPECT_GT(line.box.width(), 0);
        EXPECT_GT(line.box.height(), 0);
        EXPECT_GE(line.confidence, 0);
        EXPECT_LE(line.confidence, 1);
    }
}

// The picture as a camera would store it for `orientation`: turned() makes it upright again.
QImage stored(const QImage &upright, int orientation)
{
    // Each case undoes what a viewer does for that orientation. The mirrors and the half turn are
    // their own inverse. The quarter turns are not: 6 is shown by turning clockwise, so it is
    // stored turned by -90.
    switch (orientation) {
    case 2:
        return upright.mirrored(true, false);
    case 3:
        return upright.mirrored(true, true);
    case 4:
        return upright.mirrored(false, true);
    case 5:
        // A quarter turn and a flip together mirror the picture in its main diagonal: the pixel at
        // (x, y) lands at (y, x). In a picture 3 wide and 2 high, (2, 0) first goes to (0, 0) and
        // the flip then takes it to (0, 2).
        return upright.transformed(QTransform().rotate(-90)).mirrored(false, true);
    case 6:
        return upright.transformed(QTransform().rotate(-90));
    case 7:
        // The mirror in the other diagonal: with width 3 and height 2, the pixel at (0, 0) is
        // turned to (1, 0) and flipped to (1, 2).
        return upright.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        return upright;
    }
}

} // namespace

TEST(TextRecognizer, ReadsTheWordsOfDrawnPictures)
{
    struct Case
    {
        const char *name;
        QImage picture;
        bool quick;
        QStringList words;
    };
    // The quick rows ask for fewer words than the full rows of the same picture. A new row should
    // list words that the drawn picture really holds, spelled with the same letter case, since the
    // search is exact.
    const Case cases[] = {
        {"invoice line", pellam::test::invoiceLine(), false, {u"Invoice"_s, u"2024-0117"_s, u"482.50"_s}},
        {"invoice line, quick", pellam::test::invoiceLine(), true, {u"Invoice"_s, u"482.50"_s}},
        {"receipt", pellam::test::receipt(), false, {u"BAKERY"_s, u"Croissant"_s, u"TOTAL"_s, u"13.50"_s}},
        {"receipt, quick", pellam::test::receipt(), true, {u"BAKERY"_s, u"13.50"_s}},
        {"letter page", pellam::test::page(), false, {u"Renewal"_s, u"membership"_s, u"details"_s}},
        {"screenshot", pellam::test::screenshot(), false, {u"Backup Preferences"_s, u"Settings saved"_s}},
    };
    // One recognizer reads all the pictures in turn and switches between full and quick reading,
    // so a setting left over from one call would show in the next.
    TextRecognizer recognizer;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Recognition recognition = recognizer.recognize(c.picture, {}, c.quick);
        // A failed recognition ends the whole test here, and the cases after it are not tried. The
        // checks below merely record a failure and go on.
        ASSERT_FALSE(recognition.failed()) << recognition.error.toStdString();
        expectWellFormed(recognition);
        for (const QString &word : c.words)
            EXPECT_TRUE(joined(recognition).contains(word))
                << word.toStdString() << " in " << joined(recognition).toStdString();
        EXPECT_GT(recognition.confidence(), 0.5);
    }
}

TEST(TextRecognizer, MeasuresBoxesFromTheTopLeftOfThePicture)
{
    TextRecognizer recognizer;
    const Recognition recognition = recognizer.recognize(pellam::test::invoiceLine());
    // first() must not be called on an empty list, so a wrong count has to stop the test before
    // the box is taken.
    ASSERT_EQ(recognition.lines.size(), 1) << joined(recognition).toStdString();
    const QRectF box = recognition.lines.first().box;
    // Drawn 40 pixels from the left, its baseline 74 pixels from the top of a 1400 by 400 picture.
    EXPECT_NEAR(box.left(), 40.0 / 1400, 0.01);
    // The baseline lies at 74 / 400 = 0.185 of the height. The box must start below pixel 20 and
    // end above pixel 100. Measured from the bottom instead, it would lie near 0.8 and fail.
    EXPECT_GT(box.top(), 0.05);
    EXPECT_LT(box.bottom(), 0.25);
    // The right end depends on the width of the drawn letters, so it has a wide range: 700 to 1260
    // of the 1400 pixels.
    EXPECT_GT(box.right(), 0.5);
    EXPECT_LT(box.right(), 0.9);
}

TEST(TextRecognizer, TurnsPicturesByTheirExifOrientation)
{
    // Four distinct corners show every mirror and turn.
    QImage upright(3, 2, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill the comparison would be random.
    // Three by two rather than square, so that a missing quarter turn already shows in the size.
    upright.fill(Qt::white);
    upright.setPixel(0, 0, qRgb(255, 0, 0));
    upright.setPixel(2, 0, qRgb(0, 255, 0));
    upright.setPixel(0, 1, qRgb(0, 0, 255));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        EXPECT_EQ(TextRecognizer::turned(stored(upright, orientation), orientation), upright);
    }
    // Values outside 1 to 8 leave the picture as it is, the same as orientation 1.
    for (int outside : {0, 9, -1, 1000})
        EXPECT_EQ(TextRecognizer::turned(upright, outside), upright) << outside;
}

TEST(TextRecognizer, ReadsTurnedPicturesUprightAndMeasuresThemTurned)
{
    TextRecognizer recognizer;
    const Recognition upright = recognizer.recognize(pellam::test::invoiceLine());
    ASSERT_EQ(upright.lines.size(), 1);
    // The half turn and both quarter turns, without a mirror.
    for (int orientation : {3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const Recognition turned =
            recognizer.recognize(stored(pellam::test::invoiceLine(), orientation), {}, false, orientation);
        ASSERT_EQ(turned.lines.size(), 1) << joined(turned).toStdString();
        EXPECT_EQ(turned.lines.first().text, upright.lines.first().text);
        // For orientation 6 the stored picture is 400 wide and 1400 high, and the text begins 40
        // pixels from its bottom. The boxes agree with the upright ones only when they are
        // measured after the turn.
        EXPECT_NEAR(turned.lines.first().box.top(), upright.lines.first().box.top(), 0.01);
        EXPECT_NEAR(turned.lines.first().box.left(), upright.lines.first().box.left(), 0.01);
    }
}

TEST(TextRecognizer, ReadsTransparentPicturesAsDrawnOnWhite)
{
    // Black ink where the text is, nothing elsewhere: read as is, the transparent black would hide the text.
    const QImage invoice = pellam::test::invoiceLine();
    QImage ink(invoice.size(), QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    // Each pixel becomes either fully opaque or stays fully transparent: grey 127 turns into black
    // ink and 128 is left out. The soft edges of the letters are lost, but the words remain
    // readable.
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (qGray(invoice.pixel(x, y)) < 128)
                ink.setPixel(x, y, qRgba(0, 0, 0, 255));
    TextRecognizer recognizer;
    const Recognition recognition = recognizer.recognize(ink);
    ASSERT_FALSE(recognition.failed());
    EXPECT_TRUE(joined(recognition).contains(u"Invoice"_s)) << joined(recognition).toStdString();
}

TEST(TextRecognizer, GivesNoLinesForBlankPicturesAndFailsOnEmptyOnes)
{
    TextRecognizer recognizer;
    QImage blank(800, 600, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // A blank picture is read successfully and has no text, while a null picture is an error.
    // Callers can tell the two apart by failed().
    const Recognition nothing = recognizer.recognize(blank);
    EXPECT_FALSE(nothing.failed());
    EXPECT_TRUE(nothing.lines.isEmpty());
    // With no lines to average, the confidence has to be a plain 0. A division by zero lines would
    // give NaN, which equals nothing and would fail here.
    EXPECT_EQ(nothing.confidence(), 0);
    EXPECT_TRUE(recognizer.recognize(QImage()).failed());
}

TEST(TextRecognizer, UsesOnlyInstalledLanguages)
{
    struct Case
    {
        QStringList languages;
        bool reads;
    };
    // One unknown name refuses the whole list, even next to a good one. The star works alone but
    // not beside another name. The osd data is no language to read with, and a name that contains
    // a path is refused even if it leads to a language file.
    const Case cases[] = {
        {{}, true},
        {{u"eng"_s}, true},
        {{u"*"_s}, true},
        {{u"xyz"_s}, false},
        {{u"eng"_s, u"xyz"_s}, false},
        {{u"*"_s, u"eng"_s}, false},
        {{u"osd"_s}, false},
        {{u"../5/tessdata/eng"_s}, false},
        {{u"/usr/share/tesseract-ocr/5/tessdata/eng"_s}, false},
    };
    TextRecognizer recognizer;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.languages.join(u',').toStdString());
        const Recognition recognition = recognizer.recognize(pellam::test::invoiceLine(), c.languages);
        EXPECT_EQ(recognition.failed(), !c.reads) << recognition.error.toStdString();
        if (c.reads)
            EXPECT_TRUE(joined(recognition).contains(u"Invoice"_s));
        else
            EXPECT_TRUE(recognition.lines.isEmpty());
    }
}

TEST(TextRecognizer, KnowsTheInstalledLanguagesAndTheirScripts)
{
    // These checks depend on the machine: the English data must be installed, and eng must be the
    // sole default.
    const QStringList installed = TextRecognizer::installedLanguages();
    EXPECT_TRUE(installed.contains(u"eng"_s));
    EXPECT_FALSE(installed.contains(u"osd"_s));
    EXPECT_EQ(TextRecognizer::defaultLanguages(), QStringList{u"eng"_s});

    TextRecognizer recognizer;
    // Asks just for membership, so the detected list may hold further languages.
    EXPECT_TRUE(recognizer.detectedLanguages(pellam::test::page()).contains(u"eng"_s));
    // Too little to tell: the default languages.
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(recognizer.detectedLanguages(blank), TextRecognizer::defaultLanguages());
}

TEST(TextRecognizer, GivesTwoLetterCodesOfLanguageNames)
{
    // Variants after an underscore fall away, so both chi_sim and chi_tra_vert give zh. A language
    // without a two-letter code, such as fil, keeps its three letters.
    const std::pair<QString, QString> cases[] = {
        {u"eng"_s, u"en"_s},
        {u"deu"_s, u"de"_s},
        {u"fra"_s, u"fr"_s},
        {u"chi_sim"_s, u"zh"_s},
        {u"chi_tra_vert"_s, u"zh"_s},
        {u"jpn"_s, u"ja"_s},
        {u"fil"_s, u"fil"_s},
        {u"osd"_s, u""_s},
        {u"equ"_s, u""_s},
        {u"script/Latin"_s, u""_s},
        {u""_s, u""_s},
    };
    for (const auto &[name, code] : cases)
        EXPECT_EQ(TextRecognizer::languageCode(name), code) << name.toStdString();
}

TEST(TextRecognizer, ReadsAlikeWithOneRecognizerPerThread)
{
    const QList<QImage> pictures = {pellam::test::invoiceLine(), pellam::test::receipt(), pellam::test::page()};
    // Reads the pictures one after another first, to have results that no other thread could
    // influence.
    TextRecognizer alone;
    QList<Recognition> expected;
    for (const QImage &picture : pictures)
        expected.append(alone.recognize(picture));
    // blockingMapped() keeps the order of its input, whichever thread finishes first, so the two
    // lists can be compared item by item.
    const QList<Recognition> together = QtConcurrent::blockingMapped(pictures, [](const QImage &picture) {
        // Made inside the call, so no recognizer is shared between the threads of the pool.
        TextRecognizer own;
        return own.recognize(picture);
    });
    EXPECT_EQ(together, expected);
}
