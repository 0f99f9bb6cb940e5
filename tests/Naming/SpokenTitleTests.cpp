// Titles from transcripts: the announcement patterns, their order, the 700-character window and the cleaning.
#include "Naming/SpokenTitle.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// One transcript and the title expected from it, where nullopt means that no title may be found.
// The text in what takes no part in the check; it is printed when the row fails, so it should tell
// the rows apart.
struct TitleCase
{
    const char *what;
    QString transcript;
    std::optional<QString> title;
};

// The same shape for a phrase handed straight to cleaned(), past the announcement patterns and the
// window.
struct CleanCase
{
    const char *what;
    QString phrase;
    std::optional<QString> title;
};

// Filler speech of exactly `characters` characters ending in a space, with no announcement and no punctuation.
QString filler(int characters)
{
    // One repeat more than the division gives ensures that enough text is there to cut. For 100
    // characters, 34 repeats make 102, the cut leaves 99 and the added space makes exactly 100.
    // That space also keeps the announcement that follows from joining the last "um".
    return QString(u"um "_s).repeated(characters / 3 + 1).left(characters - 1) + u' ';
}

// Readable in a failure message; "(none)" for nothing.
std::string shown(const std::optional<QString> &title)
{
    // Both sides of a comparison pass through here, so a failure prints two readable texts.
    return title ? title->toStdString() : std::string("(none)");
}

} // namespace

TEST(SpokenTitle, FindsTheAnnouncedTopic)
{
    // Several rows hold two announcements, so they fix which one wins. In the row with the call
    // and the garden ponds, the later sentence gives the title. In the row with the show and the
    // garden tour, the first match is refused and the search must go on behind it.
    const QList<TitleCase> cases{
        {"a how-to video", u"so in this video I'm going to show you how to make sourdough bread at home. First …"_s,
         u"Make sourdough bread at home"_s},
        {"pattern 2 needs a space after its verb, so the welcome decides",
         u"Welcome to the quarterly planning meeting. Let's begin."_s, u"Quarterly planning meeting"_s},
        {"loose ends dropped at the end of the text", u"let's get started with the budget and"_s, u"Budget"_s},
        {"an earlier pattern wins wherever its match lies",
         u"Thanks everyone for joining the call. Today we're talking about garden ponds."_s, u"Garden ponds"_s},
        {"an occasion is no topic", u"Welcome back to my channel!"_s, std::nullopt},
        {"a rejected match gives way to the next match of the same pattern",
         u"Welcome to the show. Welcome to the annual garden tour."_s, u"Annual garden tour"_s},
        {"every pattern rejected", u"Welcome to the team. Thanks for joining the call."_s, std::nullopt},
        {"a lecture announcement", u"Okay. In this lecture, we will be covering Fourier series and their uses."_s,
         u"Fourier series and their uses"_s},
        {"a thank-you for attending", u"Thank you so much everyone for attending our Spring Gardening Workshop!"_s,
         u"Spring Gardening Workshop"_s},
        {"let us, kick off, on", u"right, let us kick off on today's Roadmap review; first item"_s,
         u"Roadmap review"_s},
        {"the speaker's case kept after the first character", u"welcome to the iOS Dev Meetup."_s, u"IOS Dev Meetup"_s},
        {"a typographic apostrophe is not folded", u"let’s get started with the garden plan."_s, std::nullopt},
        {"a phrase cannot cross a line break", u"Welcome to Pottery\nBasics for beginners"_s, std::nullopt},
        {"nothing announced", u"The weather has been lovely and the garden is growing."_s, std::nullopt},
        {"an empty transcript", QString(), std::nullopt},
    };
    for (const TitleCase &c : cases)
        EXPECT_EQ(shown(SpokenTitle::title(c.transcript)), shown(c.title)) << c.what;
}

TEST(SpokenTitle, LooksOnlyAtTheFirst700Characters)
{
    // The filler lengths are worked back from 700. With 678 characters of filler, the 15 before
    // the phrase end at 693 and leave 7, just "pottery". With 682 they leave 3, "pot", which is
    // too short for a title. In the accent row, 339 repeats are 678 visible characters but 1017
    // code units, so a window measured in code units would end before the announcement.
    const QString announcement = u"welcome to the pottery class for beginners."_s;
    // "welcome to the " is 15 characters; the phrase needs at least "pott" (4 letters) inside the window.
    const QList<TitleCase> cases{
        {"well inside", filler(100) + announcement, u"Pottery class for beginners"_s},
        {"cut at the window: the phrase runs to its end", filler(700 - 15 - 7) + announcement, u"Pottery"_s},
        {"three letters left inside the window", filler(700 - 15 - 3) + announcement, std::nullopt},
        {"after the 700th character", filler(701) + announcement, std::nullopt},
        // Each "e" with a combining accent is one character for the user but two code points: 678 characters
        // before the announcement leave room for exactly "pottery".
        {"characters as the user sees them", QString(u"e\u0301 "_s).repeated(339) + announcement, u"Pottery"_s},
    };
    for (const TitleCase &c : cases)
        EXPECT_EQ(shown(SpokenTitle::title(c.transcript)), shown(c.title)) << c.what;
}

TEST(SpokenTitle, CleansPhrasesIntoTitles)
{
    // Cleaning trims both ends before it judges what is left. "Our Some new roof plans for the"
    // loses "the" and "for" at the end, then "Our" and "Some" at the front, and "new roof plans"
    // gets its capital. "the and" is used up entirely and gives nothing. The limits are tested
    // from both sides: seven words pass and eight fail, four letters pass and three fail.
    const QList<CleanCase> cases{
        {"seven words are accepted", u"how to plant seven kinds of roses"_s, u"How to plant seven kinds of roses"_s},
        {"eight words are rejected", u"how to plant eight kinds of old roses"_s, std::nullopt},
        {"three letters are rejected", u"art"_s, std::nullopt},
        {"four letters are accepted", u"arts"_s, u"Arts"_s},
        {"only digits and punctuation count no letters", u"2024 42-1"_s, std::nullopt},
        {"only loose ends and leading words", u"the and"_s, std::nullopt},
        {"loose ends dropped from the end, leading words from the front", u"Our Some new roof plans for the"_s,
         u"New roof plans"_s},
        {"a leading word at the end is no loose end", u"garden this"_s, u"Garden this"_s},
        {"two spaces become one", u"garden  ponds"_s, u"Garden ponds"_s},
        {"lists compared in lower case, the case kept", u"THE Budget FOR"_s, u"Budget"_s},
        {"occasions in any case", u"My Channel"_s, std::nullopt},
        {"an occasion inside a longer phrase is a topic", u"weekly team call"_s, u"Weekly team call"_s},
        {"the first character may grow when upper-cased", u"ßtraße plans"_s, u"SStraße plans"_s},
        {"an empty phrase", QString(), std::nullopt},
    };
    for (const CleanCase &c : cases)
        EXPECT_EQ(shown(SpokenTitle::cleaned(c.phrase)), shown(c.title)) << c.what;
}
