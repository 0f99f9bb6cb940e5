// The measures of a picture's text reading: counts, junk and garble, misreading, headings, rows and the summary.
#include "Reading/Pictures/Eyes.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

Eyes::Reading linesOnly(QStringList lines)
{
    Eyes::Reading reading;
    reading.lines = std::move(lines);
    return reading;
}

// Lines one above the other at the left, with the given heights and tops.
Eyes::Reading stacked(const QList<double> &heights, const QList<double> &tops)
{
    Eyes::Reading reading;
    for (qsizetype i = 0; i < heights.size(); ++i) {
        reading.lines.append(u"line "_s + QString::number(i));
        reading.lefts.append(0.1);
        reading.rights.append(0.5);
    }
    reading.heights = heights;
    reading.tops = tops;
    return reading;
}

} // namespace

TEST(ReadingMeasures, CountsJunkGarbleAndMisreading)
{
    struct Case
    {
        QStringList lines;
        int words;
        int letters;
        double junk;
        double garbled;
        int devanagari;
        bool misread;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0, 0, false},
        // The piece "1" has no letters; neither token is junk.
        {{u"abc 1"_s}, 1, 3, 0, 0, 0, false},
        {{u"Invoice 2024-03"_s, u"Total: 12.50"_s}, 2, 12, 0, 0, 0, false},
        // Codes are no garble; fewer than four kept tokens never are.
        {{u"REF-12 12kg foo bar"_s}, 3, 9, 0, 0, 0, false},
        {{u"aBcDe xYzWv"_s}, 2, 10, 0, 0, 0, false},
        // Four case changes garble a token; a letter at both ends is judged by its case changes only.
        {{u"aBcDe A1b2C word more"_s}, 4, 16, 0, 0.25, 0, false},
        {{u"aBcDe xYzWv word more"_s}, 4, 18, 0, 0.5, 0, true},
        {{u"a b c word"_s}, 1, 4, 0.75, 0, 0, true},
        {{u"Straße"_s}, 1, 6, 0, 0, 0, false},
        {{u"Größe"_s}, 1, 5, 0, 0, 0, true},
        // Letters with vowel signs count as one character each.
        {{u"कुल राशि"_s}, 0, 0, 1, 0, 7, true},
        {{u"..."_s, u"-- --"_s}, 0, 0, 1, 0, 0, true},
    };
    for (const Case &c : cases) {
        const Eyes::Reading reading = linesOnly(c.lines);
        SCOPED_TRACE(c.lines.join(u" | "_s).toStdString());
        EXPECT_EQ(reading.words(), c.words);
        EXPECT_EQ(reading.letters(), c.letters);
        EXPECT_DOUBLE_EQ(reading.junk(), c.junk);
        EXPECT_DOUBLE_EQ(reading.garbled(), c.garbled);
        EXPECT_EQ(reading.devanagari(), c.devanagari);
        EXPECT_EQ(reading.looksMisread(), c.misread);
    }
}

