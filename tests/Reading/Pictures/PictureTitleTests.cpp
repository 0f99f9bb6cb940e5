// The kinds of screenshots and photos of screens and papers, and the titles the rules make of them.
#include "Reading/Pictures/PictureTitle.h"
#include "Understanding/Shown.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::shown;

namespace {

// Each list entry becomes one line of the text, so a table row reads like the picture from top to
// bottom; an empty list gives an empty text. Only the text is set here. A test that needs another
// field, such as misread, changes it on the returned value.
FileContent lines(const QStringList &text)
{
    FileContent content;
    content.text = text.join(u'\n');
    return content;
}

// Has the type of the results, so it can stand in the optional columns of the tables and be
// compared directly with what a rule returns. It means no kind, no heading or no title, depending
// on the column.
const std::optional<QString> none = std::nullopt;

// One row: the picture's lines, the two flags handed to the kind rules in this order, and the
// expected kind. Rows are filled by position, so swapping the two flags still compiles but tests
// something else.
struct KindCase
{
    QStringList text;
    bool screenshot = false;
    bool screenLike = false;
    std::optional<QString> kind;
};

// The rows share one EXPECT_EQ and so one source line in a failure. The joined lines streamed
// after it tell which row went wrong, and a failing row doesn't stop those after it.
void expectKinds(const std::vector<KindCase> &cases)
{
    for (const KindCase &c : cases)
        EXPECT_EQ(shown(PictureTitle::kind(lines(c.text), c.screenshot, c.screenLike)), shown(c.kind))
            << c.text.join(u" | "_s).toStdString();
}

} // namespace

// Many rows come in near pairs where one small change flips the answer, which pins the edge of a
// rule. One amount under "Ingredients" is no recipe, but a second amount or a "Method" line makes
// it one. A quote needs the long dash before its author, not "--". A receipt line cancels the ad,
// and the single small letter in "NICe" cancels the meme.
TEST(PictureKind, PapersAndPicturesOfAnyKind)
{
    const QStringList card{u"Maya Lin"_s, u"Creative Director"_s, u"+44 20 7946 0958"_s, u"maya@harbor.studio"_s};
    // A copy, so the row with the untouched card still has its short second line.
    QStringList longCard = card;
    // Nine words in place of two. Phone and mail are still there, yet the row expects no kind, so
    // a long line alone is enough to rule out a card.
    longCard[1] = u"Creative Director of all the nine harbour studios here"_s;
    // A heading and five price lines. The row with mid(0, 5) keeps the heading and four prices and
    // expects none, so the limit lies between four and five.
    const QStringList menu{u"Menu"_s,          u"Margherita 12.50"_s, u"Marinara 10.00"_s,
                           u"Diavola 13.50"_s, u"Funghi 12.00"_s,     u"Calzone 14.00"_s};
    expectKinds({
        {{}, false, false, none},
        {{u"Just some words"_s, u"on a wall"_s}, false, false, none},
        {card, false, false, u"business card"_s},
        {card, true, false, none}, // a screenshot is no card
        {longCard, false, false, none},
        {{u"Ingredients"_s, u"2 cups flour"_s, u"1 cup milk"_s}, false, false, u"recipe"_s},
        {{u"Ingredients"_s, u"2 cups flour"_s}, false, false, none},
        {{u"Ingredients"_s, u"2 cups flour"_s, u"Method"_s}, false, false, u"recipe"_s},
        {menu, false, false, u"menu"_s},
        {menu.mid(0, 5), false, false, none}, // four price lines
        {{u"RSVP by Friday"_s}, false, false, none},
        {{u"RSVP"_s, u"Join us"_s}, false, false, u"invitation"_s},
        {{u"Nutrition Facts"_s, u"Energy 200 kcal"_s, u"Protein 4 g"_s}, false, false, u"nutrition label"_s},
        {{u"NOTICE"_s, u"Water supply will be off on Monday"_s}, false, false, u"notice"_s},
        {{u"Town Hall"_s, u"Public Notice"_s, u"Road closed"_s}, false, false, u"notice"_s},
        {{u"“Keep going.”"_s, u"— Anonymous"_s}, false, false, u"quote"_s},
        {{u"“Keep going.”"_s, u"-- Anonymous"_s}, false, false, none},
        {{u"The Silent Sea"_s, u"A Novel"_s, u"Jane Doe"_s}, false, false, u"book cover"_s},
        {{u"Image"_s, u"Button"_s, u"Footer"_s}, false, false, u"wireframe"_s},
        {{u"Growth Plan 2025"_s, u"Priya Raman • March 2025"_s}, false, false, u"slide"_s},
        {{u"Summer Sale"_s, u"50% off everything"_s, u"Shop now"_s}, false, false, u"ad"_s},
        {{u"Summer Sale"_s, u"Shop now"_s, u"Receipt total 20"_s}, false, false, none},
        {{u"GOOD MORNING"_s, u"HAVE A NICE DAY"_s}, false, false, u"meme"_s},
        {{u"GOOD MORNING"_s, u"HAVE A NICe DAY"_s}, false, false, none},
    });
}

