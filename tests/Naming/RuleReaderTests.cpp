// Rules in plain words: the phrase patterns' readings, the sentences they leave alone, and the word tables.
#include "Naming/RuleReader.h"

#include "LanguageModel/AppleIntelligence.h"
#include "Support/AsyncTest.h"
#include "Support/ScriptedModelServer.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using C = FileCategory;

// What a reading should give; the id is new every time and not compared.
struct Reading
{
    // The sentence as the rule keeps it: in the rows below, leading courtesy and closing marks are
    // gone, while case and the rest of the wording stay. "Always send slides to Work/Decks"
    // becomes "send slides to Work/Decks".
    QString text;
    Rule::Action action;
    // From here on each field has an empty default, so a row can stop after its last filled one.
    // What a row leaves out is still compared, and must come back empty.
    QSet<FileCategory> kinds = {};
    QStringList words = {};
    QStringList extensions = {};
    QStringList places = {};
    QString folder = {};
};

// Returns void because ASSERT_TRUE needs that. A sentence that gives no rule leaves this helper
// before the dereferences, and the caller's loop goes on with its next row.
void expectReading(const QString &sentence, const Reading &expected)
{
    // Adds the sentence to each failure message below, since every row fails on the same lines.
    SCOPED_TRACE(sentence.toStdString());
    const auto rule = RuleReader::read(sentence);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->text, expected.text);
    EXPECT_EQ(rule->action, expected.action);
    EXPECT_EQ(rule->kinds, expected.kinds);
    EXPECT_EQ(rule->words, expected.words);
    EXPECT_EQ(rule->extensions, expected.extensions);
    EXPECT_EQ(rule->places, expected.places);
    EXPECT_EQ(rule->folder, expected.folder);
    // No row has a field for this, so it is checked for all of them: a rule that has just been
    // read is switched on.
    EXPECT_TRUE(rule->isOn);
}

} // namespace

