// Translation: Apertium pairs, the local model for other pairs, lines kept as they are, and failures said as such.
#include "LanguageModel/Translator.h"

#include "LanguageModel/AppleIntelligence.h"
#include "Support/AsyncTest.h"
#include "Support/ScriptedModelServer.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QLocale>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Outcome = Translator::Outcome;
using Reply = test::ScriptedModelServer::Reply;

class TranslatorTest : public ::testing::Test
{
protected:
    // Messages and language names follow the default locale, so it is pinned to English here and
    // given back to the system's own afterwards.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // An Apertium with no pairs, or with an English-Spanish pair whose program is a small script of the test's own.
    Apertium apertium(const std::optional<QByteArray> &script = std::nullopt) const
    {
        Apertium fake;
        // Set in both cases, so that pairs installed on the machine don't leak into a test that
        // wants none.
        fake.modesFolder = folder.filePath(u"modes"_s);
        if (script) {
            // The mode file is empty: its name alone makes the pair, and the codes en and es must
            // find eng-spa.
            folder.write(u"modes/eng-spa.mode"_s);
            fake.program = folder.write(u"apertium"_s, "#!/bin/sh\n" + *script + "\n");
            // A written script can't be started until it is executable. setPermissions replaces
            // the whole set, so reading and writing are listed again; the shell needs to read the
            // script.
            QFile::setPermissions(fake.program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return fake;
    }

    test::TempFolder folder;
};

Outcome translate(const QString &text, const QString &from, const QString &to, const Apertium &apertium = {})
{
    return test::await(Translator::translate(text, from, to, apertium));
}

} // namespace

TEST_F(TranslatorTest, InstalledApertiumPairTranslatesLineByLine)
{
    // A default Apertium looks at what the machine has installed, so the test is skipped where the
    // pair is missing.
    if (!Apertium().direction(u"en"_s, u"es"_s))
        GTEST_SKIP() << "the English-Spanish pair of Apertium is not installed";
    // Translated lines lose the spaces around them, while lines without letters keep theirs
    // exactly, tabs included.
    EXPECT_EQ(translate(u"  The dog \n\n  42  \n\t\nThe red car"_s, u"en"_s, u"es"_s),
              (Outcome{Outcome::Kind::translated, u"El perro\n\n  42  \n\t\nEl coche rojo"_s}));
    EXPECT_EQ(translate(QString(), u"en"_s, u"es"_s), (Outcome{Outcome::Kind::translated, QString()}));
}

TEST_F(TranslatorTest, LinesWithoutLettersAreNeverSent)
{
    // The program would leave a file behind before failing. The unchanged text alone wouldn't
    // prove that it was not started, but the missing file does.
    const Apertium failing = apertium("touch '" + folder.filePath(u"ran"_s).toUtf8() + "'; exit 1");
    EXPECT_EQ(translate(u"  12.50 \n\n-- 2024 --\n"_s, u"en"_s, u"es"_s, failing),
              (Outcome{Outcome::Kind::translated, u"  12.50 \n\n-- 2024 --\n"_s}));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"ran"_s)));
}

TEST_F(TranslatorTest, ATextWhoseEveryLineFailedIsAFailure)
{
    // The line with 7 is kept without being sent, and that doesn't count as a success: both lines
    // with letters failed, so the whole text did.
    const Outcome outcome = translate(u"The dog\n 7 \nThe cat"_s, u"en"_s, u"es"_s, apertium("exit 1"));
    EXPECT_EQ(outcome.kind, Outcome::Kind::failed);
    EXPECT_EQ(outcome.text, u"The text could not be translated from English. Try again."_s);
}

TEST_F(TranslatorTest, WithoutPairOrModelTheComputerCantTranslate)
{
    EXPECT_EQ(translate(u"Hyvää päivää"_s, u"fi"_s, u"en"_s, apertium()),
              (Outcome{Outcome::Kind::unsupported, u"This computer can't translate Finnish yet."_s}));
    // The code qq has no language name, so the message falls back to "this language".
    EXPECT_EQ(translate(u"text"_s, u"qq"_s, u"en"_s, apertium()),
              (Outcome{Outcome::Kind::unsupported, u"This computer can't translate this language yet."_s}));
}

TEST_F(TranslatorTest, LanguageNamesFollowTheUsersLanguage)
{
    EXPECT_EQ(Translator::languageName(u"de"_s), u"German"_s);
    EXPECT_EQ(Translator::languageName(QString()), u"this language"_s);
    EXPECT_EQ(Translator::languageName(u"qq"_s), u"this language"_s);
    // The name is looked up at each call, so a changed locale takes effect at once. TearDown
    // undoes the change.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(Translator::languageName(u"de"_s), u"allemand"_s);
}

TEST_F(TranslatorTest, OtherPairsGoToTheLocalModelLineByLine)
{
    test::ScriptedModelServer server;
    ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString())));
    // The replies are used in order, one for each line with letters: Good morning, Hello, Thank
    // you. The line with 3 uses none up.
    server.script(Reply::answer({{u"text"_s, u"Guten Morgen"_s}}));
    server.script(Reply::error(500, u"out of memory"_s));
    server.script(Reply::answer({{u"text"_s, u" Danke "_s}}));

    const Outcome outcome = translate(u" Good morning \n  3  \n  Hello  \nThank you"_s, u"en"_s, u"de"_s, apertium());
    // The failed line keeps its own words, trimmed to Hello, and the outcome still counts as
    // translated because other lines came through. The spaces around Danke in the reply are
    // trimmed too.
    EXPECT_EQ(outcome, (Outcome{Outcome::Kind::translated, u"Guten Morgen\n  3  \nHello\nDanke"_s}));
    const auto completions = server.completions();
    // Three requests for four lines: the bare number isn't sent, and the failed line isn't tried
    // again.
    ASSERT_EQ(completions.size(), 3);
    const QJsonArray messages = completions[0].body.value(u"messages"_s).toArray();
    EXPECT_TRUE(messages[0].toObject().value(u"content"_s).toString().contains(u"from English into German"_s));
    EXPECT_TRUE(messages[1].toObject().value(u"content"_s).toString().startsWith(u"Good morning\n"_s));

    // The three scripted replies are used up, so this one answers from here on. The text has one
    // line and it fails, which makes the whole outcome a failure.
    server.setDefault(Reply::error(503, u"busy"_s));
    EXPECT_EQ(translate(u"Good night"_s, u"en"_s, u"de"_s, apertium()).kind, Outcome::Kind::failed);
    // The server is local to this test and the fixture's TearDown resets just the locale, so the
    // address must be replaced here, before the server is destroyed.
    test::await(AppleIntelligence::setServer(QString()));
}