// Letters beyond English are misreadings only for a reader of English alone; junk is a misreading for any reader.
TEST(ReadingMeasures, ForeignLettersDependOnTheReadersLanguages)
{
    const struct
    {
        QString line;
        QStringList languages;
        bool misread;
    } cases[] = {
        {u"Größe der Übersicht"_s, {}, true},
        {u"Größe der Übersicht"_s, {u"eng"_s}, true},
        {u"Größe der Übersicht"_s, {u"deu"_s, u"eng"_s}, false},
        {u"a b c Größe"_s, {u"deu"_s, u"eng"_s}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(linesOnly({c.line}).looksMisread(c.languages), c.misread)
            << c.line.toStdString() << " " << c.languages.join(u',').toStdString();
    // Read surely, they are another language read well.
    Eyes::Reading sure = linesOnly({u"Commande confirmée - Éditions"_s});
    sure.confidence = 0.91;
    EXPECT_FALSE(sure.looksMisread());
    sure.confidence = 0.6;
    EXPECT_TRUE(sure.looksMisread());
}

// Junk and garble make text that says nothing; letters beyond English read unsurely only make it worth another try.
TEST(ReadingMeasures, OnlyJunkOrGarbleReadsAsJunk)
{
    const struct
    {
        QString line;
        double confidence;
        bool misread;
        bool junk;
    } cases[] = {
        {u"Facture Lumière Conseil échéance"_s, 0.6, true, false},
        {u"Größe der Übersicht"_s, 0.3, true, false},
        {u"Invoice total due"_s, 0.6, false, false},
        {u"a b c word"_s, 0.9, true, true},
        {u"aBcDe xYzWv word more"_s, 0.9, true, true},
        {u"é à ü"_s, 0.9, true, true},
    };
    for (const auto &c : cases) {
        Eyes::Reading reading = linesOnly({c.line});
        reading.confidence = c.confidence;
        EXPECT_EQ(reading.looksMisread(), c.misread) << c.line.toStdString();
        EXPECT_EQ(reading.readsAsJunk(), c.junk) << c.line.toStdString();
    }
}

TEST(ReadingMeasures, HeadingsAreTallLinesNearTheTop)
{
    struct Case
    {
        const char *what;
        Eyes::Reading reading;
        QStringList headings;
    };
    const Case cases[] = {
        {"two lines are both headings", stacked({0.01, 0.2}, {0.9, 0.1}), {u"line 0"_s, u"line 1"_s}},
        {"tall near the top", stacked({0.04, 0.04, 0.04, 0.06}, {0.5, 0.6, 0.7, 0.1}), {u"line 3"_s}},
        {"tall but low", stacked({0.04, 0.04, 0.04, 0.06}, {0.1, 0.2, 0.3, 0.5}), {}},
        {"not tall enough", stacked({0.04, 0.04, 0.04, 0.045}, {0.5, 0.6, 0.7, 0.1}), {}},
        {"the four tallest, tallest first, ties in reading order",
         stacked({0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.06, 0.07, 0.06, 0.08, 0.09, 0.06},
                 {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}),
         {u"line 11"_s, u"line 10"_s, u"line 8"_s, u"line 7"_s}},
        {"no heights", linesOnly({u"a"_s, u"b"_s, u"c"_s}), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.reading.headings(), c.headings) << c.what;
}

TEST(ReadingMeasures, RowLinesJoinALabelToItsValueOnTheRight)
{
    // "Total:" at the left of the row, "12.50" to its right at the same height.
    const auto row = [](double valueLeft, double valueTop, double valueHeight, const QString &value) {
        Eyes::Reading reading;
        reading.lines = {u"Total:"_s, value, u"Thanks"_s};
        reading.heights = {0.04, valueHeight, 0.04};
        reading.tops = {0.5, valueTop, 0.7};
        reading.lefts = {0.1, valueLeft, 0.1};
        reading.rights = {0.3, valueLeft + 0.2, 0.4};
        return reading;
    };
    struct Case
    {
        const char *what;
        Eyes::Reading reading;
        QStringList rows;
    };
    const Case cases[] = {
        {"joined", row(0.6, 0.505, 0.04, u"12.50"_s), {u"Total: 12.50"_s, u"Thanks"_s}},
        {"just touching the label's end", row(0.295, 0.5, 0.04, u"12.50"_s), {u"Total: 12.50"_s, u"Thanks"_s}},
        {"left of the label", row(0.0, 0.5, 0.04, u"12.50"_s), {u"Total:"_s, u"12.50"_s, u"Thanks"_s}},
        {"another row", row(0.6, 0.56, 0.04, u"12.50"_s), {u"Total:"_s, u"12.50"_s, u"Thanks"_s}},
        {"much smaller", row(0.6, 0.51, 0.027, u"12.50"_s), {u"Total:"_s, u"12.50"_s, u"Thanks"_s}},
        {"much larger", row(0.6, 0.49, 0.058, u"12.50"_s), {u"Total:"_s, u"12.50"_s, u"Thanks"_s}},
        {"not a value", row(0.6, 0.5, 0.04, u"Tel: 0123"_s), {u"Total:"_s, u"Tel: 0123"_s, u"Thanks"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.reading.rowLines(), c.rows) << c.what;

    Eyes::Reading uneven = row(0.6, 0.5, 0.04, u"12.50"_s);
    uneven.lefts.removeLast();
    EXPECT_EQ(uneven.rowLines(), uneven.lines);
}

// The common labels and values are in the PDF reader's tests; these are the edges of the two tests.
TEST(ReadingMeasures, LabelAndValueEdges)
{
    struct Case
    {
        QString line;
        bool label;
        bool value;
    };
    const Case cases[] = {
        {u"  Gesamtbetrag:  "_s, true, false},
        {u"Total：12"_s, false, true},
        {u"a: b:"_s, false, false},
        {u"Amount due now please pay soon:"_s, false, false},
        {u"Invoice #:"_s, true, false},
        {u"1 234 567 890 123 456 789 012 34"_s, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Eyes::Reading::looksLikeLabel(c.line), c.label) << c.line.toStdString();
        EXPECT_EQ(Eyes::Reading::looksLikeValue(c.line), c.value) << c.line.toStdString();
    }
}

TEST(ReadingMeasures, SummaryLine)
{
    Eyes::Reading reading = linesOnly({u"Total: 12.50"_s, u"Thanks"_s});
    reading.confidence = 0.9;
    Eyes::Reading misread = linesOnly({u"a b c word"_s});
    Eyes::Reading longOne = linesOnly({QString(50, u'x'), QString(50, u'y')});
    struct Case
    {
        Eyes::Reading reading;
        QString summary;
    };
    const Case cases[] = {
        {Eyes::Reading(), u"0 words, 0 letters, junk 0.00, sure 0.00: "_s},
        {reading, u"2 words, 11 letters, junk 0.00, sure 0.90: Total: 12.50 / Thanks"_s},
        {misread, u"1 words, 4 letters, junk 0.75, sure 0.00, misread: a b c word"_s},
        {longOne, u"2 words, 100 letters, junk 0.00, sure 0.00: "_s + QString(50, u'x') + u" / "_s + QString(17, u'y')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.reading.summary(), c.summary);
}