// Either flag is enough for a screen kind: the same Lisbon lines are weather as a screenshot or as
// something screen-like, and nothing when both flags are false. Apart from that one row, each row
// here sets one of the two.
TEST(PictureKind, ScreenKindsNeedAScreen)
{
    // Used twice: alone it is a steps screen, and with "Ingredients" added it becomes a recipe.
    // The recipe rule therefore has to win over the steps rule when both fit.
    const QStringList steps{u"Steps"_s, u"8,204"_s, u"5.2 km"_s};
    // Title, message and button, in that order. The later row that starts with the message and has
    // no button expects no kind.
    const QStringList alert{u"Payment Failed"_s, u"Your card was declined."_s, u"OK"_s};
    expectKinds({
        {{u"Lisbon"_s, u"H:24° L:16°"_s}, true, false, u"weather"_s},
        {{u"Lisbon"_s, u"H:24° L:16°"_s}, false, false, none},
        {{u"Lisbon"_s, u"H:24° L:16°"_s}, false, true, u"weather"_s},
        {{u"Blue in Green"_s, u"Miles Davis"_s, u"1:02"_s, u"-4:35"_s}, true, false, u"song"_s},
        {{u"12 min (5 km) to Central Station • Fastest route"_s, u"Go"_s}, true, false, u"map"_s},
        {{u"Lunch on Friday"_s, u"From: Ana"_s, u"to me"_s}, true, false, u"email"_s},
        {{u"Savings"_s, u"Available balance"_s, u"£1,204.00"_s}, true, false, u"balance"_s},
        {{u"123456 is your verification code. Do not share it."_s}, true, false, u"otp"_s},
        {steps, true, false, u"steps"_s},
        {steps + QStringList{u"Ingredients"_s}, true, false, u"recipe"_s}, // "steps" is a method word
        {{u"Corner Books — Your order has shipped"_s, u"Arriving tomorrow"_s}, true, false, u"order"_s},
        {{u"How We Sleep"_s, u"6 min read"_s}, true, false, u"article"_s},
        {alert, true, false, u"alert"_s},
        {{u"Your card was declined."_s, u"Payment Failed"_s}, true, false, none},
        {{u"ana@laptop ~ % git status"_s, u"On branch main"_s}, true, false, u"terminal"_s},
        {{u"main.py — Project"_s, u"import os"_s}, true, false, u"code"_s},
        {{u"Ana"_s, u"Ben"_s, u"Chen"_s, u"Mute"_s}, true, false, u"video call"_s},
        {{u"Ana"_s, u"Ben"_s, u"Chen"_s}, true, false, none},
        {{u"Ana"_s, u"Ben"_s, u"Mute"_s}, true, false, u"video call"_s}, // the button is a capitalised word too
    });
}

