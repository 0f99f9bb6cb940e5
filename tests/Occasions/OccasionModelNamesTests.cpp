// Occasion names from the language model: the trust test, what is sent, and every way of keeping the rule's name.
#include "Occasions/OccasionModelNames.h"

#include "LanguageModel/AppleIntelligence.h"
#include "Support/AsyncTest.h"
#include "Support/ScriptedModelServer.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Reply = test::ScriptedModelServer::Reply;

namespace {

// Builds a moment from only what naming draws on, its labels and the text read in its pictures;
// the optional fields stay empty.
Moment shows(const QStringList &labels, const QString &text = {})
{
    return Moment{std::nullopt, std::nullopt, std::nullopt, labels, 0, text};
}

} // namespace

TEST(OccasionModelNames, Trusted)
{
    // Includes a label the answer doesn't use: labels can support a word, but needn't all appear
    // in the name.
    const QStringList beach{u"sea"_s, u"sand"_s, u"person"_s};
    // Rows sit on both sides of each limit. Lengths from 3 to 40 pass: nineteen "a " and "ab" make
    // 40 characters, while twenty "a " and one "a" make 41 and are refused. A digit in any script
    // refuses the whole answer.
    const struct
    {
        const char *name;
        QString answer;
        OccasionKind kind;
        // Text read in the pictures. A capitalised word found here is supported whatever its case
        // there, as GARDEN supports Garden.
        QString words;
        QStringList shown;
        // The tidied name, or nullopt when the answer is refused.
        std::optional<QString> trusted;
    } rows[] = {
        {"quotes and a full stop trimmed", u"“Wedding Day.”"_s, OccasionKind::wedding, {}, {}, u"Wedding day"_s},
        {"straight quotes", u"\"Garden Party\""_s, OccasionKind::party, u"GARDEN"_s, {}, u"Garden party"_s},
        {"two characters", u"Yo"_s, OccasionKind::party, {}, {}, std::nullopt},
        {"three characters", u"day"_s, OccasionKind::party, {}, {}, u"Day"_s},
        {"41 characters", u"a "_s.repeated(20) + u"a"_s, OccasionKind::party, {}, {}, std::nullopt},
        {"40 characters",
         u"a "_s.repeated(19) + u"ab"_s,
         OccasionKind::party,
         {},
         {},
         u"A "_s + u"a "_s.repeated(18) + u"ab"_s},
        {"a year", u"Birthday 2024"_s, OccasionKind::birthday, {}, {}, std::nullopt},
        {"a digit of another script", u"Birthday ٣"_s, OccasionKind::birthday, {}, {}, std::nullopt},
        {"an unsupported capital", u"Lakeside Birthday"_s, OccasionKind::birthday, {}, {}, std::nullopt},
        {"written in a picture",
         u"Lakeside Birthday"_s,
         OccasionKind::birthday,
         u"Lakeside Cafe\nMenu"_s,
         {},
         u"Lakeside birthday"_s},
        {"all lower case", u"beach day with family"_s, OccasionKind::trip, {}, {}, u"Beach day with family"_s},
        {"a capital not written", u"Dinner at Home"_s, OccasionKind::party, u"Sweet home"_s.left(5), {}, std::nullopt},
        {"a capital written", u"Dinner at Home"_s, OccasionKind::party, u"home sweet home"_s, {}, u"Dinner at Home"_s},
        {"words of the labels shown",
         u"Sea and Sand Weekend"_s,
         OccasionKind::trip,
         {},
         beach,
         u"Sea and sand weekend"_s},
        {"a possessive", u"Maya’s Party"_s, OccasionKind::party, u"MAYA"_s, {}, u"Maya’s party"_s},
        {"punctuation around a word", u"Party (Family!)"_s, OccasionKind::party, {}, {}, u"Party (family!)"_s},
        {"sanitised", u"Party: Night"_s, OccasionKind::party, {}, {}, u"Party - night"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The first letter ends up a capital, and later words go to lower case unless the
        // pictures' text has them: "Dinner at Home" keeps its capital with "home sweet home", but
        // is refused when the text is only "Sweet", the first five letters of "Sweet home". Sand,
        // supported by a label alone, becomes "sand".
        EXPECT_EQ(OccasionModelNames::trusted(row.answer, row.kind, row.words, row.shown), row.trusted);
    }
}

TEST(OccasionModelNames, WordsAndLabels)
{
    // Repeats are planted within a moment and across both, with labels differing in case, to show
    // that duplicates are merged over the whole list.
    const QList<Moment> moments{
        shows({u"Cake"_s, u"cake"_s, u"Balloon"_s}, u"Happy\nHappy Birthday\nok\n\nMaya"_s),
        shows({u"balloon"_s, u"cake"_s, u"dog"_s}, u"Happy Birthday\nline1\nline2\nline3\nline4\nline5\nline6"_s),
    };
    // "ok" is too short and the blank line is dropped, the second "Happy Birthday" is a repeat,
    // and line6 would be the ninth line, past the limit of eight.
    EXPECT_EQ(OccasionModelNames::wordsRead(moments),
              u"Happy\nHappy Birthday\nMaya\nline1\nline2\nline3\nline4\nline5"_s);
    // Labels come out in lower case, once each.
    EXPECT_EQ(OccasionModelNames::labelsShown(moments), (QStringList{u"cake"_s, u"balloon"_s, u"dog"_s}));
    // Ten different labels, so only the limit of eight can shorten the list.
    QList<Moment> many;
    for (int index = 0; index < 10; ++index)
        many.append(shows({u"label%1"_s.arg(index)}));
    EXPECT_EQ(OccasionModelNames::labelsShown(many).size(), 8);
}

// Runs naming against a scripted server, so a test can set the reply and then inspect what was
// sent.
class ModelNaming : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString()))); }
    // The server setting isn't held by the fixture and would outlast it, so it is cleared for the
    // tests that follow.
    void TearDown() override { test::await(AppleIntelligence::setServer(QString())); }

    // Here allowed is the user's switch for the model, and limit is in seconds.
    Occasion named(bool allowed, double limit = OccasionModelNames::timeLimitSeconds)
    {
        return test::await(OccasionModelNames::named(birthday, moments, allowed, limit));
    }

    // Takes the last message of the latest request. last() needs a non-empty list, so check that a
    // request was made before calling this.
    QString promptSent() const
    {
        const auto messages = server.completions().last().body.value(u"messages"_s).toArray();
        return messages.last().toObject().value(u"content"_s).toString();
    }

    test::ScriptedModelServer server;
    const Occasion birthday{OccasionKind::birthday, u"Birthday"_s, {}, {}, {}};
    // "cake" is in both moments but should be sent once; "Lakeside Cafe" is what lets an answer
    // use the word Lakeside.
    const QList<Moment> moments{shows({u"cake"_s}, u"Lakeside Cafe"_s), shows({u"cake"_s, u"candle"_s})};
};

