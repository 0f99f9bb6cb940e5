// Which one a picture of each kind shows, found where such screens and papers print it.
#include "Reading/Pictures/PictureWhich.h"
#include "Understanding/Shown.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::shown;

namespace {

// Stands for a picture whose lines give no name for its kind.
const std::optional<QString> none = std::nullopt;

// The kind is handed in and not worked out from the lines, so a row may hold less than a real
// picture would need to be recognised. The steps row has no lines at all.
struct Case
{
    QString kind;
    QStringList text;
    std::optional<QString> which;
};

// The failure message gives the kind as well as the lines, since the same lines can be tried under
// different kinds.
void expectWhich(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        // A fresh content for each row, so nothing carries over from the row before.
        FileContent content;
        content.text = c.text.join(u'\n');
        EXPECT_EQ(shown(PictureTitle::which(c.kind, content)), shown(c.which))
            << c.kind.toStdString() << ": " << c.text.join(u" | "_s).toStdString();
    }
}

} // namespace

// The weather place stands above the temperature. A clock or "Updated 10:42" between them is
// passed over, but a whole sentence there gives none, as does a text without a temperature. A
// route's goal is read after "to" and up to the bullet, or from the line below "My Location"; if
// that line is a duration such as "18 min", or is absent, there is no goal.
TEST(PictureWhich, PlacesAndRoutes)
{
    expectWhich({
        {u"weather"_s, {u"Lisbon"_s, u"24°"_s, u"Sunny"_s}, u"Lisbon"_s},
        {u"weather"_s, {u"24°"_s, u"Lisbon"_s}, none}, // the temperature is the first line
        {u"weather"_s, {u"Lisbon"_s, u"Updated 10:42"_s, u"24°"_s}, u"Lisbon"_s},
        {u"weather"_s, {u"Lisbon"_s, u"9:41"_s, u"-3 °C"_s}, u"Lisbon"_s},
        {u"weather"_s, {u"Lisbon"_s, u"It will be a warm and sunny day"_s, u"24°"_s}, none},
        {u"weather"_s, {u"Lisbon"_s, u"Sunny"_s}, none},
        {u"map"_s, {u"12 min (5 km) to Central Station • Fastest route"_s}, u"Central Station"_s},
        {u"map"_s, {u"Directions"_s, u"My Location"_s, u"Harbour Bridge"_s, u"25 min"_s}, u"Harbour Bridge"_s},
        {u"map"_s, {u"Directions"_s, u"My Location"_s, u"18 min"_s, u"25 min"_s}, none},
        {u"map"_s, {u"Route"_s, u"12 45"_s, u"Harbour Bridge"_s}, none},
        {u"map"_s, {u"Directions"_s, u"My Location"_s}, none},
    });
}

// A second title line is joined only if it looks like more of the title. "Summer Edition"
// continues "Lemon Tart", but "With Berries", "And Cream" and the small-lettered "summer edition"
// don't, nor does it continue the all-capital "LEMON TART". For an order, the shop before the dash
// counts, or else the item below the quantity.
TEST(PictureWhich, ShopsInvitationsRecipesAndArticles)
{
    // The article rows depend on the line with the reading time. If it starts with "By", the
    // headline is taken from above it, leaving out the label "TECH" and an overlong line. In the
    // row where it has no "By" and a line follows, that following line is the headline.
    expectWhich({
        {u"order"_s, {u"Arriving today"_s, u"Corner Books — Your order has shipped"_s}, u"Corner Books"_s},
        {u"order"_s, {u"Out for delivery"_s, u"Qty 2"_s, u"Blue Mug"_s}, u"Blue Mug"_s},
        {u"order"_s, {u"Out for delivery"_s, u"Order #1234"_s}, none},
        {u"invitation"_s,
         {u"You're invited"_s, u"Maya's Birthday"_s, u"Party Night"_s},
         u"Maya's Birthday Party Night"_s},
        {u"invitation"_s, {u"You're invited"_s, u"Join us"_s}, none},
        {u"recipe"_s, {u"Ingredients"_s, u"2 cups flour"_s}, none},
        {u"recipe"_s, {u"Lemon Tart"_s, u"Serves 4"_s, u"Ingredients"_s}, u"Lemon Tart"_s},
        {u"recipe"_s, {u"Lemon Tart"_s, u"With Berries"_s, u"Ingredients"_s}, u"Lemon Tart"_s},
        {u"recipe"_s, {u"Lemon Tart"_s, u"And Cream"_s, u"Ingredients"_s}, u"Lemon Tart"_s},
        {u"recipe"_s, {u"Lemon Tart"_s, u"Summer Edition"_s, u"Ingredients"_s}, u"Lemon Tart Summer Edition"_s},
        {u"recipe"_s, {u"LEMON TART"_s, u"Summer Edition"_s, u"Ingredients"_s}, u"LEMON TART"_s},
        {u"recipe"_s, {u"Lemon Tart"_s, u"summer edition"_s, u"Ingredients"_s}, u"Lemon Tart"_s},
        {u"recipe"_s, {u"Serves 4"_s, u"Ingredients"_s}, none},
        {u"article"_s, {u"TECH"_s, u"How We Sleep"_s, u"By the Science Desk · 6 min read"_s}, u"How We Sleep"_s},
        {u"article"_s, {u"How We Sleep"_s, u"6 min read"_s, u"Why rest matters"_s}, u"Why rest matters"_s},
        {u"article"_s, {u"Good Night"_s, u"How We Sleep"_s, u"By Ana · 6 min read"_s}, u"Good Night How We Sleep"_s},
        {u"article"_s,
         {u"The long and winding story of how we came to sleep"_s, u"So little"_s, u"By Ana · 6 min read"_s},
         u"So little"_s},
        {u"article"_s, {u"By Ana · 6 min read"_s}, none},
        {u"article"_s, {u"6 min read"_s}, none},
    });
}

