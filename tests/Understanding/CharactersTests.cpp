// Kinds of user-perceived characters, and trimming and splitting by them.
#include "Understanding/Characters.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

// Checks how text is classified and cut by whole characters as a reader sees them, where a letter
// and its combining mark count as one. The first test puts each sample through six yes-or-no
// questions. The second uses such questions as predicates for trimming and splitting, so a wrong
// answer in the first can also move the cuts in the second.
TEST(Characters, KindsOfCharacters)
{
    // The kinds are not exclusive: "Ⅻ" is a letter, a number and uppercase at once. Some samples
    // are none of them, such as "$", the line feed and the empty string, which must answer false
    // throughout.
    const struct
    {
        QString character;
        bool letter, numeric, upper, lower, whitespace, punctuation;
    } cases[] = {
        {u"A"_s, true, false, true, false, false, false},
        {u"ß"_s, true, false, false, true, false, false},
        {u"E\u0301"_s, true, false, true, false, false, false}, // decomposed É
        {u"e\u0301"_s, true, false, false, true, false, false},
        {u"ǅ"_s, true, false, false, false, false, false}, // title case is neither
        {u"株"_s, true, false, false, false, false, false},
        {u"स्"_s, true, false, false, false, false, false},
        {u"٣"_s, false, true, false, false, false, false},
        {u"½"_s, false, true, false, false, false, false},
        {u"Ⅻ"_s, true, true, true, false, false, false}, // a Roman numeral is an uppercase letter number
        {u"\u00a0"_s, false, false, false, false, true, false},
        {u"\t"_s, false, false, false, false, true, false},
        {u"\n"_s, false, false, false, false, false, false},
        {u"–"_s, false, false, false, false, false, true},
        {u"»"_s, false, false, false, false, false, true},
        {u"&"_s, false, false, false, false, false, true},
        {u"$"_s, false, false, false, false, false, false},
        {QString(), false, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        const std::string shown = c.character.toStdString();
        EXPECT_EQ(Characters::isLetter(c.character), c.letter) << shown;
        EXPECT_EQ(Characters::isNumeric(c.character), c.numeric) << shown;
        EXPECT_EQ(Characters::isUppercase(c.character), c.upper) << shown;
        EXPECT_EQ(Characters::isLowercase(c.character), c.lower) << shown;
        EXPECT_EQ(Characters::isWhitespace(c.character), c.whitespace) << shown;
        EXPECT_EQ(Characters::isPunctuation(c.character), c.punctuation) << shown;
    }
}

TEST(Characters, TrimAndSplitWholeCharacters)
{
    // Trimming works at the two ends: the ideographic space in front and the space and tab behind
    // go, but the no-break space inside the name stays.
    EXPECT_EQ(Characters::trimmedOfWhitespace(u"\u3000 Acme\u00a0Ltd \t"_s), u"Acme\u00a0Ltd"_s);
    // A mark stays on the letter it belongs to when the punctuation beside it goes.
    EXPECT_EQ(Characters::trimmed(u"«e\u0301»"_s, Characters::isPunctuation), u"e\u0301"_s);
    // Repeated spaces make no empty words.
    EXPECT_EQ(Characters::words(u"  Acme  Pvt Ltd "_s), (QStringList{u"Acme"_s, u"Pvt"_s, u"Ltd"_s}));
    // Whatever fails the predicate ends a run, so the hyphen, "&", "/" and the digit 2 all
    // separate, and no empty runs are returned.
    EXPECT_EQ(Characters::runs(u"Tax-Invoice & Bill/2"_s, Characters::isLetter),
              (QStringList{u"Tax"_s, u"Invoice"_s, u"Bill"_s}));
    // Uppercasing can lengthen a text: six letters become seven.
    EXPECT_EQ(Characters::uppercased(u"straße"_s), u"STRASSE"_s);
    // N, r, Ä and Ö count; the full stop, digits and spaces do not.
    EXPECT_EQ(Characters::letterCount(u"Nr. 42 ÄÖ"_s), 4);
    EXPECT_TRUE(Characters::hasNumeric(u"Flat ४"_s));
}
