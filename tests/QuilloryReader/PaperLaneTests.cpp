// The reader tool's paper lane: the spaces it puts back, the rows it joins, and a photographed receipt read by its
// models (those the build prepared beside the tool).
#include "LinePieces.h"
#include "PaperReader.h"
#include "Support/TempFolder.h"
#include "TextPictures.h"
#include "TextRows.h"
#include "WordSpaces.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace pellam::reader;

namespace {

// A line as a monospaced printer sets it: glyphs 8 pixels wide, `gap` apart, a word space as wide as a glyph and
// its gap; the ink stands 20 pixels high. Gives the characters a recogniser reads (its own spaces when `readSpaces`,
// else none) and the columns that hold ink.
struct PrintedLine
{
    QList<PlacedCharacter> characters;
    std::vector<bool> ink;
    static constexpr int inkHeight = 20;

    PrintedLine(const QString &printed, bool readSpaces, int gap)
    {
        int x = 0;
        for (const QChar character : printed) {
            if (character != u' ' || readSpaces)
                characters.append({QString(character), x + 4});
            ink.resize(size_t(x + 8 + gap), false);
            if (character != u' ')
                std::fill(ink.begin() + x, ink.begin() + x + 8, true);
            x += 8 + gap;
        }
    }
};

pellam::RecognizedLine piece(const QString &text, double left, double top, double confidence = 0.9)
{
    return {text, QRectF(left, top, 0.15, 0.03), confidence};
}

const QString models = QStringLiteral(QUILLORY_PAPER_MODELS);

} // namespace

TEST(WordSpaces, PutsBackTheSpacesTheRecogniserDrops)
{
    struct Case
    {
        QString printed;
        QString expected;
        int gap = 2;
        bool readSpaces = false;
    };
    const Case cases[] = {
        {u"SANYU STATIONERY SHOP"_s, u"SANYU STATIONERY SHOP"_s},
        {u"TOTAL 13.50"_s, u"TOTAL 13.50"_s},
        {u"RM13.50"_s, u"RM13.50"_s},
        // No space before closing punctuation however far it stands, nor inside a single-letter abbreviation.
        {u"TOTAL : 9.00"_s, u"TOTAL: 9.00"_s},
        {u"TAX , NET %"_s, u"TAX, NET%"_s},
        {u"MR. D. I. Y."_s, u"MR. D.I.Y."_s},
        // A heading printed with its letters spread is still two words.
        {u"GARDENIA BAKERIES"_s, u"GARDENIA BAKERIES"_s, 9},
        // Digits need a wider gap than letters before they come apart.
        {u"2018"_s, u"2018"_s, 10},
        {u"AB"_s, u"A B"_s, 10},
        // A space the recogniser read itself is kept once.
        {u"CASH PAID"_s, u"CASH PAID"_s, 2, true},
        {u""_s, u""_s},
    };
    for (const Case &c : cases) {
        const PrintedLine line(c.printed, c.readSpaces, c.gap);
        EXPECT_EQ(withSpaces(line.characters, line.ink, PrintedLine::inkHeight), c.expected) << c.printed.toStdString();
    }
}

TEST(LinePieces, CutsAWideLineAtItsWidestBlanks)
{
    // '#' is ink, '.' blank; pieces at most 8 wide.
    struct Case
    {
        QString ink;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {u"###.###"_s, {{0, 7}}},
        {u"########"_s, {{0, 8}}},
        // The widest blank run in the piece's second half, cut in its middle; one in the first half is not taken.
        {u"#.####..#.##"_s, {{0, 7}, {7, 12}}},
        {u"###.#...##.#####"_s, {{0, 6}, {6, 10}, {10, 16}}},
        // No blank: cut at the widest.
        {u"##########"_s, {{0, 8}, {8, 10}}},
        {u""_s, {}},
    };
    for (const Case &c : cases) {
        std::vector<bool> ink;
        for (const QChar column : c.ink)
            ink.push_back(column == u'#');
        EXPECT_EQ(linePieces(ink, 8), c.expected) << c.ink.toStdString();
    }
}