// Where the name stands differs by kind: an email's subject is above "From:", a nutrition label's
// product below its heading, a code's sender after the closing dash. The daily steps need no text.
// A terminal command stops before its options and after four words, so "a b c d e f" gives "a b c
// d". A file name counts in the first two lines, not in the third.
TEST(PictureWhich, ScreensOfPhonesAndComputers)
{
    // A notice is named by the words that lead up to what happens: "Water supply will be off"
    // gives "Water supply". If nothing stands before it, as in "Closed today", there is no name.
    expectWhich({
        {u"email"_s, {u"Lunch on Friday"_s, u"From: Ana"_s, u"to me"_s}, u"Lunch on Friday"_s},
        {u"email"_s, {u"From: Ana"_s, u"Lunch"_s}, none},
        {u"balance"_s, {u"Savings Account"_s, u"£1,204.00"_s, u"Everyday Saver"_s}, u"Everyday Saver"_s},
        {u"otp"_s, {u"Your OTP is 123456. Do not share it."_s, u"- City Bank"_s}, u"City Bank"_s},
        {u"otp"_s, {u"Your OTP is 123456."_s}, none},
        {u"steps"_s, {}, u"Daily"_s},
        {u"song"_s, {u"1:02"_s, u"Blue in Green"_s, u"-4:35"_s}, u"Blue in Green"_s},
        {u"nutrition label"_s, {u"Nutrition Facts"_s, u"Serving 30 g"_s, u"Oat Crunch"_s}, u"Oat Crunch"_s},
        {u"nutrition label"_s, {u"Oat Crunch"_s, u"Nutrition Facts"_s, u"Energy 120"_s}, none},
        {u"notice"_s, {u"NOTICE"_s, u"Water supply will be off on Monday"_s}, u"Water supply"_s},
        {u"notice"_s, {u"NOTICE"_s, u"Closed today"_s}, none},
        {u"notice"_s, {u"NOTICE"_s, u"The big old town library will close"_s}, none}, // five leading words
        {u"notice"_s, {u"NOTICE"_s, u"Pool, closed"_s}, u"Pool"_s},
        {u"notice"_s, {u"NOTICE"_s}, none},
        {u"terminal"_s, {u"ana@mac ~ % git commit -m fix"_s}, u"git commit"_s},
        {u"terminal"_s, {u"ana@mac ~ % ls -la"_s}, u"ls"_s},
        {u"terminal"_s, {u"ana@mac ~ % ./run.sh"_s}, u"./run.sh"_s},
        {u"terminal"_s, {u"ana@mac ~ % a b c d e f"_s}, u"a b c d"_s},
        {u"terminal"_s, {u"ana@mac ~ % 42"_s, u"ana@mac ~ % ls"_s}, none}, // only the first prompt counts
        {u"code"_s, {u"main.py — Project"_s}, u"main.py"_s},
        {u"code"_s, {u"Explorer"_s, u"app.swift - Sources"_s}, u"app.swift"_s},
        {u"code"_s, {u"Explorer"_s, u"Outline"_s, u"main.py — Project"_s}, none},
        {u"video call"_s, {u"Ana"_s, u"Weekly sync • Leave"_s}, u"Weekly sync"_s},
        {u"video call"_s, {u"Ana"_s, u"Leave"_s}, none},
        {u"alert"_s, {u"Payment Failed"_s, u"Your card was declined."_s, u"OK"_s}, u"Payment Failed"_s},
        {u"alert"_s, {u"Your card was declined."_s, u"OK"_s}, none},
    });
}

