// Title-like lines at the top of a text, and the topic of a transcript.
#include "Understanding/TitleLines.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

// Each line is offered alone with a limit of one, so the result shows whether that line passes as
// a title and how it is trimmed. A date after a dash or bar is cut off, but "Item 4" after a dash
// stays. Quotes, a closing colon and outer spaces go too.
TEST(TitleLines, LinesThatLookLikeTitles)
{
    // 70 characters in five words.
    const QString seventy = u"Comprehensive Interdisciplinary Environmental Sustainability Appraisal"_s;
    // The limits are tested from both sides: 70 characters pass and 71 fail, ten words pass and
    // eleven fail.
    const struct
    {
        QString line;
        std::optional<QString> title;
    } cases[] = {
        {u"INVOICE"_s, std::nullopt},
        {u"Quarterly Report – March 2024"_s, u"Quarterly Report"_s},
        {u"Annual General Meeting Minutes - Item 4"_s, u"Annual General Meeting Minutes - Item 4"_s},
        {u"Team Offsite | 12/05/2024"_s, u"Team Offsite"_s},
        {u"Q1 - 2024"_s, std::nullopt},
        {u"\t «Tenancy Agreement»:\u00A0 "_s, u"Tenancy Agreement"_s},
        {u"Dear Sir or Madam,"_s, std::nullopt},
        {u"Page 1 of 3"_s, std::nullopt},
        {u"Visit us at www.example.com today"_s, std::nullopt},
        {u"Write to billing@example.com"_s, std::nullopt},
        {u"See https example com"_s, std::nullopt},
        {u"Order #12345678 confirmed"_s, std::nullopt},
        {u"株式会社サンプル請求書"_s, std::nullopt},
        {seventy, seventy},
        {seventy + u"s"_s, std::nullopt},
        {u"one two three four five six seven eight nine ten"_s, u"one two three four five six seven eight nine ten"_s},
        {u"one two three four five six seven eight nine ten eleven"_s, std::nullopt},
        {u"Café Résumé"_s, u"Café Résumé"_s},
    };
    for (const auto &c : cases) {
        const QStringList found = TextClues::titleLikeLines(c.line, 1);
        // An empty list is turned into an empty optional, so first() is called only when a line
        // was found.
        EXPECT_EQ(found.isEmpty() ? std::nullopt : std::optional(found.first()), c.title) << c.line.toStdString();
    }
}

// The limit counts lines examined, not titles found, and blank lines are not counted. With 3 the
// search ends at "Dear Ms Smith," and with 4 it reaches the renewal notice, which would be the
// fifth line if the blank one counted.
TEST(TitleLines, OnlyTheFirstLinesAreLookedAt)
{
    // Mixed line endings are deliberate input: the expected first title carries no carriage
    // return.
    const QString letter =
        u"ACME Insurance Ltd\r\n\r\n12 High Street, SW1A 1AA\nDear Ms Smith,\nPolicy Renewal Notice\n"
        u"Your Home Cover\n"_s;
    EXPECT_EQ(TextClues::titleLikeLines(letter, 3), QStringList{u"ACME Insurance Ltd"_s});
    EXPECT_EQ(TextClues::titleLikeLines(letter, 4), (QStringList{u"ACME Insurance Ltd"_s, u"Policy Renewal Notice"_s}));
    EXPECT_EQ(TextClues::titleLikeLines(letter, 0), QStringList{});
    EXPECT_EQ(TextClues::titleLikeLines(u""_s, 5), QStringList{});
}

// The topic is a sentence of the transcript, not a summary. Short greetings are passed over, an
// opening "So", "Now" or "Today" is removed, the end punctuation goes and the first letter is
// raised, also for "über". When only greetings and thanks are left there is no topic.
TEST(TitleLines, TopicOfATranscript)
{
    const struct
    {
        QString transcript;
        std::optional<QString> topic;
    } cases[] = {
        {u"Hi guys. Today we will look at the new tax rules. Thanks for watching."_s,
         u"We will look at the new tax rules"_s},
        {u"Hello everyone, today we talk about budgets."_s, u"Hello everyone, today we talk about budgets"_s},
        {u"So, this is my review of the camera! It is small."_s, std::nullopt},
        {u"So this is my full review of the new camera!"_s, u"This is my full review of the new camera"_s},
        {u"Good morning everyone and welcome back. Okay. Now, the quarterly numbers look strong?"_s,
         u"The quarterly numbers look strong"_s},
        {u"\tüber die Steuer reden wir heute ."_s, u"Über die Steuer reden wir heute"_s},
        // Only punctuation is trimmed from a filler word.
        {u"Now\t we can look at it."_s, u"Now\t we can look at it"_s},
        {u"(Now) we can look at it."_s, u"We can look at it"_s},
        {u"Hi. Hello there. Thanks a lot!"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextClues::topic(c.transcript), c.topic) << c.transcript.toStdString();
}