TEST(TextRows, JoinsThePiecesOfOnePrintedRowLeftToRight)
{
    const QList<pellam::RecognizedLine> rows = textRows({
        piece(u"20.00"_s, 0.70, 0.552, 0.8),
        piece(u"TOTAL"_s, 0.05, 0.50, 1.0),
        piece(u"CASH"_s, 0.05, 0.55),
        piece(u"13.50"_s, 0.70, 0.505, 0.8),
        piece(u"SANYU STATIONERY SHOP"_s, 0.10, 0.10),
    });
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].text, u"SANYU STATIONERY SHOP"_s);
    EXPECT_EQ(rows[1].text, u"TOTAL 13.50"_s);
    EXPECT_EQ(rows[2].text, u"CASH 20.00"_s);
    EXPECT_DOUBLE_EQ(rows[1].confidence, 0.9);
    EXPECT_DOUBLE_EQ(rows[1].box.left(), 0.05);
    EXPECT_DOUBLE_EQ(rows[1].box.right(), 0.85);
    EXPECT_TRUE(textRows({}).isEmpty());
}

TEST(TextRows, FollowTheSlantOfAPhotoTakenAskew)
{
    // The rows fall 0.04 of the height across the width: the total's value sits as low as the next row's label.
    const QList<pellam::RecognizedLine> rows = textRows({piece(u"TOTAL"_s, 0.05, 0.50), piece(u"13.50"_s, 0.70, 0.53),
                                                         piece(u"CASH"_s, 0.05, 0.53), piece(u"20.00"_s, 0.70, 0.56)},
                                                        0.04);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text, u"TOTAL 13.50"_s);
    EXPECT_EQ(rows[1].text, u"CASH 20.00"_s);
}

TEST(PaperReader, WithoutItsModelsEveryReadingFailsAndSaysSo)
{
    const pellam::test::TempFolder empty;
    // Models that don't load: no runtime beside them, or, once the process holds one, models it can't read.
    const pellam::test::TempFolder broken;
    broken.write(u"keys.txt"_s, "a\nb\n");
    broken.write(u"det.onnx"_s, "not a model");
    broken.write(u"rec.onnx"_s, "not a model");
    for (const QString &folder : {empty.path(), broken.path()}) {
        PaperReader reader(folder);
        EXPECT_FALSE(reader.installed());
        const pellam::Recognition recognition = reader.recognize(pellam::test::photographedReceipt());
        EXPECT_EQ(recognition.error, u"the paper reader is not installed"_s);
        EXPECT_TRUE(recognition.lines.isEmpty());
    }
}

TEST(PaperReader, ReadsAPhotographedReceiptRowByRowWithItsSpaces)
{
    PaperReader reader(models);
    ASSERT_TRUE(reader.installed()) << "no models in " << models.toStdString();
    const pellam::Recognition recognition = reader.recognize(pellam::test::photographedReceipt());
    ASSERT_FALSE(recognition.failed()) << recognition.error.toStdString();
    QStringList texts;
    for (const pellam::RecognizedLine &line : recognition.lines)
        texts.append(line.text);
    const QString text = texts.join(u'\n');
    for (const QString &row : {u"SANYU STATIONERY SHOP"_s, u"DATE: 21/03/2018 11:01"_s, u"TOTAL 13.50"_s,
                               u"CHANGE 6.50"_s, u"THANK YOU PLEASE COME AGAIN"_s})
        EXPECT_TRUE(texts.contains(row)) << row.toStdString() << " in\n" << text.toStdString();
    EXPECT_GT(recognition.confidence(), 0.8);
    // Top to bottom, every box within the picture.
    for (qsizetype i = 0; i < recognition.lines.size(); ++i) {
        const QRectF box = recognition.lines[i].box;
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(box)) << recognition.lines[i].text.toStdString();
        if (i > 0)
            EXPECT_GT(box.center().y(), recognition.lines[i - 1].box.center().y());
    }
}

TEST(PaperReader, ReadsATurnedPhotoUprightByItsOrientationAndNoneSideways)
{
    PaperReader reader(models);
    ASSERT_TRUE(reader.installed());
    const QImage turned = pellam::test::photographedReceipt().transformed(QTransform().rotate(-90));
    const pellam::Recognition upright = reader.recognize(turned, 6);
    ASSERT_FALSE(upright.lines.isEmpty());
    EXPECT_EQ(upright.lines.front().text, u"SANYU STATIONERY SHOP"_s);
    const pellam::Recognition sideways = reader.recognize(turned);
    EXPECT_FALSE(sideways.failed());
    EXPECT_TRUE(sideways.lines.isEmpty());
}
