// ICU text helpers: canonical equivalence, graphemes and regular expressions.
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

// Checks the text helpers that work on characters as a reader sees them, and the Regex class built
// for QString. The grapheme helpers are checked against each other: counting, cutting from either
// end and splitting must agree on where a character ends, including where a fast path for simple
// text hands over to ICU. Regex offsets must be QString code units, or captured text would be cut
// in the wrong place. Patterns that do not compile answer no matches.
TEST(UnicodeText, CanonicalEquivalenceKeepsLetterCase)
{
    const QString composed = QString::fromUtf8("R\u00E9sum\u00E9.pdf");
    const QString decomposed = QString::fromUtf8("Re\u0301sume\u0301.pdf");
    EXPECT_NE(composed, decomposed);
    EXPECT_TRUE(canonicallyEqual(composed, decomposed));
    EXPECT_FALSE(canonicallyEqual(composed, composed.toLower()));
    // The canonical form is the decomposed one, so a stored form can be compared directly with
    // other canonical forms.
    EXPECT_EQ(canonicalForm(composed), decomposed);
}

TEST(UnicodeText, GraphemeCount)
{
    EXPECT_EQ(graphemeCount(QString()), 0);
    EXPECT_EQ(graphemeCount(u"abc"_s), 3);
    // Eight code units but six characters, as each accent belongs to the "e" before it.
    EXPECT_EQ(graphemeCount(QString::fromUtf8("Re\u0301sume\u0301")), 6);
    // Three emoji and two joiners take eight code units and still count as one character.
    EXPECT_EQ(graphemeCount(QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467")), 1);
    // Two regional indicators make one flag, and the "!" is the second character.
    EXPECT_EQ(graphemeCount(QString::fromUtf8("\U0001F1E9\U0001F1EA!")), 2);
}

TEST(UnicodeText, MoreGraphemesThanCountsLikeGraphemeCount)
{
    // Five code units but three characters: the length alone settles nothing.
    const QString accented = QString::fromUtf8("Re\u0301s\u0301");
    // Text has at most as many characters as code units, so a length within the count settles the
    // answer at once. The accented text has five units, so counts 3 and 4 need a real walk to find
    // that there are no more than three characters.
    const struct
    {
        QString text;
        qsizetype count;
        bool more;
    } cases[] = {
        {QString(), 0, false}, {u"a"_s, 0, true},    {u"abc"_s, 2, true},  {u"abc"_s, 3, false},
        {accented, 2, true},   {accented, 3, false}, {accented, 4, false},
    };
    for (const auto &[text, count, more] : cases)
        EXPECT_EQ(hasMoreGraphemesThan(text, count), more) << qPrintable(text) << " " << count;
}

TEST(UnicodeText, CutsWholeGraphemesFromEitherEnd)
{
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString accented = QString::fromUtf8("e\u0301");
    // Five characters: a, b, the accented e, the family and z. A cut inside the accent or the
    // family would give a broken piece.
    const QString text = u"ab"_s + accented + family + u"z"_s;
    const struct
    {
        qsizetype count;
        QString leading, trailing;
    } cases[] = {
        {0, QString(), QString()},
        {1, u"a"_s, u"z"_s},
        {3, u"ab"_s + accented, accented + family + u"z"_s},
        {4, u"ab"_s + accented + family, u"b"_s + accented + family + u"z"_s},
        {5, text, text},
        {50, text, text},
    };
    // A count past the end, such as 50, gives the whole text from either side.
    for (const auto &c : cases) {
        EXPECT_EQ(leadingGraphemes(text, c.count), c.leading) << c.count;
        EXPECT_EQ(trailingGraphemes(text, c.count), c.trailing) << c.count;
    }
    EXPECT_EQ(graphemes(text), (QStringList{u"a"_s, u"b"_s, accented, family, u"z"_s}));
    EXPECT_TRUE(graphemes(QString()).isEmpty());
}

// Latin text is cut without ICU; where it meets a line end or a character that joins its neighbours, the cut is ICU's.
TEST(UnicodeText, PlainTextMeetsJoiningCharacters)
{
    const QString accented = QString::fromUtf8("e\u0301");
    const QString copyrights = QString::fromUtf8("\u00A9\u200D\u00A9");
    // "\r\n" is one character, but "\n\r" is two, and a "\r" at the very end has no partner to
    // wait for. U+00A9 lies in the Latin range and yet joins with its neighbours through U+200D,
    // so a low code point alone does not show where a character ends.
    const struct
    {
        QString text;
        QStringList pieces;
    } cases[] = {
        {u"a\r\nb"_s, {u"a"_s, u"\r\n"_s, u"b"_s}},
        {u"ab\r"_s, {u"a"_s, u"b"_s, u"\r"_s}},
        {u"\n\r"_s, {u"\n"_s, u"\r"_s}},
        {u"x\u00E9"_s + accented + u"\u20AC!"_s, {u"x"_s, u"\u00E9"_s, accented, u"\u20AC"_s, u"!"_s}},
        {u"a"_s + copyrights + u"b"_s, {u"a"_s, copyrights, u"b"_s}},
    };
    for (const auto &[text, pieces] : cases) {
        EXPECT_EQ(graphemes(text), pieces) << qPrintable(text);
        EXPECT_EQ(graphemeCount(text), pieces.size()) << qPrintable(text);
        // The loop stops at pieces.size() because first and last must not be asked for more
        // elements than the list has.
        for (qsizetype count = 0; count <= pieces.size(); ++count) {
            EXPECT_EQ(leadingGraphemes(text, count), pieces.first(count).join(QString())) << count;
            EXPECT_EQ(trailingGraphemes(text, count), pieces.last(count).join(QString())) << count;
            EXPECT_EQ(hasMoreGraphemesThan(text, count), count < pieces.size()) << count;
        }
    }
}

TEST(Regex, FirstMatchAndGroupsUseQStringOffsets)
{
    const Regex pattern(u"(\\d{4})-(\\d{2})(?:-(\\d{2}))?"_s);
    ASSERT_TRUE(pattern.isValid());
    // The emoji takes two code units, so the date starts at 8 in the QString. Counting code points
    // would give 7.
    const QString text = QString::fromUtf8("\U0001F4C4 Bill 2024-05 paid");
    const auto match = pattern.firstMatch(text);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->captured(text), u"2024-05"_s);
    EXPECT_EQ(match->captured(text, 1), u"2024"_s);
    EXPECT_EQ(match->ranges[0].start, text.indexOf(u"2024"));
    // The optional day group took no part in the match. It keeps its place in ranges with a start
    // of -1, and captured turns that into an empty string.
    EXPECT_EQ(match->ranges[3].start, -1);
    EXPECT_EQ(match->captured(text, 3), QString());
}

TEST(Regex, Options)
{
    // Most options appear in pairs, with and without the flag, so a flag that does nothing fails a
    // row. Without ignoreMetacharacters "1+1" means one or more 1s followed by another 1, which
    // the text "1+1" does not contain.
    const struct
    {
        const char *pattern;
        Regex::Options options;
        const char *text;
        bool matches;
    } cases[] = {
        {"invoice", {}, "INVOICE", false},
        {"invoice", Regex::caseInsensitive, "INVOICE", true},
        {"^total", {}, "sum\ntotal", false},
        {"^total", Regex::anchorsMatchLines, "sum\ntotal", true},
        {"a.b", {}, "a\nb", false},
        {"a.b", Regex::dotMatchesLineSeparators, "a\nb", true},
        {"1+1", Regex::ignoreMetacharacters, "x 1+1 y", true},
        {"1+1", {}, "1+1", false},
        {"a b  # the letters", Regex::allowCommentsAndWhitespace, "ab", true},
        {"\\bdon't\\b", Regex::useUnicodeWordBoundaries, "I don't", true},
    };
    for (const auto &test : cases) {
        const Regex regex(QString::fromUtf8(test.pattern), test.options);
        // An invalid pattern also finds nothing, so without this check a row that expects no match
        // could pass for the wrong reason.
        ASSERT_TRUE(regex.isValid()) << test.pattern;
        EXPECT_EQ(regex.contains(QString::fromUtf8(test.text)), test.matches) << test.pattern;
    }
}

TEST(Regex, AllMatchesReplaceEscapeAndInvalidPatterns)
{
    const Regex words(u"\\p{L}+"_s);
    EXPECT_EQ(words.matches(QString::fromUtf8("Grüße aus Köln")).size(), 3);
    // Each match is replaced on its own with its own groups, and the space between the two is
    // kept.
    EXPECT_EQ(Regex(u"(\\w+)@(\\w+)"_s).replacing(u"ann@mail bob@post"_s, u"$2:$1"_s), u"mail:ann post:bob"_s);

    const QString literal = u"a.b*(c)"_s;
    // The anchors make the escaped pattern cover the whole literal, so a character that kept its
    // special meaning would show.
    EXPECT_TRUE(Regex(u'^' + Regex::escaped(literal) + u'$').contains(literal));
    EXPECT_FALSE(Regex(Regex::escaped(literal)).contains(u"aXb"_s));

    // A pattern that does not compile gives an object that can still be called. It explains itself
    // through errorText and finds nothing.
    const Regex broken(u"(unclosed"_s);
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.errorText().isEmpty());
    EXPECT_FALSE(broken.contains(u"unclosed"_s));
    EXPECT_TRUE(broken.matches(u"x"_s).isEmpty());
}