// A title tells something only if it says more than the kind already does. "Recipe" fails against
// both "recipe" and "recipes", so neither case nor a plural counts as news.
TEST(PictureKind, TellsWhatTheKindDoesNot)
{
    EXPECT_FALSE(PictureTitle::tells(u"Recipe"_s, u"recipe"_s));
    // Shares no word with the kind, but names only the sort of picture and so still tells nothing.
    EXPECT_FALSE(PictureTitle::tells(u"Screenshot"_s, u"alert"_s));
    EXPECT_TRUE(PictureTitle::tells(u"Payment failed"_s, u"alert"_s));
    EXPECT_FALSE(PictureTitle::tells(u"Recipe"_s, u"recipes"_s));
    // Digits alone tell nothing either.
    EXPECT_FALSE(PictureTitle::tells(u"1234"_s, u"alert"_s));
}

// The specific part comes first and keeps its spelling; then follow the words of the kind that it
// doesn't already hold. With "bank statement" and "City Bank", "bank" is dropped and "City Bank
// statement" remains. Case and plural forms don't matter: "Stories" covers "story", "Parties"
// covers "party", and "Glasses" takes the place of "glass" before "of water".
TEST(PictureKind, ComposeLeavesOutWhatTheSpecificPartNames)
{
    const struct
    {
        QString what, which, title;
    } cases[] = {
        {u"recipe"_s, u"Chocolate Cake"_s, u"Chocolate Cake recipe"_s},
        {u"book cover"_s, u"The Silent Sea"_s, u"The Silent Sea book cover"_s},
        {u"bank statement"_s, u"City Bank"_s, u"City Bank statement"_s},
        {u"recipe"_s, u"Lemon Tart Recipe"_s, u"Lemon Tart Recipe"_s},
        {u"story"_s, u"Bedtime Stories"_s, u"Bedtime Stories"_s},
        {u"glass of water"_s, u"Glasses"_s, u"Glasses of water"_s},
        {u"party"_s, u"Office Parties"_s, u"Office Parties"_s},
        {u"of"_s, u"Lisbon"_s, u"Lisbon of"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureTitle::compose(c.what, c.which).toStdString(), c.title.toStdString());
}

// Runs the whole path from lines to title: find the kind, find which one it is, and join the two.
// The kind usually comes last, but "Terminal" and "Code" lead, and "otp" is written "OTP". A
// heading can supply the name for a business card, which has none without it, but doesn't rescue
// the alert whose text lacks a title line.
TEST(PictureKind, RuleTitles)
{
    const struct
    {
        QStringList text;
        std::optional<QString> heading;
        bool screenshot;
        std::optional<QString> title;
    } cases[] = {
        {{u"Maya Lin"_s, u"+44 20 7946 0958"_s, u"maya@harbor.studio"_s},
         u"Harbor Studio"_s,
         false,
         u"Harbor Studio business card"_s},
        {{u"Maya Lin"_s, u"+44 20 7946 0958"_s, u"maya@harbor.studio"_s}, none, false, none},
        {{u"Your card was declined."_s, u"Try later."_s, u"OK"_s}, u"Card trouble"_s, true, none}, // own line only
        {{u"Steps"_s, u"8,204"_s, u"5.2 km"_s}, none, true, u"Daily steps"_s},
        {{u"Your OTP is 123456. Do not share it."_s, u"- City Bank"_s}, none, true, u"City Bank OTP"_s},
        {{u"ana@laptop ~ % git commit -m fix"_s}, none, true, u"Terminal git commit"_s},
        {{u"main.py — Project"_s, u"import os"_s}, none, true, u"Code main.py"_s},
        {{u"Lisbon"_s, u"24°"_s, u"Sunny"_s, u"H:26° L:17°"_s}, none, true, u"Lisbon weather"_s},
        {{u"Lemon Tart"_s, u"Serves 4"_s, u"Ingredients"_s, u"2 cups flour"_s, u"1 tbsp sugar"_s},
         none,
         false,
         u"Lemon Tart recipe"_s},
        {{u"Recipe"_s, u"Ingredients"_s, u"2 cups flour"_s, u"1 tbsp sugar"_s}, none, false, none}, // tells nothing
        {{u"Payment Failed"_s, u"Your card was declined."_s, u"OK"_s}, none, true, u"Payment Failed alert"_s},
    };
    for (const auto &c : cases) {
        FileContent content = lines(c.text);
        // The last flag stays false throughout, so among the flags only the screenshot one varies
        // between rows.
        EXPECT_EQ(shown(PictureTitle::forRules(c.heading, content, c.screenshot, false)), shown(c.title))
            << c.text.join(u" | "_s).toStdString();
    }
}

// Texts that the rules title when read cleanly give none once their reading looked misread.
TEST(PictureKind, MisreadTextsGiveNoRuleTitle)
{
    // Cases that also stand in the RuleTitles table, where each has a title. The first brings a
    // heading, which must not save a misread text either.
    const struct
    {
        QStringList text;
        std::optional<QString> heading;
        bool screenshot;
    } cases[] = {
        {{u"Maya Lin"_s, u"+44 20 7946 0958"_s, u"maya@harbor.studio"_s}, u"Harbor Studio"_s, false},
        {{u"Steps"_s, u"8,204"_s, u"5.2 km"_s}, none, true},
        {{u"Lisbon"_s, u"24°"_s, u"Sunny"_s, u"H:26° L:17°"_s}, none, true},
        {{u"Lemon Tart"_s, u"Serves 4"_s, u"Ingredients"_s, u"2 cups flour"_s, u"1 tbsp sugar"_s}, none, false},
    };
    for (const auto &c : cases) {
        FileContent content = lines(c.text);
        // Proves that the text earns a title at all. Without this check the next one could pass
        // for a row that no rule fits.
        EXPECT_TRUE(PictureTitle::forRules(c.heading, content, c.screenshot, false))
            << c.text.join(u" | "_s).toStdString();
        // Nothing else changes between the two calls, so the lost title can only come from this
        // flag.
        content.misread = true;
        EXPECT_EQ(PictureTitle::forRules(c.heading, content, c.screenshot, false), none)
            << c.text.join(u" | "_s).toStdString();
    }
}

// The optional last argument receives a line for each title the rules make, and nothing when they
// make none.
TEST(PictureKind, RuleTitlesLeaveATraceLine)
{
    QStringList noted;
    // The lambda holds noted by reference, so the list has to outlive the call; both calls below
    // append to the same list.
    const auto title = PictureTitle::forRules(none, lines({u"Steps"_s, u"8,204"_s, u"5.2 km"_s}), true, false,
                                              [&](const QString &line) { noted.append(line); });
    EXPECT_EQ(shown(title), "Daily steps");
    EXPECT_EQ(noted, QStringList{u"rules picture: Daily steps (kind: steps)"_s});
    (void)PictureTitle::forRules(none, lines({u"nothing here"_s}), true, false,
                                 [&](const QString &line) { noted.append(line); });
    // Still the one line from the first call: the text without a title added nothing.
    EXPECT_EQ(noted.size(), 1);
}

// Themes are looked up by the exact kind name, in the small letters that the kind rules return. A
// kind without a theme, such as "alert", gives an empty result.
TEST(PictureKind, ThemesOfKinds)
{
    EXPECT_EQ(PictureTitle::theme(u"menu"_s), Theme(Theme::food));
    EXPECT_EQ(PictureTitle::theme(u"recipe"_s), Theme(Theme::food));
    EXPECT_EQ(PictureTitle::theme(u"song"_s), Theme(Theme::music));
    EXPECT_EQ(PictureTitle::theme(u"map"_s), Theme(Theme::travel));
    EXPECT_EQ(PictureTitle::theme(u"business card"_s), Theme(Theme::work));
    EXPECT_EQ(PictureTitle::theme(u"invitation"_s), Theme(Theme::text));
    EXPECT_FALSE(PictureTitle::theme(u"Menu"_s)); // exact comparison
    EXPECT_FALSE(PictureTitle::theme(u"alert"_s));
    // Pins the size of the set, so adding or removing a kind there means changing this number too.
    EXPECT_EQ(PictureTitle::ownLineKinds().size(), 14);
}
