// The model's reading of a rule sentence and its occasion names, against the scripted model server.
#include "LanguageModel/SentenceRule.h"

#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/LanguageModelError.h"
#include "Support/AsyncTest.h"
#include "Support/ScriptedModelServer.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Reply = test::ScriptedModelServer::Reply;

// All six keys are present in the answer, so a test leaves a condition out by passing an empty
// list and not by omitting the key.
QJsonObject ruleAnswer(QStringList kinds, QStringList words, QStringList extensions, QStringList places,
                       const QString &action, const QString &folder)
{
    return {{u"kinds"_s, QJsonArray::fromStringList(kinds)},
            {u"words"_s, QJsonArray::fromStringList(words)},
            {u"extensions"_s, QJsonArray::fromStringList(extensions)},
            {u"places"_s, QJsonArray::fromStringList(places)},
            {u"action"_s, action},
            {u"folder"_s, folder}};
}

// The system message comes first and the user's second. QJsonArray::at gives an undefined value
// past the end, so a missing message reads as an empty string and fails the comparison instead of
// crashing.
QString systemText(const test::ScriptedModelServer::Request &request)
{
    return request.body.value(u"messages"_s).toArray().at(0).toObject().value(u"content"_s).toString();
}

QString userText(const test::ScriptedModelServer::Request &request)
{
    return request.body.value(u"messages"_s).toArray().at(1).toObject().value(u"content"_s).toString();
}

// Each test gets a server of its own, but the address is set through a static call that outlives
// the fixture. It is therefore set before each test and replaced after it.
class SentenceRuleTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString()))); }
    // TearDown runs before the fixture's members are destroyed, so the address is replaced while
    // the server still exists.
    void TearDown() override { test::await(AppleIntelligence::setServer(QString())); }

    test::ScriptedModelServer server;
};

} // namespace

TEST_F(SentenceRuleTest, KeepsOnlyWhatTheSentenceSays)
{
    const QString sentence = u"Put my UBER pdf receipts into Finance/Rides"_s;
    // The scripted answer mixes what the sentence says with what it doesn't. Lyft, png and Desktop
    // are not in the sentence and must go, along with the empty word.
    server.script(Reply::answer(ruleAnswer({u"Receipt"_s, u"wallet"_s}, {u"Uber"_s, u"Lyft"_s, QString()},
                                           {u".PDF."_s, u"png"_s}, {u"Desktop"_s}, u"move"_s, u"Finance/Rides"_s)));
    const auto rule = test::await(SentenceRule::rule(sentence));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->text, sentence);
    EXPECT_TRUE(rule->isOn);
    // A receipt brings invoices with it although the sentence doesn't mention them, and the
    // capital in the answer doesn't matter. The wallet is dropped.
    EXPECT_EQ(rule->kinds, (QSet<FileCategory>{FileCategory::receipt, FileCategory::invoice}));
    // UBER in the sentence bears out Uber, and the model's spelling is the one kept.
    EXPECT_EQ(rule->words, QStringList{u"Uber"_s});
    // The extension loses its dots and capitals: .PDF. becomes pdf.
    EXPECT_EQ(rule->extensions, QStringList{u"pdf"_s});
    EXPECT_TRUE(rule->places.isEmpty());
    EXPECT_EQ(rule->action, Rule::Action::move);
    EXPECT_EQ(rule->folder, u"Finance/Rides"_s);

    const auto completions = server.completions();
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(systemText(completions[0]), u"You turn one sentence about organising files on a computer into a rule. "
                                          "Use only what the sentence says."_s);
    // The sentence opens the message, followed by a blank line. What comes after it is left open
    // here.
    EXPECT_TRUE(userText(completions[0]).startsWith(sentence + u"\n\n"_s));
    EXPECT_EQ(completions[0].body.value(u"max_tokens"_s).toInt(), 120);
    EXPECT_EQ(completions[0].body.value(u"top_k"_s).toInt(), 1);
    // The key must be absent, not merely zero. The streamed request differs, as it sends a
    // temperature of 0.
    EXPECT_FALSE(completions[0].body.contains(u"temperature"_s));
}

TEST_F(SentenceRuleTest, TheFolderIsCleanedPartByPart)
{
    // Parts that are empty, blank or made of dots alone are dropped, so /Finance//./Taxes/ becomes
    // Finance/Taxes and no leading ../ is left. Dots inside a name stay, as in cron.d.
    const struct
    {
        QString answered;
        QString folder; // empty: no rule
    } rows[] = {
        {u"../../etc/cron.d"_s, u"etc/cron.d"_s},
        {u"/Finance//./Taxes/"_s, u"Finance/Taxes"_s},
        {u"Work/..."_s, u"Work"_s},
        {u".."_s, QString()},
        {u" / "_s, QString()},
        {QString(), QString()},
    };
    for (const auto &row : rows) {
        server.script(Reply::answer(ruleAnswer({u"invoice"_s}, {}, {}, {}, u"move"_s, row.answered)));
        const auto rule = test::await(SentenceRule::rule(u"move invoices somewhere"_s));
        // A move with no folder left after cleaning gives no rule, rather than one that moves
        // files nowhere.
        if (row.folder.isEmpty()) {
            EXPECT_EQ(rule, std::nullopt) << row.answered.toStdString();
            continue;
        }
        ASSERT_TRUE(rule) << row.answered.toStdString();
        EXPECT_EQ(rule->folder, row.folder);
    }
}

