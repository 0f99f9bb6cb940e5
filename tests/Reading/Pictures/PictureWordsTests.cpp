// Picture labels told broad, vague or specific, the lines of a picture's text and the lines of the screen itself.
#include "Reading/Pictures/PictureServices.h"
#include "Reading/Pictures/PictureTitleWords.h"
#include "Reading/Pictures/PictureWords.h"
#include "Understanding/Shown.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::shown;

// Runs the functions that sort picture labels and cut up picture text over tables of inputs with
// their expected results. The label tests lead from picking the specific labels to naming one
// subject and giving hint words. The text tests go from cutting lines and words to telling the
// screen's own lines from content. The checks keep no state between calls, so a row can be added
// or moved freely. Failures in the tables print the labels or the line concerned.
TEST(PictureWords, SpecificLabelsPassBroadOnesOver)
{
    const struct
    {
        QStringList labels, specific;
    } cases[] = {
        {{u"Animal"_s, u"Dog"_s}, {u"dog"_s}},
        {{u"food"_s, u"structure"_s}, {u"food"_s}}, // both broad: the last that is not vague
        {{u"outdoor"_s, u"sky"_s}, {}},
        {{}, {}},
        {{u"Golden Retriever"_s, u"dog"_s, u"dog"_s}, {u"golden retriever"_s, u"dog"_s, u"dog"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureWords::specific(c.labels), c.specific) << c.labels.join(u',').toStdString();
}

// A label that contains another wins: "golden retriever" holds "retriever", so it beats "dog"
// although "dog" comes first. When none holds another, the first specific label is taken, and with
// only broad or vague labels there is no subject.
TEST(PictureWords, SubjectIsTheLabelThatHoldsAnother)
{
    const struct
    {
        QStringList labels;
        std::optional<QString> subject;
    } cases[] = {
        {{u"dog"_s, u"golden retriever"_s, u"retriever"_s}, u"golden retriever"_s},
        {{u"dog"_s, u"cat"_s}, u"dog"_s},
        {{u"sky"_s}, std::nullopt},
        {{u"Animal"_s, u"Cat"_s}, u"cat"_s},
        {{}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(PictureWords::subject(c.labels)), shown(c.subject)) << c.labels.join(u',').toStdString();
}

TEST(PictureWords, HintsLeaveBroadAndVagueLabelsOut)
{
    EXPECT_EQ(PictureWords::hints({u"Outdoor"_s, u"Golden Retriever"_s, u"media"_s}),
              QStringList{u"golden retriever"_s});
    // Lower-casing turns "Cake" into a second "cake", and both stay: hints are not made unique.
    // The parentheses around the expected list keep the macro from splitting it at its comma.
    EXPECT_EQ(PictureWords::hints({u"Cake"_s, u"food"_s, u"cake"_s}), (QStringList{u"cake"_s, u"cake"_s}));
    EXPECT_TRUE(PictureWords::hints({}).isEmpty());
    // Picture reading takes its hint words from here.
    EXPECT_EQ(PictureServices::standard().hints({u"Outdoor"_s, u"Whiteboard"_s}), QStringList{u"whiteboard"_s});
}

TEST(PictureWords, AListNeedsTwoCommas)
{
    EXPECT_FALSE(PictureWords::isList(u"coffee, cake"_s));
    EXPECT_TRUE(PictureWords::isList(u"coffee, cake, tea"_s));
    EXPECT_FALSE(PictureWords::isList(QString()));
}

// Adding or taking out a word changes a size, so the number here has to change along with it.
TEST(PictureWords, TheWordSetsHaveTheirSizes)
{
    EXPECT_EQ(PictureWords::broad().size(), 60);
    EXPECT_EQ(PictureWords::vague().size(), 22);
    EXPECT_EQ(PictureTitle::generic().size(), 19);
}

TEST(PictureText, LinesAreCutAtEveryBreakAndTrimmed)
{
    // Breaks that follow each other, such as \r\n or the run after "Three", leave no empty lines,
    // and the no-break space before "Three" is trimmed like any other space.
    const QString text = u"  One\t\r\nTwo\u2028\u00a0Three\u0085\x0b\x0c \nFour\rFive\u2029"_s;
    EXPECT_EQ(PictureTitle::lines(text), (QStringList{u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s, u"Five"_s}));
    EXPECT_TRUE(PictureTitle::lines(QString()).isEmpty());
}

TEST(PictureText, WordsAndLetterWords)
{
    EXPECT_EQ(PictureTitle::words(u" to-do  list "_s), (QStringList{u"to-do"_s, u"list"_s}));
    // Unlike words(), which cuts at spaces only and keeps "to-do" whole, this cuts at whatever is
    // not part of a word's letters: the 2 is dropped and the apostrophe splits off "s".
    EXPECT_EQ(PictureTitle::letterWords(u"to-do 2list's, Café"_s),
              (QStringList{u"to"_s, u"do"_s, u"list"_s, u"s"_s, u"Café"_s}));
    // A mark stays with the letter it follows.
    EXPECT_EQ(PictureTitle::letterWords(u"Cafe\u0301 bar"_s), (QStringList{u"Cafe\u0301"_s, u"bar"_s}));
}

TEST(ScreenFurniture, TheScreensOwnLinesAreFurniture)
{
    const QStringList furniture{
        u"9:41"_s,
        u"10:05 pm"_s,
        u"LTE"_s,
        u"Wi-Fi"_s,
        u"••••"_s,
        u"000123"_s,
        u"example.com"_s,
        u"news.example.co.uk/world"_s,
        u"www.Example.com/a b"_s,
        u"https://a b c"_s,
        u"Inbox — Mail"_s,
        u"Gmail - Inbox"_s,
        u"Report - Google Chrome"_s,
        u"Now Playing"_s,
        u"X"_s,
        u"1234"_s,
        u"  Done  "_s,
        u"5G 80%"_s,
    };
    for (const QString &line : furniture)
        EXPECT_TRUE(PictureTitle::isScreenFurniture(line)) << line.toStdString();
    // Button words count only when they are the whole line: "  Done  " is furniture above, "Done
    // for today" is not.
    const QStringList shown{u"Team meeting notes"_s, u"Done for today"_s, u"Back to school"_s, u"Lisbon"_s,
                            u"Harbour Bridge"_s};
    for (const QString &line : shown)
        EXPECT_FALSE(PictureTitle::isScreenFurniture(line)) << line.toStdString();
    EXPECT_EQ(PictureTitle::screenLines({u"9:41"_s, u"Lisbon"_s, u"LTE"_s, u"Sunny"_s}),
              (QStringList{u"Lisbon"_s, u"Sunny"_s}));
}