// A meme is the one kind here that is cut to length: its lines are joined, put into readable case
// and kept to seven words. A book title that would run to seven words over two lines gives none
// instead. A business card has no name of its own here, which is why its rule title needs a
// heading.
TEST(PictureWhich, PapersPostersAndSketches)
{
    expectWhich({
        {u"quote"_s, {u"“Keep going.”"_s, u"— after Maya Angelou"_s}, u"Maya Angelou"_s},
        {u"quote"_s, {u"“Keep going.”"_s}, none},
        {u"book cover"_s, {u"The Silent Sea"_s, u"A Novel"_s, u"Jane Doe"_s}, u"The Silent Sea"_s},
        {u"book cover"_s, {u"A Novel"_s, u"Jane Doe"_s}, none},
        {u"book cover"_s, {u"One two three four"_s, u"five six seven"_s, u"Poems"_s}, none},
        {u"wireframe"_s, {u"Header"_s, u"Logo"_s, u"Checkout Flow"_s}, u"Checkout Flow"_s},
        {u"wireframe"_s, {u"Header"_s, u"Logo"_s}, none},
        {u"slide"_s, {u"Growth Plan 2025"_s, u"Priya Raman • March 2025"_s}, u"Growth Plan 2025"_s},
        {u"ad"_s, {u"9:41"_s, u"Summer Sale"_s}, u"Summer Sale"_s},
        {u"ad"_s, {u"9:41"_s}, none},
        {u"meme"_s,
         {u"WHEN THE CODE"_s, u"WORKS ON MONDAY AND I HAVE NO IDEA WHY"_s},
         u"When the code works on Monday and"_s},
        {u"business card"_s, {u"Maya Lin"_s}, none},
        {u"menu"_s, {u"Menu"_s}, none},
        {u"Menu"_s, {u"Menu"_s}, none},
    });
}

// The limit is six words: six are kept whole, and seven give none rather than a shortened title. A
// time is dropped only when it fills the line, so "12:30 sale" stays.
TEST(PictureWhich, ShortTextsOnly)
{
    expectWhich({
        {u"slide"_s, {u"One two three four five six seven"_s}, none},
        {u"slide"_s, {u"One two three four five six"_s}, u"One two three four five six"_s},
        {u"ad"_s, {u"12:30 sale"_s}, u"12:30 sale"_s},
    });
    FileContent clock;
    clock.text = u"12:30"_s; // furniture: no screen line at all
    // The slide rule must cope with having no line left to take as its title.
    EXPECT_FALSE(PictureTitle::which(u"slide"_s, clock));
}

// Turns shouted text into a sentence: the first word gets its capital, the rest go small, and
// names such as "Monday" and "Christmas", the word "I" and "TV" keep theirs. "SEE" and "MAY" stay
// as they were. Tabs, line breaks and the wide space U+2003 become single plain spaces, and the
// ends are trimmed. The capital also works beyond ASCII, as in "École", and an empty text stays
// empty.
TEST(PictureWhich, ReadableSentenceCase)
{
    const struct
    {
        QString shouted, readable;
    } cases[] = {
        {u"HAPPY MONDAY I LOVE TV"_s, u"Happy Monday I love TV"_s},
        {u"SEE YOU IN MAY"_s, u"SEE you in MAY"_s},
        {u"  MERRY\tCHRISTMAS\nFROM US"_s, u"Merry Christmas from us"_s},
        {u"3D PRINTING"_s, u"3D printing"_s},
        {u"HAPPY\u2003EASTER"_s, u"Happy Easter"_s},
        {u"éCOLE"_s, u"École"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureTitle::readable(c.shouted).toStdString(), c.readable.toStdString());
}