TEST_F(SentenceRuleTest, RulesAboutNoFilesAndFoldersOfOtherActions)
{
    // The sentence does speak of wallets, yet that kind doesn't carry a rule. The word, extension
    // and place are not in the sentence, so nothing is left to choose files by.
    server.script(Reply::answer(ruleAnswer({u"wallet"_s}, {u"Acme"_s}, {u"exe"_s}, {u"Desktop"_s}, u"keepName"_s, {})));
    EXPECT_EQ(test::await(SentenceRule::rule(u"keep the names of wallets"_s)), std::nullopt);

    // The folder is dropped because the action isn't a move, and the rule itself stays.
    server.script(Reply::answer(ruleAnswer({u"screenshot"_s}, {}, {}, {}, u"leaveAlone"_s, u"Pictures"_s)));
    const auto alone = test::await(SentenceRule::rule(u"don’t touch screenshots"_s));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->action, Rule::Action::leaveAlone);
    EXPECT_TRUE(alone->folder.isEmpty());

    // A place is enough for a rule on its own, and Downloads in the sentence bears out the
    // lower-case answer.
    server.script(Reply::answer(ruleAnswer({}, {}, {}, {u"downloads"_s}, u"keepName"_s, {})));
    const auto place = test::await(SentenceRule::rule(u"never rename what is in my Downloads"_s));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->places, QStringList{u"downloads"_s});
}

TEST_F(SentenceRuleTest, ErrorsComeThroughUnchanged)
{
    // The first answer is well-formed JSON with an action the rule doesn't know, the second is
    // JSON cut short, and the third is refused by the server. Each has its own kind of error, so
    // the two parsing failures must not be merged.
    const struct
    {
        Reply reply;
        LanguageModelError::Kind kind;
    } rows[] = {
        {Reply::answer(ruleAnswer({u"receipt"_s}, {}, {}, {}, u"delete"_s, {})),
         LanguageModelError::Kind::contentParsing},
        {Reply::content(u"{\"kinds\": ["_s), LanguageModelError::Kind::decodingFailure},
        {Reply::contextOverflow(), LanguageModelError::Kind::exceededContextWindowSize},
    };
    for (const auto &row : rows) {
        server.script(row.reply);
        try {
            test::await(SentenceRule::rule(u"delete receipts"_s));
            // Reached when nothing was thrown. It records the failure and lets the remaining rows
            // run.
            ADD_FAILURE() << "no error";
        } catch (const LanguageModelError &error) {
            EXPECT_EQ(error.kind(), row.kind) << error.what();
        }
    }
    EXPECT_EQ(server.completions().size(), 3); // nothing is retried
}

TEST_F(SentenceRuleTest, OccasionNamesAreAskedWithTheirOwnPrompt)
{
    server.script(Reply::answer({{u"name"_s, u"  Maya's garden party "_s}}));
    // The spaces around the name come back untouched, unlike the folder of a rule, which is
    // cleaned.
    EXPECT_EQ(test::await(SentenceRule::occasionName(u"party"_s, {u"cake"_s, u"balloons"_s}, QString())),
              u"  Maya's garden party "_s);
    const auto completions = server.completions();
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(systemText(completions[0]),
              u"You name an occasion found in someone's photos, warmly and briefly. Use only what you're told."_s);
    // Compared by its beginning, so that the request may add something after the prompt.
    EXPECT_TRUE(
        userText(completions[0]).startsWith(SentenceRule::occasionPrompt(u"party"_s, {u"cake"_s, u"balloons"_s}, {})));
    EXPECT_EQ(completions[0].body.value(u"max_tokens"_s).toInt(), 40);
}

TEST(OccasionPrompt, Lines)
{
    // With nothing seen, the line about things stays and ends in a bare full stop. With no words,
    // one sentence takes the place of the quoted block.
    EXPECT_EQ(SentenceRule::occasionPrompt(u"birthday"_s, {}, QString()),
              u"The occasion: birthday.\nThings seen in the photos: .\nNo words are written in the photos.\nGive it a "
              "name of 2 to 5 words, like \"Maya's birthday\" or \"Sam and Alex's wedding\". Use a person's name only "
              "if it is written in the photos. No dates."_s);

    const QString words = QString(650, u'é').replace(0, 1, u"e\u0301"_s);
    const QStringList lines = SentenceRule::occasionPrompt(u"trip"_s, {u"sea"_s, u"boat"_s}, words).split(u'\n');
    // The seven lines are the occasion, the things seen, a heading, a fence, the words, a fence
    // and the instructions.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], u"Things seen in the photos: sea, boat."_s);
    EXPECT_EQ(lines[2], u"Words written in the photos:"_s);
    EXPECT_EQ(lines[3], u"\"\"\""_s);
    EXPECT_EQ(lines[4], u"e\u0301"_s + QString(599, u'é')); // 600 characters as the user sees them
    EXPECT_EQ(lines[5], u"\"\"\""_s);
}