TEST_F(ModelNaming, AnAcceptedAnswerRenames)
{
    server.script(Reply::answer({{u"name"_s, u"Lakeside Birthday"_s}}));
    EXPECT_EQ(named(true).name, u"Lakeside birthday"_s);
    // Fatal on failure, since promptSent can't run without a request.
    ASSERT_EQ(server.completions().size(), 1);
    const QString prompt = promptSent();
    EXPECT_TRUE(prompt.contains(u"Birthday"_s)) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(u"cake, candle"_s)) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(u"Lakeside Cafe"_s)) << prompt.toStdString();
}

TEST_F(ModelNaming, ARejectedAnswerKeepsTheName)
{
    // Capitalised words such as Rose are in neither the text nor the labels, so the answer is
    // refused.
    server.script(Reply::answer({{u"name"_s, u"Grandma Rose Turns Ninety"_s}}));
    const Occasion result = named(true);
    // Compares the whole occasion, so a refused answer may not alter any compared field.
    EXPECT_EQ(result, birthday);
    // One request: a refusal isn't followed by a second try.
    EXPECT_EQ(server.completions().size(), 1);
}

TEST_F(ModelNaming, AnErrorKeepsTheName)
{
    server.script(Reply::error(500, u"broken"_s));
    EXPECT_EQ(named(true), birthday);
}

TEST_F(ModelNaming, ALateAnswerKeepsTheName)
{
    EXPECT_EQ(OccasionModelNames::timeLimitSeconds, 20);
    // This answer would be accepted if it came in time. It is held back 3 seconds against a limit
    // of 0.2, so only lateness can keep the old name.
    server.script(Reply::answer({{u"name"_s, u"Lakeside Birthday"_s}}, 3s));
    EXPECT_EQ(named(true, 0.2), birthday);
}

TEST_F(ModelNaming, NothingIsSentWhenTheUserSwitchedTheModelOff)
{
    // An acceptable answer is waiting, so a request sent by mistake would show in the name as well
    // as in the count.
    server.script(Reply::answer({{u"name"_s, u"Lakeside Birthday"_s}}));
    EXPECT_EQ(named(false), birthday);
    EXPECT_TRUE(server.completions().isEmpty());
}

// Stands outside the fixture, so no server is set.
TEST(OccasionModelNamesOff, NothingIsAskedWithoutAReadyModel)
{
    // Fails at once where a model is ready, as the test would then prove nothing.
    ASSERT_NE(AppleIntelligence::status(), AppleIntelligence::Status::ready);
    const Occasion party{OccasionKind::party, u"Party"_s, {}, {}, {}};
    // The switch is on and there are labels and words to send, which leaves the model's status as
    // the reason the name is kept.
    EXPECT_EQ(test::await(OccasionModelNames::named(party, {shows({u"cake"_s}, u"Words"_s)}, true)), party);
}