TEST(RuleReader, ReadsThePhrasePatterns)
{
    // Receipts, invoices and bills each stand for both categories, so a row that names any one of
    // them expects the pair.
    const QSet<FileCategory> papers = {C::receipt, C::invoice};
    // Some rows pin how a sentence with several place words is cut. "put notes in maths in Study"
    // is cut at the last "in", leaving maths as a word to look for, but "move screenshots in the
    // inbox to Archive" takes all after "in the" as its folder. "keep … in" moves files, whereas
    // "keep the names of" keeps names. In "into my folder" the word folder stays, as nothing else
    // would be left to name the place.
    const std::pair<QString, Reading> rows[] = {
        {u"Please put invoices from Acme into my Finance folder."_s,
         {u"put invoices from Acme into my Finance folder"_s,
          Rule::Action::move,
          papers,
          {u"Acme"_s},
          {},
          {},
          u"Finance"_s}},
        {u"Never rename screenshots"_s, {u"Never rename screenshots"_s, Rule::Action::keepName, {C::screenshot}}},
        {u"Leave PDFs in Downloads alone"_s,
         {u"Leave PDFs in Downloads alone"_s, Rule::Action::leaveAlone, {}, {}, {u"pdf"_s}, {u"Downloads"_s}}},
        {u"don't move .dmg files"_s, {u"don't move .dmg files"_s, Rule::Action::leaveAlone, {}, {}, {u"dmg"_s}}},
        {u"Receipts go to Money"_s, {u"Receipts go to Money"_s, Rule::Action::move, papers, {}, {}, {}, u"Money"_s}},
        {u"keep invoices in Taxes"_s,
         {u"keep invoices in Taxes"_s, Rule::Action::move, papers, {}, {}, {}, u"Taxes"_s}},
        {u"Always send slides to Work/Decks"_s,
         {u"send slides to Work/Decks"_s, Rule::Action::move, {C::presentation}, {}, {}, {}, u"Work/Decks"_s}},
        {u"please always put receipts into Money"_s,
         {u"put receipts into Money"_s, Rule::Action::move, papers, {}, {}, {}, u"Money"_s}},
        {u"never ever touch screenshots"_s, {u"never touch screenshots"_s, Rule::Action::leaveAlone, {C::screenshot}}},
        {u"move screenshots in the inbox to Archive"_s,
         {u"move screenshots in the inbox to Archive"_s,
          Rule::Action::move,
          {C::screenshot},
          {},
          {},
          {},
          u"inbox to Archive"_s}},
        {u"put notes in maths in Study"_s,
         {u"put notes in maths in Study"_s, Rule::Action::move, {C::studyMaterial}, {u"maths"_s}, {}, {}, u"Study"_s}},
        {u"put receipts into my folder"_s,
         {u"put receipts into my folder"_s, Rule::Action::move, papers, {}, {}, {}, u"folder"_s}},
        {u"ignore downloads"_s, {u"ignore downloads"_s, Rule::Action::leaveAlone, {}, {}, {}, {u"Downloads"_s}}},
        // A kind's own plural after it is no place.
        {u"Put tax documents in Finance/Tax"_s,
         {u"Put tax documents in Finance/Tax"_s, Rule::Action::move, {C::taxDocument}, {}, {}, {}, u"Finance/Tax"_s}},
        {u"never touch tax documents in Documents"_s,
         {u"never touch tax documents in Documents"_s,
          Rule::Action::leaveAlone,
          {C::taxDocument},
          {},
          {},
          {u"Documents"_s}}},
        {u"put “Acme” bills into Money"_s,
         {u"put “Acme” bills into Money"_s, Rule::Action::move, papers, {u"Acme"_s}, {}, {}, u"Money"_s}},
        {u"keep the names of photos, zips and pdfs"_s,
         {u"keep the names of photos, zips and pdfs"_s,
          Rule::Action::keepName,
          {C::photo, C::graphic},
          {},
          {u"zip"_s, u"pdf"_s}}},
        {u"  skip DESKTOP pngs!! "_s,
         {u"skip DESKTOP pngs"_s, Rule::Action::leaveAlone, {}, {}, {u"png"_s}, {u"Desktop"_s}}},
    };
    for (const auto &[sentence, reading] : rows)
        expectReading(sentence, reading);
}

TEST(RuleReader, SentencesThePatternsDoNotRead)
{
    // Several of these are one step from a sentence that is read above. "please always" is
    // accepted but "always please" is not, and don't is known with a straight apostrophe but not
    // with a curly one. "Leave my photos" lacks its "alone", "put receipts into" has no folder
    // even when blanks follow, and "ignore files" names nothing to tell files apart by.
    const QString sentences[] = {
        u" .. !! . "_s,
        u"always please put receipts into Money"_s,
        u"Leave my photos"_s,
        u"move big old blurry photos into Trash"_s,
        u"ignore files"_s,
        u"put into Finance"_s,
        u"put receipts into"_s,
        u"put receipts into   "_s,
        u"don’t move screenshots"_s,
        u"rename screenshots"_s,
    };
    for (const QString &sentence : sentences)
        EXPECT_EQ(RuleReader::read(sentence), std::nullopt) << sentence.toStdString();
}

// The phrase words match in any case: SEND, From and TO work like small letters, and My and Folder
// are still dropped around the folder's name. What the user named must not be lowered along the
// way, or the folder would come out as clients/acme.
TEST(RuleReader, CapitalsOfTheSentenceSurviveInWordsAndFolder)
{
    const auto rule = RuleReader::read(u"SEND Invoices From McKinsey TO My Clients/ACME Folder"_s);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->words, QStringList{u"McKinsey"_s});
    EXPECT_EQ(rule->folder, u"Clients/ACME"_s);
}

TEST(RuleReader, BuildsRulesFromTheSubjectAlone)
{
    // The subject holds only filler words and a comma, so nothing is left to match files by. A
    // rule without kinds, words, extensions or places is refused.
    EXPECT_EQ(RuleReader::rule(u"s"_s, u"a the, of"_s, Rule::Action::leaveAlone, QString()), std::nullopt);
    // Three words that belong to no table are too many; the next case shows that two are accepted.
    EXPECT_EQ(RuleReader::rule(u"s"_s, u"Red Blue Green"_s, Rule::Action::keepName, QString()), std::nullopt);
    // Commas part words just as blanks do. Red and Blue are in no table and become words, docs
    // becomes a kind, and .PDF loses its dot and capitals. As pdf is named twice, it stands twice
    // in the list: extensions are not made unique.
    const auto two = RuleReader::rule(u"s"_s, u"Red,Blue docs .PDF pdf"_s, Rule::Action::keepName, QString());
    ASSERT_TRUE(two);
    EXPECT_EQ(two->words, (QStringList{u"Red"_s, u"Blue"_s}));
    EXPECT_EQ(two->extensions, (QStringList{u"pdf"_s, u"pdf"_s}));
    EXPECT_EQ(two->kinds, QSet<FileCategory>{C::document});
}

TEST(RuleReader, WordTables)
{
    // The sizes are pinned, so adding or removing a word fails here until the count is changed
    // with it.
    EXPECT_EQ(RuleReader::kindWords().size(), 77);
    EXPECT_EQ(RuleReader::kindWords().value(u"boarding"_s), QSet<FileCategory>{C::ticket});
    // One word may stand for several kinds, which is why the table's values are sets.
    EXPECT_EQ(RuleReader::kindWords().value(u"images"_s), (QSet<FileCategory>{C::photo, C::graphic}));
    EXPECT_EQ(RuleReader::extensionWords().size(), 21);
    EXPECT_EQ(RuleReader::extensionWords().value(u"jpgs"_s), u"jpg"_s);
    EXPECT_EQ(RuleReader::ignored().size(), 22);
}

TEST(RuleReader, UnderstandsWithTheModelOnlyWhenThePatternsFail)
{
    using Reply = test::ScriptedModelServer::Reply;
    test::ScriptedModelServer server;
    // The curly apostrophe keeps the patterns from reading this, so only the model can. The blanks
    // and the line break at the edges show that the sentence is trimmed.
    const QString curly = u"  don’t move screenshots\n"_s;
    EXPECT_EQ(test::await(RuleReader::understand(curly)), std::nullopt); // no model set up
    ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString())));

    const auto patterns = test::await(RuleReader::understand(u"never rename screenshots"_s));
    ASSERT_TRUE(patterns);
    EXPECT_EQ(patterns->action, Rule::Action::keepName);
    // The server was set by now, so an empty list proves that the patterns answered without it.
    EXPECT_TRUE(server.completions().isEmpty());

    server.script(Reply::answer({{u"kinds"_s, QJsonArray{u"screenshot"_s}},
                                 {u"words"_s, QJsonArray{}},
                                 {u"extensions"_s, QJsonArray{}},
                                 {u"places"_s, QJsonArray{}},
                                 {u"action"_s, u"leaveAlone"_s},
                                 {u"folder"_s, QString()}}));
    const auto model = test::await(RuleReader::understand(curly));
    ASSERT_TRUE(model);
    // The text is the user's own sentence, trimmed and with its curly apostrophe. The scripted
    // reply has no text field that it could come from.
    EXPECT_EQ(model->text, u"don’t move screenshots"_s);
    EXPECT_EQ(model->action, Rule::Action::leaveAlone);
    EXPECT_EQ(model->kinds, QSet<FileCategory>{C::screenshot});

    server.script(Reply::error(500, u"the model crashed"_s));
    // A server error ends as no rule, just like a sentence that nobody could read.
    EXPECT_EQ(test::await(RuleReader::understand(curly)), std::nullopt);
    // One question for the good reply and one for the error. So the first answer was not reused
    // for the same sentence, and the failed question was not asked again.
    EXPECT_EQ(server.completions().size(), 2);
    // The server's address outlives this test, so it is cleared before the scripted server goes
    // away.
    test::await(AppleIntelligence::setServer(QString()));
}
